#include "contrast_dpi_values.h"

#include <charconv>

#include "failure.h"

namespace korvel {

namespace {

constexpr const char *kInvalid = "invalid float literal";

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A 32-bit float read directly (not through a double, which could round
// twice); the word's grammar is the shared decimal one. Too large a value
// is infinity, too small a one zero, as the double reader gives them.
std::optional<float> parse_float32(std::string_view word) {
  const std::optional<double> wide = oem_parse_float(word);
  if (!wide) return std::nullopt;
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range || ec != std::errc() || end != word.data() + word.size())
    return static_cast<float>(*wide);
  return value;
}

}  // namespace

std::optional<std::string> oem_contrast_dpi_value(const DpiValues &values, const std::string &key) {
  const std::vector<std::string> *words = oem_dpi_words_of(values, key);
  if (words == nullptr || words->empty()) return std::nullopt;
  std::string_view word = words->front();
  while (!word.empty() && is_space(word.front())) word.remove_prefix(1);
  while (!word.empty() && is_space(word.back())) word.remove_suffix(1);
  return std::string(word);
}

std::optional<double> oem_contrast_dpi_float(const DpiValues &values, const std::string &key) {
  const std::optional<std::string> word = oem_contrast_dpi_value(values, key);
  if (!word) return std::nullopt;
  const std::optional<double> value = oem_parse_float(*word);
  if (!value) throw Failure(key + " = " + *word + ": " + kInvalid);
  return value;
}

std::vector<float> oem_contrast_dpi_floats(const std::string &key, const std::vector<std::string> &words) {
  std::vector<float> numbers;
  numbers.reserve(words.size());
  for (const std::string &word : words) {
    const std::optional<float> value = parse_float32(word);
    if (!value) throw Failure(key + ": " + word + ": " + kInvalid);
    numbers.push_back(*value);
  }
  return numbers;
}

}  // namespace korvel
