// How the decoder's CR3 loader reads its coded streams (a band's lines, a
// tile's quantisation steps): its bit reader, its adaptive Golomb codes and
// the adaptation of their parameter, ported as they are, to the bit.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace korvel {

// The stream's data end before its codes do.
struct Cr3DataEnded {};

// The loader's bit reader over a coded stream's bytes, most significant
// bit first. (It reads words big-endian while four bytes are left, then
// bytes: one stream of bits either way.) Where it would go on past the last
// byte (as if zeros followed, counting a code's zero bits from whatever a
// processor's register held) it throws `Cr3DataEnded` instead. The bits
// are taken from a buffer of up to 64, filled a few bytes at a time.
class Cr3BitReader {
 public:
  explicit Cr3BitReader(std::span<const std::uint8_t> data) : data_(data) {}

  // The zero bits before the next one bit, which is taken too (counted in
  // 32 bits, as the loader counts them).
  std::int32_t zeros() {
    std::uint64_t counted = 0;
    for (;;) {
      if (buffer_ != 0) {
        // The bits past the buffer's own are zeros: its first one is one of
        // the stream's.
        const int z = std::countl_zero(buffer_);
        buffer_ = (buffer_ << z) << 1;
        held_ -= z + 1;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(counted + static_cast<std::uint64_t>(z)));
      }
      counted += static_cast<std::uint64_t>(held_);
      held_ = 0;
      fill();
      if (held_ == 0) throw Cr3DataEnded{};
    }
  }

  // A code whose zeros and `k` low bits (k up to 21) the buffer holds
  // whole, taken in one look; none when it does not hold them (the caller
  // then reads them a part at a time), and none for `escape` zeros or more.
  bool whole_code(std::int32_t k, std::uint32_t escape, std::uint32_t &code) {
    if (buffer_ == 0) return false;
    const int z = std::countl_zero(buffer_);
    if (static_cast<std::uint32_t>(z) >= escape || z + 1 + k > held_) return false;
    const std::uint64_t after = (buffer_ << z) << 1;
    const auto low = k != 0 ? static_cast<std::uint32_t>(after >> (64 - k)) : 0u;
    buffer_ = after << k;
    held_ -= z + 1 + k;
    code = static_cast<std::uint32_t>(z) << k | low;
    return true;
  }

  // The next `count` bits (1 to 21).
  std::uint32_t bits(int count) {
    if (held_ < count) {
      fill();
      if (held_ < count) throw Cr3DataEnded{};
    }
    const auto result = static_cast<std::uint32_t>(buffer_ >> (64 - count));
    buffer_ <<= count;
    held_ -= count;
    return result;
  }

 private:
  // Whole bytes of the stream into the buffer, as many as it has room for.
  void fill() {
    const std::size_t room = static_cast<std::size_t>(64 - held_) / 8;
    if (room == 0) return;
    if (data_.size() - at_ >= 8) {
      std::uint64_t v;
      std::memcpy(&v, data_.data() + at_, 8);
      if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
      // The bytes taken after the bits held, the rest of `v` left out.
      const std::uint64_t taken = room == 8 ? v : v & ~(~std::uint64_t{0} >> (8 * room));
      buffer_ |= taken >> held_;
      at_ += room;
      held_ += static_cast<int>(8 * room);
      return;
    }
    for (std::size_t i = 0; i < room && at_ < data_.size(); ++i) {
      buffer_ |= std::uint64_t{data_[at_++]} << (56 - held_);
      held_ += 8;
    }
  }

  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
  std::uint64_t buffer_ = 0;  // the bits held, the first in the highest place; zeros after them
  int held_ = 0;
};

// A code as the loader reads it at parameter `k`: its count of zeros and
// then its `k` low bits, or past `escape` zeros `escape_bits` bits as they
// are.
inline std::uint32_t cr3_golomb(Cr3BitReader &bits, std::int32_t k, std::uint32_t escape, int escape_bits) {
  if (std::uint32_t code; bits.whole_code(k, escape, code)) return code;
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
