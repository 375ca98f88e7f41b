#include "pmtFormatReal.h"

#include <cstdint>
#include <cstring>

#include "PmtNatural.h"

namespace pmt_format_real {

// Rounds the digits to `keep` digits, half to even; answers whether the
// rounding carried into a new leading digit.
bool roundDigits(std::string &digits, std::size_t keep) {
  if (digits.size() <= keep) return false;
  const char next = digits[keep];
  bool up = next > '5';
  if (next == '5') {
    bool beyond = false;
    for (std::size_t i = keep + 1; i < digits.size(); ++i) beyond = beyond || digits[i] != '0';
    up = beyond || ((digits[keep - 1] - '0') % 2 == 1);
  }
  digits.resize(keep);
  if (!up) return false;
  for (std::size_t i = keep; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  digits.pop_back();
  return true;
}

std::string withoutTrailingZeros(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace pmt_format_real

using namespace pmt_format_real;

std::string pmtFormatReal(double value) {
  constexpr int kPrecision = 6;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::string sign = negative ? "-" : "";
  if (biased == 0x7FF) return fraction != 0 ? sign + "nan" : sign + "inf";
  if (biased == 0 && fraction == 0) return sign + "0";

  // value = mantissa * 2^power = natural * 10^-shift
  const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  int power = biased == 0 ? -1074 : biased - 1075;
  PmtNatural natural(mantissa);
  int shift = 0;
  for (; power > 0; power -= power < 31 ? power : 31) natural.multiply(std::uint32_t{1} << (power < 31 ? power : 31));
  for (; power <= -13; power += 13, shift += 13) natural.multiply(1220703125u);  // 5^13
  for (; power < 0; ++power, ++shift) natural.multiply(5);
  std::string digits = natural.decimalDigits();
  int exponent = static_cast<int>(digits.size()) - 1 - shift;
  if (roundDigits(digits, kPrecision)) ++exponent;

  std::string text;
  if (exponent < -4 || exponent >= kPrecision) {
    text = digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    text = withoutTrailingZeros(text);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    text += exponent < 0 ? "e-" : "e+";
    if (magnitude >= 100) text += static_cast<char>('0' + magnitude / 100);
    text += static_cast<char>('0' + magnitude / 10 % 10);
    text += static_cast<char>('0' + magnitude % 10);
  } else if (exponent < 0) {
    text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    text = withoutTrailingZeros(text);
  } else {
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() < whole) digits.append(whole - digits.size(), '0');
    text = digits.substr(0, whole);
    if (digits.size() > whole) text += "." + digits.substr(whole);
    text = withoutTrailingZeros(text);
  }
  return sign + text;
}
