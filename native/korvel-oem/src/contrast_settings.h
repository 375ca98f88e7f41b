// The contrast stage's settings: what its parameter file sets of the slope
// constraint, with the defaults of a file that says nothing, and the check
// that keeps the routine's windows and anchor in a 4096-entry table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dpi_file.h"

namespace korvel {

using ContrastSlopes = std::array<float, 7>;

struct ContrastSettings {
  std::int16_t max_value = 4095;
  bool constrain = true;
  std::int32_t granularity = 20;
  std::int32_t samples = 5;
  std::int16_t lower = 51;
  std::int16_t fixed = 1550;
  std::int16_t upper = 3999;
  ContrastSlopes lower_min{0.8f, 0.3f, 0.8f, 0.5f, 0.4f, 0.2f, 0.0f};
  ContrastSlopes lower_max{1.5f, 6.0f, 1.5f, 2.5f, 4.0f, 6.0f, 10.0f};
  ContrastSlopes upper_min{0.8f, 0.5f, 0.8f, 0.7f, 0.6f, 0.4f, 0.0f};
  ContrastSlopes upper_max{1.5f, 6.0f, 1.5f, 2.5f, 4.0f, 6.0f, 10.0f};
};

// Reads the keys over the defaults and checks the result. Throws the
// readers' texts, "<key>: <n> values, want 7" for a slope list of another
// length, and "ContrastAdjust settings out of range: " with the record
// (`oem_contrast_settings_text`) when the check fails.
ContrastSettings oem_contrast_settings(const DpiValues &values);

// "Settings { max_value: 4095, constrain: true, … }": field names in record
// order, reals in their shortest form with a digit after the point.
std::string oem_contrast_settings_text(const ContrastSettings &settings);

}  // namespace korvel
