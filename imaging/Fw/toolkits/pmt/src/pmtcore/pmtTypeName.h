// The toolkit's type codes: 1 "composite", 2 "bool", 3 "vector<bool>", ...
// 23 "vector<wstring>"; 0 for no known type.
#pragma once

#include <cstdint>

#include "ptstring.h"

// The empty text for a code outside 1 to 23.
ptstring<char> pmtTypeName(std::int32_t code);
// The code of a toolkit type name or of the XML Schema names "byte",
// "unsignedByte", "unsignedShort", "int", "unsignedInt", "boolean"; 0 for
// any other text.
std::int32_t pmtTypeCode(const ptstring<char> &name);
