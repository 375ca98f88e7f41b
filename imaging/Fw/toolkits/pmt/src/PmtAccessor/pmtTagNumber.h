// A table entry's tag text as a number: its leading decimal digits (a
// text that does not start with one reads as 0; a number beyond 32 bits
// as the largest).
#pragma once

#include <cstdint>

#include "ptstring.h"

std::uint32_t pmtTagNumber(const ptstring<char> &text);
