// The bits of a CR3 coded stream as the decoder's CR3 loader reads them,
// most significant first, and its adaptive Golomb codes, for the suites'
// coders of bands and of quantisation steps.
#pragma once

#include <cstdint>
#include <vector>

namespace korvel::testing {

class Cr3BitWriter {
 public:
  void put(std::uint32_t value, int bits) {
    for (int b = bits - 1; b >= 0; --b) {
      last_ = static_cast<std::uint8_t>(last_ << 1 | ((value >> b) & 1));
      if (++bits_in_last_ == 8) {
        bytes_.push_back(last_);
        last_ = 0;
        bits_in_last_ = 0;
      }
    }
  }
  void put_zeros_and_one(std::uint32_t zeros) {
    for (std::uint32_t i = 0; i < zeros; ++i) put(0, 1);
    put(1, 1);
  }
  // A code as the loader reads it at parameter `k`: its high part as zeros
  // ended by a one, then its `k` low bits; or, past `escape` zeros,
  // `escape_bits` bits.
  void put_code(std::uint32_t code, std::int32_t k, std::uint32_t escape, int escape_bits) {
    if ((code >> k) < escape) {
      put_zeros_and_one(code >> k);
      if (k > 0) put(code & ((1u << k) - 1), k);
    } else {
      put_zeros_and_one(escape);
      put(code, escape_bits);
    }
  }

  // What was written, the last byte filled out with zeros.
  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> out = bytes_;
    if (bits_in_last_ > 0) out.push_back(static_cast<std::uint8_t>(last_ << (8 - bits_in_last_)));
    return out;
  }

  // The loader's code of a signed value, and its code parameter after a
  // code, at most `most` (none when 0).
  static std::uint32_t zigzag(std::int32_t v) {
    return (static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31);
  }
  static std::int32_t next_k(std::int32_t k, std::int32_t code, std::int32_t most = 0) {
    const std::int32_t next = k - (code < (1 << k >> 1)) + ((code >> k) > 2) + ((code >> k) > 5);
    return most == 0 || next < most ? next : most;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint8_t last_ = 0;
  int bits_in_last_ = 0;
};

}  // namespace korvel::testing
