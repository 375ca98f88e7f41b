// A natural number of any size as 32-bit words, least significant first:
// the exact arithmetic behind the toolkit's own real-number text forms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PmtNatural {
 public:
  PmtNatural() = default;
  explicit PmtNatural(std::uint64_t value);

  bool isZero() const { return words_.empty(); }
  // this * factor + addend.
  void multiply(std::uint32_t factor, std::uint32_t addend = 0);
  // Divides in place and answers the remainder.
  std::uint32_t divide(std::uint32_t divisor);
  void shiftLeft(std::uint32_t bits);
  std::uint64_t bitLength() const;
  bool bit(std::uint64_t index) const;
  // Whether any bit below `index` is set.
  bool anyBitBelow(std::uint64_t index) const;
  // Bits [from, from + count) as a number, count at most 64.
  std::uint64_t bitsFrom(std::uint64_t from, std::uint32_t count) const;
  // this -= other, for other <= this.
  void subtract(const PmtNatural &other);
  int compare(const PmtNatural &other) const;
  // The decimal digits, "0" for zero.
  std::string decimalDigits() const;

 private:
  void trim();

  std::vector<std::uint32_t> words_;
};
