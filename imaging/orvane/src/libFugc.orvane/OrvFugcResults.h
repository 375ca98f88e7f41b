// What the film-contrast table's analysis finds: the densities it slid the
// table by, the table's key and contrast, the output tables, the colour
// table of NEUTRAL mode and the work metrics with their histogram.
//
// The histogram and the work image are the implementation's buffers,
// replaced by every metrics run; a copy of the record shares them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct OrvFugcResults {
  static constexpr std::int32_t kLutSize = 4096;

  std::int32_t mode = 0;
  std::int16_t aFrameDmin[3] = {0, 0, 0};
  std::int16_t aShiftValue[3] = {0, 0, 0};
  std::int16_t aTableDmin[3] = {0, 0, 0};
  std::string mappingTableKey;
  std::string correctionLutKey;
  float initContrast = -1.0f;
  float contrast = -1.0f;
  // Red, green and blue one after the other; NEUTRAL writes the first.
  std::array<std::int16_t, 3 * kLutSize> aOutputLut{};
  std::int16_t aBalancedDmin[3] = {0, 0, 0};
  std::int16_t neutralBalancedDmin = -1;
  bool bAdjustSaturation = false;
  std::array<std::int32_t, kLutSize> aSlopeLut{};
  std::array<float, kLutSize> aColorLut{};
  float fugcLowWork = 0.0f;
  float fugcMidWork = 0.0f;
  float fugcHighWork = 0.0f;
  float expCorrLow = 0.0f;
  float expCorrMid = 0.0f;
  float expCorrHigh = 0.0f;
  // One count a value from the first to the last value; none before the
  // first metrics run and after a failed histogram.
  std::shared_ptr<std::vector<std::int32_t>> workHistogram;
  std::int32_t workHistogramFirst = 0;
  std::int32_t workHistogramLast = 4095;
  // The neutral plane of the analysis image, row by row.
  std::shared_ptr<std::vector<std::int16_t>> workImage;
  std::int16_t workRangeOffset = 0;
  std::int32_t LowWorkRangeAdj[2] = {0, 0};
  std::int32_t MidWorkRangeAdj[2] = {0, 0};
  std::int32_t HighWorkRangeAdj[2] = {0, 0};
};

// "OrvFugcResults:", one line a field, the tables of the mode and the
// histogram (in full only at the dump levels that show them).
std::ostream &operator<<(std::ostream &stream, const OrvFugcResults &results);
