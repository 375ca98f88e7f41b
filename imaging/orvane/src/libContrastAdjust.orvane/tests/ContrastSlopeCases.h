// Tone tables and records on which the slope constraint is run, shared by
// the host checks, the comparison with the emulated DLL and the benchmark.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "OrvContrastAdjustParams.h"

namespace contrast_slope_cases {

constexpr std::int32_t kEntries = 4096;

inline std::vector<std::int16_t> tableOf(const std::function<std::int32_t(std::int32_t)> &entry,
                                         std::int32_t n = kEntries) {
  std::vector<std::int16_t> table(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < n; ++k) table[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(entry(k));
  return table;
}

inline std::int32_t identity(std::int32_t k) { return k; }

// Flat from 2010 to 2409, five whole windows above the default anchor
// (windows start at 1550 + 20 i), then slope 1 again.
inline std::int32_t flatAbove(std::int32_t k) { return k < 2010 ? k : k < 2410 ? 2009 : k - 400; }

// Slope 3 from 810 to 1009, ten whole windows below the default anchor,
// slope 1 elsewhere (negative near 0).
inline std::int32_t steepBelow(std::int32_t k) {
  return k >= 1010 ? k : k >= 810 ? 1010 - 3 * (1010 - k) : k - 400;
}

// A film-like curve: a toe, a straight part and a shoulder, with a kink
// and some noise, so that every kind of window occurs.
inline std::int32_t wavy(std::int32_t k) {
  const std::int32_t base = k < 600 ? k / 4 : k < 3000 ? 150 + (k - 600) * 3 / 2 : 3750 + (k - 3000) / 5;
  return base + ((k * 7919) % 23) - 11;
}

struct SlopeCase {
  const char *what;
  std::function<void(OrvContrastAdjustParams &)> setup;
  std::function<std::int32_t(std::int32_t)> input;
  std::int32_t userContrast;
  std::int32_t aggressiveness;
};

inline void defaults(OrvContrastAdjustParams &) {}

// Every kind of call: limits kept, reached, equalled; each column; the
// anchor at both ends; and records that reach past the tables.
inline std::vector<SlopeCase> slopeCases() {
  return {
      {"within limits", defaults, identity, 0, 0},
      {"slope equal to both limits",
       [](OrvContrastAdjustParams &p) { p.aUpperMinSlope[0] = p.aUpperMaxSlope[0] = p.aLowerMinSlope[0] = p.aLowerMaxSlope[0] = 1.0f; },
       identity, 0, 0},
      {"flat stretch above the anchor", defaults, flatAbove, 0, 2},
      {"steep stretch below the anchor", defaults, steepBelow, 0, 1},
      {"film curve, column 0", defaults, wavy, 1, 0},
      {"film curve, column 2", defaults, wavy, 2, 0},
      {"film curve, column 5", defaults, wavy, 5, 2},
      {"film curve, column 6", defaults, wavy, 6, 0},
      {"film curve, no choice, aggressive", defaults, wavy, 7, 2},
      {"film curve, low maximum value", [](OrvContrastAdjustParams &p) { p.maxValue = 1000; }, wavy, 0, 0},
      {"anchor at 0", [](OrvContrastAdjustParams &p) { p.csFixedIndex = 0; }, wavy, 0, 0},
      {"anchor at the last entry", [](OrvContrastAdjustParams &p) { p.csFixedIndex = kEntries - 1; }, wavy, 0, 0},
      {"every window marked",
       [](OrvContrastAdjustParams &p) { p.aUpperMinSlope[0] = p.aLowerMinSlope[0] = 50.0f; }, wavy, 0, 0},
      {"odd geometry", [](OrvContrastAdjustParams &p) { p.csGranularity = 37, p.csNSamples = 6; }, wavy, 0, 0},
      // Records outside the routine's limits: the windows are kept inside.
      {"upper windows past the end", [](OrvContrastAdjustParams &p) { p.csUpperIndex = 4095; }, wavy, 0, 0},
      {"lower windows before the start", [](OrvContrastAdjustParams &p) { p.csLowerIndex = -300; }, wavy, 0, 0},
      {"no samples", [](OrvContrastAdjustParams &p) { p.csNSamples = 0; }, wavy, 0, 0},
      {"more samples than entries", [](OrvContrastAdjustParams &p) { p.csNSamples = 30; }, wavy, 0, 0},
      {"window width 0", [](OrvContrastAdjustParams &p) { p.csGranularity = 0; }, wavy, 0, 0},
      {"one-sample windows", [](OrvContrastAdjustParams &p) { p.csGranularity = 1, p.csNSamples = 1; }, wavy, 0, 0},
      {"huge windows", [](OrvContrastAdjustParams &p) { p.csGranularity = 30000, p.csNSamples = 3; }, wavy, 0, 0},
      {"anchor past the end", [](OrvContrastAdjustParams &p) { p.csFixedIndex = 5000; }, wavy, 0, 0},
      {"anchor below 0", [](OrvContrastAdjustParams &p) { p.csFixedIndex = -20; }, wavy, 0, 0},
      {"huge limits",
       [](OrvContrastAdjustParams &p) { p.aUpperMinSlope[0] = p.aLowerMaxSlope[0] = 1.0e30f; }, wavy, 0, 0},
      {"limits that are not numbers",
       [](OrvContrastAdjustParams &p) {
         p.aUpperMinSlope[0] = p.aUpperMaxSlope[0] = std::numeric_limits<float>::quiet_NaN();
         p.aLowerMinSlope[0] = std::numeric_limits<float>::quiet_NaN();
       },
       wavy, 0, 0},
  };
}

}  // namespace contrast_slope_cases
