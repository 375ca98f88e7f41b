// A host value as the little-endian bytes a guest word or record holds.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace korvel {

template <class T>
std::vector<std::uint8_t> guest_bytes_of(T value) {
  std::vector<std::uint8_t> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

}  // namespace korvel
