/*
 * Lays the file's values over a fresh record of defaults and checks the merged result, so a
 * default that clashes with a file value is caught too. Each reader leaves its field alone when
 * the key is absent, and a number that does not read throws before its field is written. The text
 * form serves the range failure's message and shows the record as merged, not as the file wrote
 * it.
 */
#include "contrast_settings.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "contrast_dpi_values.h"
#include "failure.h"

namespace korvel {

namespace {

// Toward zero, saturating at the type's limits; not a number gives 0.
template <class T>
T truncated(double value) {
  // Not a number compares false with both limits, so it must be caught before the cast, whose
  // result would be undefined.
  if (std::isnan(value)) return 0;
  // Casting a value outside the type is undefined, hence the limits first: for 16 bits 40000.7
  // gives 32767, while -3.9 is cut to -3.
  if (value <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (value >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

template <class T>
void read_number(const DpiValues &values, const char *key, T &field) {
  if (const std::optional<double> value = oem_contrast_dpi_float(values, key)) field = truncated<T>(*value);
}

void read_switch(const DpiValues &values, const char *key, bool &field) {
  const std::optional<std::string> word = oem_contrast_dpi_value(values, key);
  if (!word) return;
  std::string lower = *word;
  for (char &c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  // A given word decides either way: "TRUE" and "1" switch on, while "yes" or "1.0" switch off
  // without an error.
  field = *word == "1" || lower == "true";
}

// An absent key keeps the defaults; a key given without words is a list of
// none.
void read_slopes(const DpiValues &values, const char *key, ContrastSlopes &field) {
  const auto found = values.find(key);
  // Looked up directly because oem_dpi_words_of does not tell an absent key from an empty list;
  // the empty one goes on and throws "0 values, want 7".
  if (found == values.end()) return;
  const std::vector<float> numbers = oem_contrast_dpi_floats(key, found->second);
  if (numbers.size() != field.size())
    throw Failure(std::string(key) + ": " + std::to_string(numbers.size()) + " values, want 7");
  for (std::size_t i = 0; i < field.size(); ++i) field[i] = numbers[i];
}

bool in_table(std::int32_t index) { return index >= 0 && index <= 4095; }

// The shortest text that reads back as the same float, with ".0" after a
// whole number; exponents past the usual range are written "1e30".
std::string real_text(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const float magnitude = std::fabs(value);
  const bool scientific = magnitude != 0.0f && (magnitude < 1e-5f || magnitude >= 1e16f);
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       scientific ? std::chars_format::scientific : std::chars_format::fixed);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  if (scientific) {
    const std::size_t e = text.find('e');
    std::string exponent = text.substr(e + 1);
    const bool negative = exponent.front() == '-';
    if (exponent.front() == '+' || negative) exponent.erase(0, 1);
    // to_chars writes at least two exponent digits: 1e-7 arrives as "1e-07" and leaves as "1e-7".
    // The bound keeps one digit if all are zeros.
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    return text.substr(0, e) + "e" + (negative ? "-" : "") + exponent;
  }
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string slopes_text(const ContrastSlopes &slopes) {
  std::string text = "[";
  for (std::size_t i = 0; i < slopes.size(); ++i) text += (i == 0 ? "" : ", ") + real_text(slopes[i]);
  return text + "]";
}

}  // namespace

ContrastSettings oem_contrast_settings(const DpiValues &values) {
  ContrastSettings s;
  // The keys are in lower case because the parser stores them so and these lookups do not fold
  // case.
  read_number(values, "maxvalue", s.max_value);
  read_switch(values, "bconstrainslope", s.constrain);
  read_number(values, "csgranularity", s.granularity);
  read_number(values, "csnsamples", s.samples);
  read_number(values, "cslowerindex", s.lower);
  read_number(values, "csfixedindex", s.fixed);
  read_number(values, "csupperindex", s.upper);
  read_slopes(values, "alowerminslope", s.lower_min);
  read_slopes(values, "alowermaxslope", s.lower_max);
  read_slopes(values, "aupperminslope", s.upper_min);
  read_slopes(values, "auppermaxslope", s.upper_max);
  // Granularity may equal samples but not be less: 20 with 5 passes, 5 with 20 throws.
  const bool fits = s.granularity >= 1 && s.samples >= 1 && s.granularity >= s.samples && s.lower >= 0 &&
                    in_table(s.upper) && in_table(s.fixed);
  if (!fits) throw Failure("ContrastAdjust settings out of range: " + oem_contrast_settings_text(s));
  return s;
}

std::string oem_contrast_settings_text(const ContrastSettings &s) {
  return "Settings { max_value: " + std::to_string(s.max_value) +
         ", constrain: " + (s.constrain ? "true" : "false") + ", granularity: " + std::to_string(s.granularity) +
         ", samples: " + std::to_string(s.samples) + ", lower: " + std::to_string(s.lower) +
         ", fixed: " + std::to_string(s.fixed) + ", upper: " + std::to_string(s.upper) +
         ", lower_min: " + slopes_text(s.lower_min) + ", lower_max: " + slopes_text(s.lower_max) +
         ", upper_min: " + slopes_text(s.upper_min) + ", upper_max: " + slopes_text(s.upper_max) + " }";
}

}  // namespace korvel
