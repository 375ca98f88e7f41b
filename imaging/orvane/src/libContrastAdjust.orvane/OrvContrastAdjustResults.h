// What the contrast adjustment hands back: the slopes in force, the limits
// and flags of the last slope constraint, and the addresses of its tables
// (owned by the implementation that filled the record).
#pragma once

#include <cstdint>
#include <ostream>

struct OrvContrastAdjustResults {
  std::int32_t lutSize = 0;
  float lowSlope = -1.0f;
  float highSlope = -1.0f;
  float lowerMinSlopeLimit = 0.0f;
  float lowerMaxSlopeLimit = 100.0f;
  float upperMinSlopeLimit = 0.0f;
  float upperMaxSlopeLimit = 100.0f;
  // One byte each, 0 or 1: the native library reads the four as one word.
  bool bWasLowerLimitMinReached = false;
  bool bWasLowerLimitMaxReached = false;
  bool bWasUpperMinLimitReached = false;
  bool bWasUpperMaxLimitReached = false;
  std::int16_t *CAdjLut = nullptr;
  std::int16_t *InToneLut = nullptr;
  std::int16_t *OutToneLut = nullptr;
};

// "OrvContrastAdjustResults:" and one item per line; the tables in rows of
// eight when the dump level is detailed.
std::ostream &operator<<(std::ostream &stream, const OrvContrastAdjustResults &results);
