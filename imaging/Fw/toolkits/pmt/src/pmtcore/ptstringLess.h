// The order of shared strings in every map and set of the metadata toolkit:
// byte-wise as unsigned bytes, up to the first NUL.
#pragma once

#include "ptstring.h"

bool operator<(const ptstring<char> &a, const ptstring<char> &b) noexcept;
