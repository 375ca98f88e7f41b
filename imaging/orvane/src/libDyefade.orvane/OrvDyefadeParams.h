// The dye-fade parameter set, read from the dye-fade parameter file: a plain
// record copied by value.
#pragma once

#include <cstdint>
#include <ostream>

struct OrvDyefadeParams {
  OrvDyefadeParams();

  static constexpr std::size_t kDirSize = 4096;

  char intermediateImageDir[kDirSize];
  std::int32_t writeIntermediateImages = 0;
  std::int32_t inputHeight = 0;
  std::int32_t inputWidth = 0;
  float saturationThreshold = 0.8f;
  float minimumCheck = 0.1f;
  float citrasOption = 1.0f;
  float citrasScalar = 0.65f;
  float scaleBlackOffset = 0.95f;
  float scaleWhiteGain = 0.9f;
  float scaleGammaCorrection = 0.5f;
  float aimPopulationMean = 0.4f;
  float upperClipMatrixCoeff = 0.4f;
  float whiteCalibrationScalar = 1.15f;
  float dmin = 0.042f;
  float userGammaScale = 1.0f;
  float userBrightnessScale = 0.85f;
  float userXValueAdjustment = 0.5f;
};

// "OrvDyefadeParams:" and one indented line a value.
std::ostream &operator<<(std::ostream &stream, const OrvDyefadeParams &params);
