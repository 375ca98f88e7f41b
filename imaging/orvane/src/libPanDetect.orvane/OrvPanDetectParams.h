// The pan detection's tuning, also the byte image of its parameter file
// (32 bytes, little-endian), and its results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

struct OrvPanDetectParams {
  std::int16_t fpoThreshold = -550;
  std::int16_t dminThreshold = 100;
  float densityPercentile = 98.0f;
  float topRowPercent = 0.45f;
  float bottomRowPercent = 0.55f;
  std::int16_t modThreshold = 150;
  std::int16_t unused = 0;
  float minModPercentile = 0.0f;
  float modPercentile = 42.0f;
  float densToModSlope = -1.15f;

  // "OrvPanDetectParams:" and one line a value.
  std::ostream &print(std::ostream &stream) const;
};

static_assert(sizeof(OrvPanDetectParams) == 32, "the parameter file's byte image");
static_assert(offsetof(OrvPanDetectParams, minModPercentile) == 20, "minModPercentile at 20");

struct OrvPanDetectResults {
  std::int32_t nRows = -1;
  std::int32_t nColumns = -1;
  float densityPercent = -1.0f;
  std::int32_t iTopInterior = -1;
  std::int32_t iBottomInterior = -1;
  float modPercent = -1.0f;
  std::uint8_t bUsedDmin = 0;
  std::uint8_t bIsPanoramic = 0;
  std::int16_t aDmin[3] = {0, 0, 0};

  // "OrvPanDetectResults:" and one line a value.
  std::ostream &print(std::ostream &stream) const;
};

static_assert(sizeof(OrvPanDetectResults) == 32, "the results record");
