/*
 * Does exact arithmetic on numbers held as 32-bit words, widening to 64 bits wherever a step can
 * carry or borrow. The highest word is never zero and zero has no words at all; isZero, bitLength
 * and compare depend on this. Operations that can leave zero words at the top therefore end with
 * trim.
 */
#include "PmtNatural.h"

#include <string>

PmtNatural::PmtNatural(std::uint64_t value) {
  words_ = {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
  trim();
}

void PmtNatural::trim() {
  while (!words_.empty() && words_.back() == 0) words_.pop_back();
}

void PmtNatural::multiply(std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (std::uint32_t &word : words_) {
    // Cannot overflow: the largest factors plus the largest carry give 2^64 - 2^32. On zero the
    // loop does not run and the addend becomes the only word; 12 with factor 10 and addend 7
    // becomes 127.
    const std::uint64_t product = static_cast<std::uint64_t>(word) * factor + carry;
    word = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) words_.push_back(static_cast<std::uint32_t>(carry));
  trim();
}

std::uint32_t PmtNatural::divide(std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  for (std::size_t i = words_.size(); i-- > 0;) {
    // Long division from the highest word down. The remainder is smaller than the divisor, so each
    // quotient fits in 32 bits. The divisor must not be 0.
    const std::uint64_t part = (remainder << 32) | words_[i];
    words_[i] = static_cast<std::uint32_t>(part / divisor);
    remainder = part % divisor;
  }
  trim();
  return static_cast<std::uint32_t>(remainder);
}

void PmtNatural::shiftLeft(std::uint32_t bits) {
  // Inserting words into zero would break the rule that the top word is not zero.
  if (isZero()) return;
  words_.insert(words_.begin(), bits / 32, 0u);
  const std::uint32_t rest = bits % 32;
  // Needed because the loop would otherwise shift a 32-bit word by 32, which is undefined. A shift
  // of 1 by 33 inserts one zero word and then moves by 1.
  if (rest == 0) return;
  std::uint32_t carry = 0;
  for (std::uint32_t &word : words_) {
    const std::uint32_t next = word >> (32 - rest);
    word = (word << rest) | carry;
    carry = next;
  }
  if (carry != 0) words_.push_back(carry);
}

std::uint64_t PmtNatural::bitLength() const {
  if (words_.empty()) return 0;
  std::uint64_t length = (words_.size() - 1) * 32;
  for (std::uint32_t top = words_.back(); top != 0; top >>= 1) ++length;
  return length;
}

bool PmtNatural::bit(std::uint64_t index) const {
  const std::uint64_t word = index / 32;
  // Bits past the top word read as 0, so bitsFrom may reach beyond the number's length.
  return word < words_.size() && ((words_[static_cast<std::size_t>(word)] >> (index % 32)) & 1) != 0;
}

bool PmtNatural::anyBitBelow(std::uint64_t index) const {
  // Whole words are tested first, then the rest bit by bit: for index 70, words 0 and 1, then bits
  // 64 to 69.
  for (std::uint64_t i = 0; i < index / 32 && i < words_.size(); ++i)
    if (words_[static_cast<std::size_t>(i)] != 0) return true;
  for (std::uint64_t i = index / 32 * 32; i < index; ++i)
    if (bit(i)) return true;
  return false;
}

std::uint64_t PmtNatural::bitsFrom(std::uint64_t from, std::uint32_t count) const {
  std::uint64_t value = 0;
  // Collects from the highest bit down: for 13 (binary 1101), from 1 and count 2 give binary 10,
  // which is 2.
  for (std::uint32_t i = count; i-- > 0;) value = (value << 1) | (bit(from + i) ? 1u : 0u);
  return value;
}

void PmtNatural::subtract(const PmtNatural &other) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < words_.size(); ++i) {
    std::int64_t difference = static_cast<std::int64_t>(words_[i]) - borrow -
                              static_cast<std::int64_t>(i < other.words_.size() ? other.words_[i] : 0);
    borrow = difference < 0 ? 1 : 0;
    // A negative difference borrows 2^32 from the next word: 2^32 minus 1 leaves 0xFFFFFFFF below
    // and a zero top word, which trim removes.
    if (difference < 0) difference += std::int64_t{1} << 32;
    words_[i] = static_cast<std::uint32_t>(difference);
  }
  trim();
}

int PmtNatural::compare(const PmtNatural &other) const {
  // More words mean a larger number only because neither side has zero words at the top.
  if (words_.size() != other.words_.size()) return words_.size() < other.words_.size() ? -1 : 1;
  for (std::size_t i = words_.size(); i-- > 0;)
    if (words_[i] != other.words_[i]) return words_[i] < other.words_[i] ? -1 : 1;
  return 0;
}

std::string PmtNatural::decimalDigits() const {
  PmtNatural rest = *this;
  std::string reversed;
  while (!rest.isZero()) {
    std::uint32_t chunk = rest.divide(1000000000u);
    // Each chunk yields nine digits, lowest first, with its zeros kept: 1000000005 splits into 5
    // and 1, and the zeros between them must survive. Only the top chunk's padding is stripped
    // afterwards.
    for (int k = 0; k < 9; ++k, chunk /= 10) reversed += static_cast<char>('0' + chunk % 10);
  }
  while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
  return reversed.empty() ? "0" : std::string(reversed.rbegin(), reversed.rend());
}
