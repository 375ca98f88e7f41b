// Decimal floating-point text as the older library's runtime reads it, for
// its formatted input and for "atof": an optional sign, digits with an
// optional decimal point (at least one digit in all; a point needs a digit
// on one side), and an exponent part only when it is complete.
#pragma once

#include <cstddef>
#include <string_view>

namespace korvel {

// The length of the decimal number at the start of `text`, 0 when there is
// none. An exponent that is not complete ("1e", "1e+") is left out.
std::size_t tcdfs_decimal_prefix(std::string_view text);

// The value of `number`, which must be exactly what `tcdfs_decimal_prefix`
// measures, rounded once to the nearest value of the type. Values beyond the
// type's range become infinity, values below its smallest step zero, both
// with the number's sign.
template <class T>
T tcdfs_decimal_value(std::string_view number);

extern template float tcdfs_decimal_value<float>(std::string_view);
extern template double tcdfs_decimal_value<double>(std::string_view);

}  // namespace korvel
