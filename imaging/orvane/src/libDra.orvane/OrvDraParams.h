// The settings of the dynamic-range adjustment: fixed points, paper range,
// the search of a frame's effective range and six tone-transfer curves (a
// shadow and a highlight curve per lighting). A plain record of 7288 bytes
// that the native library also builds in guest memory, so every byte has
// its place; the unused bytes are members too, so a copy carries them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "OrvDraTtcCurve.h"

class OrvDraParams {
 public:
  // Writes the defaults of the scalar fields and, in each curve, the count
  // and the first three points of the identity; every other byte keeps what
  // it held (the native library runs this on its own zeroed block).
  OrvDraParams();

  // The defaults over a zeroed record.
  static OrvDraParams cleared();

  // 0 when valid; else -1 with the number of the first failing check.
  static std::int32_t validate(const OrvDraParams &record, std::int32_t &parameter);
  static std::ostream &print(std::ostream &stream, const OrvDraParams &record);

  std::int16_t maxValue;
  std::int16_t lowFixedPoint;
  std::int16_t highFixedPoint;
  std::int16_t paperMin;
  std::int16_t paperMax;
  std::uint8_t unused10[2];
  float minSlope;
  float maxSlope;
  std::int32_t binFactor;
  bool bDoAverage;
  std::uint8_t unused25[3];
  float lumWeighting;
  float edgeWeighting;
  bool bIsBacklit;
  bool bIsFlash;
  std::uint8_t unused38[2];
  float flashFraction;
  float backlitFraction;
  float startingMinCumPoint;
  float cumPctBelowMin;
  float startingMaxCumPoint;
  float cumPctAboveMax;
  OrvDraTtcCurve lowNormalTTC;
  OrvDraTtcCurve highNormalTTC;
  OrvDraTtcCurve lowBacklitTTC;
  OrvDraTtcCurve highBacklitTTC;
  OrvDraTtcCurve lowFrontlitTTC;
  OrvDraTtcCurve highFrontlitTTC;
};

static_assert(sizeof(OrvDraParams) == 7288, "the record is 7288 bytes");
static_assert(offsetof(OrvDraParams, minSlope) == 12 && offsetof(OrvDraParams, binFactor) == 20 &&
                  offsetof(OrvDraParams, bDoAverage) == 24 && offsetof(OrvDraParams, lumWeighting) == 28 &&
                  offsetof(OrvDraParams, bIsBacklit) == 36 && offsetof(OrvDraParams, flashFraction) == 40 &&
                  offsetof(OrvDraParams, cumPctAboveMax) == 60,
              "the scalar fields lie where the native library writes them");
static_assert(offsetof(OrvDraParams, lowNormalTTC) == 64 && offsetof(OrvDraParams, highNormalTTC) == 1268 &&
                  offsetof(OrvDraParams, lowBacklitTTC) == 2472 && offsetof(OrvDraParams, highBacklitTTC) == 3676 &&
                  offsetof(OrvDraParams, lowFrontlitTTC) == 4880 && offsetof(OrvDraParams, highFrontlitTTC) == 6084,
              "the curves follow the scalar fields");
