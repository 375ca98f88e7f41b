// The sharpen-adjust parameter set: four weights and two thresholds that
// choose one of three tables for a colour negative, and the three tables
// of 33 levels (rows, half a level apart from -8 to 8) by 7 film speeds
// (columns), row after row. Copied as one block, which is also the
// parameter file's byte image.
#pragma once

#include <cstdint>
#include <ostream>

struct OrvSharpenAdjustParams {
  static constexpr std::int32_t kRows = 33;
  static constexpr std::int32_t kColumns = 7;
  static constexpr std::int32_t kEntries = kRows * kColumns;
  static constexpr std::uint32_t kByteSize = 2796;

  float contrastWeight = 0;
  float noiseWeight = 0;
  float sharpeningWeight = 0;
  float fleshWeight = 0;
  float lowThreshold = -1000.0f;
  float highThreshold = 1000.0f;
  float aLowSharpeningTbl[kEntries] = {};
  float aNormalSharpeningTbl[kEntries] = {};
  float aHighSharpeningTbl[kEntries] = {};
};
static_assert(sizeof(OrvSharpenAdjustParams) == OrvSharpenAdjustParams::kByteSize, "the 2796-byte record");

// "OrvSharpenAdjustParams", the weights and thresholds a line each, then
// each table: 33 lines of 7 values in detailed dumps, else the not-dumped
// text.
std::ostream &operator<<(std::ostream &stream, const OrvSharpenAdjustParams &params);
