#pragma once

#include <cstdint>
#include <istream>
#include <ostream>

#include "Circle.h"

// What the iris-based correction measured for one eye.
class IrisStats {
 public:
  IrisStats();
  IrisStats(const IrisStats &other) = default;
  IrisStats &operator=(const IrisStats &other) = default;
  virtual ~IrisStats() = default;

  std::int32_t score;
  std::int32_t numPixels;
  std::int32_t rPupil, gPupil, bPupil;
  std::int32_t rIris, gIris, bIris;
  double stdOrig;
  double stdEye;
  double eyeProb;
  Circle iris;
  Circle pupil;
};

std::ostream &operator<<(std::ostream &out, const IrisStats &stats);
// Label words are read and ignored. On a bad token the stream fails and the
// record keeps what was read before it.
std::istream &operator>>(std::istream &in, IrisStats &stats);
