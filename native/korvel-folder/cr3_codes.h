// How the decoder's CR3 loader reads its coded streams (a band's lines, a
// tile's quantisation steps): its bit reader, its adaptive Golomb codes and
// the adaptation of their parameter, ported as they are, to the bit.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace korvel {

// The stream's data end before its codes do.
struct Cr3DataEnded {};

// The loader's bit reader over a coded stream's bytes: words big-endian
// while four bytes are left, then bytes. Where it would go on past the
// last byte (as if zeros followed, counting a code's zero bits from
// whatever a processor's register held) it throws `Cr3DataEnded` instead.
class Cr3BitReader {
 public:
  explicit Cr3BitReader(std::span<const std::uint8_t> data) : data_(data) {}

  // The zero bits before the next one bit, which is taken too.
  std::int32_t zeros() {
    if (bit_data_ != 0) {
      const std::uint32_t one = 31 - static_cast<std::uint32_t>(std::countl_zero(bit_data_));
      const std::int32_t result = static_cast<std::int32_t>(31 - one);
      // The loader's shift of a 32-bit word by 32 shifts by 0 on x86; a one
      // bit in its lowest place is never a bit the reader has left.
      bit_data_ <<= (32 - one) & 31;
      bits_left_ -= static_cast<std::int32_t>(32 - one);
      return result;
    }
    std::uint32_t counted = static_cast<std::uint32_t>(bits_left_);
    std::uint64_t next = 0;
    for (;;) {
      while (left() >= 4) {
        next = word();
        if (next != 0) {
          const std::uint32_t one = 31 - static_cast<std::uint32_t>(std::countl_zero(static_cast<std::uint32_t>(next)));
          const auto result = static_cast<std::int32_t>(counted + 31 - one);
          bit_data_ = static_cast<std::uint32_t>(next << (32 - one));
          bits_left_ = static_cast<std::int32_t>(one);
          return result;
        }
        counted += 32;
      }
      if (left() < 1) throw Cr3DataEnded{};
      next = data_[at_++];
      if (next != 0) break;
      counted += 8;
    }
    const std::uint32_t one = 31 - static_cast<std::uint32_t>(std::countl_zero(static_cast<std::uint32_t>(next)));
    const auto result = static_cast<std::int32_t>(counted + 7 - one);
    bit_data_ = static_cast<std::uint32_t>(next << (32 - one));
    bits_left_ = static_cast<std::int32_t>(one);
    return result;
  }

  // The next `count` bits (1 to 21).
  std::uint32_t bits(int count) {
    std::int32_t bits_left = bits_left_;
    std::uint32_t bit_data = bit_data_;
    if (bits_left < count) {
      if (left() >= 4) {
        const std::uint32_t next = word();
        bits_left_ = 32 - (count - bits_left);
        const std::uint32_t result = ((next >> bits_left) | bit_data) >> (32 - count);
        bit_data_ = next << (count - bits_left);
        return result;
      }
      do {
        if (left() < 1) throw Cr3DataEnded{};
        bits_left += 8;
        bit_data |= std::uint32_t{data_[at_++]} << (32 - bits_left);
      } while (bits_left < count);
    }
    const std::uint32_t result = bit_data >> (32 - count);
    bit_data_ = bit_data << count;
    bits_left_ = bits_left - count;
    return result;
  }

 private:
  std::size_t left() const { return data_.size() - at_; }
  std::uint32_t word() {
    const std::uint32_t v = std::uint32_t{data_[at_]} << 24 | std::uint32_t{data_[at_ + 1]} << 16 |
                            std::uint32_t{data_[at_ + 2]} << 8 | data_[at_ + 3];
    at_ += 4;
    return v;
  }

  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
  std::uint32_t bit_data_ = 0;
  std::int32_t bits_left_ = 0;
};

// A code as the loader reads it at parameter `k`: its count of zeros and
// then its `k` low bits, or past `escape` zeros `escape_bits` bits as they
// are.
inline std::uint32_t cr3_golomb(Cr3BitReader &bits, std::int32_t k, std::uint32_t escape, int escape_bits) {
  const auto zeros = static_cast<std::uint32_t>(bits.zeros());
  if (zeros >= escape) return bits.bits(escape_bits);
  return k != 0 ? bits.bits(k) | (zeros << k) : zeros;
}

// The code's parameter after a code of `code` at `k`, at most `most` (none
// when 0).
inline std::int32_t cr3_next_k(std::int32_t k, std::int32_t code, std::int32_t most = 0) {
  const std::int32_t next = k - (code < (1 << k >> 1)) + ((code >> k) > 2) + ((code >> k) > 5);
  return most == 0 || next < most ? next : most;
}

// A signed value of its code: even codes the values from 0 up, odd ones
// those below 0.
inline std::int32_t cr3_signed(std::uint32_t code) { return static_cast<std::int32_t>(-(code & 1) ^ (code >> 1)); }

}  // namespace korvel
