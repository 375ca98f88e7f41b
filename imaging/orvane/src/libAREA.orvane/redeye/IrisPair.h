#pragma once

#include <cstdint>

#include "Circle.h"
#include "IrisStats.h"

class RE_Parameters;

// The iris analysis of an eye pair: per eye the fitted circles and colours,
// and the trim class that limits the correction to the pupil or the iris.
class IrisPair {
 public:
  // Trim classes.
  static constexpr std::int32_t kNoLimit = 0;
  static constexpr std::int32_t kSkipEye = 2;
  static constexpr std::int32_t kLimitToIris = 10;
  static constexpr std::int32_t kLimitToPupil = 11;

  IrisPair() = default;
  IrisPair(const IrisPair &other) = default;
  IrisPair &operator=(const IrisPair &other) = default;
  virtual ~IrisPair() = default;

  void Clear_Trim_Classes() { trimClass1 = trimClass2 = kNoLimit; }
  void Classify(const RE_Parameters &parameters);
  void Set_Eye_Stats(const IrisStats &stats);

  IrisStats &Current_Eye() { return currentEye == 0 ? eye1 : eye2; }
  const IrisStats &Current_Eye() const { return currentEye == 0 ? eye1 : eye2; }
  std::int32_t Current_Trim_Class() const { return currentEye == 0 ? trimClass1 : trimClass2; }
  Circle Current_Iris() const { return Current_Eye().iris; }
  Circle Current_Pupil() const { return Current_Eye().pupil; }

  IrisStats eye1, eye2;
  std::int32_t trimClass1 = kNoLimit, trimClass2 = kNoLimit;
  double tolerance = 0.01;
  double eyeDistance = 0.0;
  std::uint32_t currentEye = 0;
  double pairHigh = 0.6, pairLow = 0.35, singleHigh = 0.89, singleLow = 0.78;
  double colorDistance = -1.0, colorProb = -1.0, scoreProb = -1.0, ratioProb = -1.0, pairProb = -1.0;
  double centerDistance = -1.0;
};
