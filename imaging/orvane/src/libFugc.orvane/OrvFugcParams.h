// The film-contrast table's settings: the analysis mode, whether NEUTRAL
// builds a colour table, the film's aim base density, a table that
// overrides the film, and the density ranges the work metrics measure.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

struct OrvFugcParams {
  static constexpr std::int32_t kRgb = 1;
  static constexpr std::int32_t kNeutral = 2;

  std::int32_t mode = kRgb;
  bool bAdjustSaturation = false;
  std::int16_t aFilmAimDmin[3] = {0, 0, 0};
  std::string correctionLutKey;
  std::int32_t rgbWorkLut = 1;
  std::int32_t minValue = 0;
  std::int32_t maxValue = 4095;
  std::int32_t lowWorkRange[2] = {400, 599};
  std::int32_t midWorkRange[2] = {600, 799};
  std::int32_t highWorkRange[2] = {800, 999};
  float lowRangeMultiplier = 0.0f;
  float midRangeMultiplier = 0.0f;
  float highRangeMultiplier = 0.0f;
};

// "  mode = NEUTRAL" for 2, "  mode = RGB" for any other value.
std::ostream &orvPrintFugcMode(std::ostream &stream, std::int32_t mode);
// "OrvFugcParams:" and one line a field.
std::ostream &operator<<(std::ostream &stream, const OrvFugcParams &params);
