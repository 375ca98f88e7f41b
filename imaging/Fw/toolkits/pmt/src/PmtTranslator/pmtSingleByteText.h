// A wide text as the bytes a stored ASCII or undefined tag holds: each
// character below 0x80 as its byte, any other character (a surrogate pair
// counting as one) as "?". No terminating NUL.
#pragma once

#include <string>

std::string pmtSingleByteText(const std::u16string &text);
