// The numeric selector values (i16, i32, float): a value or an inclusive
// range read from "(a,b)" in either order, stored values taken in the
// machine's byte order, and the printing of the selector's dump.
#pragma once

#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <string>
#include <type_traits>

#include "OrvKSValue.h"
#include "imaDecimalText.h"
#include "orvKSNumber.h"

template <class T>
class OrvKSRangeValue : public OrvKSValue {
 public:
  std::int32_t getSize() const override { return sizeof(T); }

  void setFromBytes(const void *bytes) override {
    std::memcpy(&low, bytes, sizeof(T));
    high = low;
  }

  void parse(const std::string &token) override {
    OrvKSValue::parse(token);
    if constexpr (std::is_integral_v<T>) {
      std::int64_t first = 0;
      std::int64_t second = 0;
      // Both forms keep the number to the type's width (70000 is 4464 in 16 bits).
      if (orvKSIntegerRange(token.c_str(), first, second))
        setRange(static_cast<T>(first), static_cast<T>(second));
      else
        low = high = static_cast<T>(orvKSLeadingInteger(token.c_str()));
    } else {
      T first = 0;
      T second = 0;
      if (orvKSFloatRange(token.c_str(), first, second))
        setRange(first, second);
      else
        low = high = std::strtof(token.c_str(), nullptr);
    }
  }

  bool matches(const OrvKSValue &other) const override {
    const auto *value = dynamic_cast<const OrvKSRangeValue<T> *>(&other);
    // A comparison with a NaN is false, so a NaN matches nothing.
    return value != nullptr && sameFlag(*value) && low <= value->high && high >= value->low;
  }

  void print(std::ostream &stream, int width) const override {
    if (!specified) return OrvKSValue::print(stream, width);
    const int field = fieldWidth(width);
    stream << std::left;
    if (low == high) {
      if constexpr (!std::is_integral_v<T>) stream << std::setprecision(field / 2);
      if constexpr (std::is_integral_v<T>)
        stream << std::setw(field - 1) << static_cast<std::int32_t>(low) << " ";
      else
        stream << std::setw(field - 1) << low << " ";
      return;
    }
    std::string text;
    if constexpr (std::is_integral_v<T>)
      text = "(" + std::to_string(static_cast<int>(low)) + "," + std::to_string(static_cast<int>(high)) + ") ";
    else
      text = "(" + imaDecimalText(static_cast<double>(low)) + "," + imaDecimalText(static_cast<double>(high)) + ") ";
    stream << std::setw(field - 1) << text;
  }

  T low = 0;
  T high = 0;

 protected:
  int defaultWidth() const override { return std::is_integral_v<T> ? 6 : 10; }

 private:
  void setRange(T first, T second) {
    low = first < second ? first : second;
    high = first < second ? second : first;
  }
};
