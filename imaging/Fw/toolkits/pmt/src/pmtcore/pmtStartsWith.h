// Whether a name begins with a prefix (byte for byte).
#pragma once

#include <cstring>

#include "ptstring.h"

inline bool pmtStartsWith(const ptstring<char> &name, const ptstring<char> &prefix) {
  return name.length() >= prefix.length() && std::memcmp(name.c_str(), prefix.c_str(), prefix.length()) == 0;
}
