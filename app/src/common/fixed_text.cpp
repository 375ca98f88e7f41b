/*
 * Rounds on the decimal digits themselves rather than by arithmetic on the double, which would add
 * an error of its own.
 */
#include "common/fixed_text.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace korvel {

// `decimals` must lie between 0 and 1100, the digits printed below. Infinities and NaN have no
// digits to cut and take Qt's own text.
QString toFixed(double value, int decimals) {
  if (!std::isfinite(value)) return QString::number(value);
  bool negative = value < 0;
  // glibc prints the exact decimal expansion of a double when asked for
  // enough digits; 1100 decimals cover the smallest subnormal.
  std::vector<char> buffer(1500);
  int length = std::snprintf(buffer.data(), buffer.size(), "%.1100f", std::fabs(value));
  std::string exact(buffer.data(), static_cast<std::size_t>(length));
  std::size_t point = exact.find('.');
  std::string digits = exact.substr(0, point) + exact.substr(point + 1, static_cast<std::size_t>(decimals));
  bool up = exact[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
  if (up) {
    std::size_t i = digits.size();
    while (i > 0) {
      --i;
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
      // The carry ran past the first digit: 9.996 to 2 decimals has the digits "999", which become
      // "000" and then "1000", read as "10.00".
      if (i == 0) digits.insert(digits.begin(), '1');
    }
  }
  std::size_t whole = digits.size() - static_cast<std::size_t>(decimals);
  std::string text = (negative ? "-" : "") + digits.substr(0, whole);
  if (decimals > 0) text += "." + digits.substr(whole);
  return QString::fromStdString(text);
}

double roundedTo(double value, int decimals) { return toFixed(value, decimals).toDouble(); }

}  // namespace korvel
