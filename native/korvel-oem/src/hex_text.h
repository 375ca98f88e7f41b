// Numbers in the emulation layer's messages: lower-case hexadecimal behind
// "0x", without leading zeros ("0x2f000", "0x0").
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace korvel {

inline std::string hex_text(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace korvel
