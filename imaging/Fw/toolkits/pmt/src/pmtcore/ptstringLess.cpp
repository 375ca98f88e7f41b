#include "ptstringLess.h"

#include <cstring>

bool operator<(const ptstring<char> &a, const ptstring<char> &b) noexcept {
  return std::strcmp(a.c_str(), b.c_str()) < 0;
}
