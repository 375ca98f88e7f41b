// A bounded reader over 16-bit pcode words: every read past the end is
// refused instead of reaching the memory behind the block.
#pragma once

#include <cstdint>

class SbaPcodeWords {
 public:
  SbaPcodeWords(const std::int16_t *first, const std::int16_t *end) : at_(first), end_(end) {}

  bool has(std::int32_t n) const { return n >= 0 && end_ - at_ >= n; }
  // The next word; false (and nothing read) at the end.
  bool next(std::int32_t &word) {
    if (at_ >= end_) return false;
    word = *at_++;
    return true;
  }
  // A 32-bit value of two words, high word first.
  bool next32(std::int32_t &value) {
    std::int32_t high = 0, low = 0;
    if (!has(2)) return false;
    next(high);
    next(low);
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(high) << 16 | static_cast<std::uint16_t>(low));
    return true;
  }
  bool skip(std::int32_t n) {
    if (!has(n)) return false;
    at_ += n;
    return true;
  }
  const std::int16_t *at() const { return at_; }
  const std::int16_t *end() const { return end_; }

 private:
  const std::int16_t *at_;
  const std::int16_t *end_;
};
