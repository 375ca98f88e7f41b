// A number in lower-case hexadecimal, left-filled with zeros to at least
// `minDigits` digits, as the dumps show addresses. Formatted by hand: the
// DLL's runtime formatters ask the C runtime for its error cell, which an
// emulated session does not provide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string imaHexDigits(std::uintptr_t value, std::size_t minDigits);
