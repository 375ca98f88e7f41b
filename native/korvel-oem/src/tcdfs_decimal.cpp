#include "tcdfs_decimal.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "failure.h"

namespace korvel {
namespace tcdfs_decimal {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t digits_from(std::string_view text, std::size_t i) {
  while (i < text.size() && is_digit(text[i])) ++i;
  return i;
}

// Exponents this large already make every mantissa of a few thousand digits
// overflow or vanish; capping keeps the text short and the sum in range.
constexpr std::int64_t kExponentCap = 100000;

}  // namespace tcdfs_decimal

std::size_t tcdfs_decimal_prefix(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t int_end = tcdfs_decimal::digits_from(text, i);
  std::size_t digits = int_end - i;
  i = int_end;
  const bool digit_follows = i + 1 < text.size() && tcdfs_decimal::is_digit(text[i + 1]);
  if (i < text.size() && text[i] == '.' && (digits > 0 || digit_follows)) {
    const std::size_t frac_end = tcdfs_decimal::digits_from(text, i + 1);
    digits += frac_end - (i + 1);
    i = frac_end;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exp_end = tcdfs_decimal::digits_from(text, j);
    if (exp_end > j) i = exp_end;
  }
  return i;
}

template <class T>
T tcdfs_decimal_value(std::string_view number) {
  KORVEL_CHECK(!number.empty() && tcdfs_decimal_prefix(number) == number.size());
  std::size_t i = 0;
  const bool negative = number[0] == '-';
  if (number[0] == '+' || number[0] == '-') ++i;
  const std::size_t int_end = tcdfs_decimal::digits_from(number, i);
  const std::string_view whole = number.substr(i, int_end - i);
  std::string_view fraction;
  i = int_end;
  if (i < number.size() && number[i] == '.') {
    const std::size_t frac_end = tcdfs_decimal::digits_from(number, i + 1);
    fraction = number.substr(i + 1, frac_end - i - 1);
    i = frac_end;
  }
  std::int64_t exponent = 0;
  if (i < number.size()) {  // the exponent part: e, optional sign, digits
    ++i;
    const bool exp_negative = number[i] == '-';
    if (number[i] == '+' || number[i] == '-') ++i;
    for (; i < number.size(); ++i)
      exponent = std::min(tcdfs_decimal::kExponentCap, exponent * 10 + (number[i] - '0'));
    if (exp_negative) exponent = -exponent;
  }

  // A plain form that the standard conversion reads exactly as meant.
  std::string plain;
  plain.reserve(whole.size() + fraction.size() + 16);
  if (negative) plain += '-';
  plain += whole.empty() ? std::string_view("0") : whole;
  plain += '.';
  plain += fraction.empty() ? std::string_view("0") : fraction;
  plain += 'e';
  plain += std::to_string(exponent);

  T value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  KORVEL_CHECK(end == plain.data() + plain.size());
  if (error == std::errc::result_out_of_range) {
    // Out of range means beyond the largest value or below the smallest
    // step; the position of the first significant digit tells which.
    const std::string digits = std::string(whole) + std::string(fraction);
    const std::size_t first = digits.find_first_not_of('0');
    KORVEL_CHECK(first != std::string::npos);
    const std::int64_t scale =
        static_cast<std::int64_t>(whole.size()) - 1 - static_cast<std::int64_t>(first) + exponent;
    value = scale >= 0 ? std::numeric_limits<T>::infinity() : T(0);
    if (negative) value = -value;
  }
  return value;
}

template float tcdfs_decimal_value<float>(std::string_view);
template double tcdfs_decimal_value<double>(std::string_view);

}  // namespace korvel
