// What one flesh analysis found: the weighted flesh level, how much of the
// frame is flesh, the correction and the equal red, green and blue shift.
// The native library reads the first 56 bytes back from the emulated heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "IemTPlane.h"

struct FleshResults {
  // "FleshResults:" and one line a value, the shifts each followed by a
  // blank.
  std::ostream &print(std::ostream &stream) const;

  double weightedAverage = 0.0;
  double sumOfWeights = 0.0;
  double percentFlesh = 0.0;
  double fleshAdj = 0.0;
  double maxProb = 0.0;
  double threshold = 0.0;
  std::int16_t fleshShift[3] = {0, 0, 0};
  std::int16_t spare = 0;
  // The accepted-flesh map when it was asked for; owned by the model that
  // holds these results.
  IemTPlane<unsigned char> *beliefMap = nullptr;
};

#if defined(__i386__)
static_assert(sizeof(FleshResults) == 64, "the results record is 64 bytes");
static_assert(offsetof(FleshResults, threshold) == 40 && offsetof(FleshResults, fleshShift) == 48 &&
                  offsetof(FleshResults, beliefMap) == 56,
              "the native library's offsets");
#endif
