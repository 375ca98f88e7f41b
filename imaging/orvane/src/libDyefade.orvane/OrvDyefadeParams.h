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
  float SaturationThreshold = 0.8f;
  float MinCheck = 0.1f;
  float CitrasOption = 1.0f;
  float CitrasScalar = 0.65f;
  float ScaleBlackOffset = 0.95f;
  float ScaleWhiteGain = 0.9f;
  float ScaleGammaCorrection = 0.5f;
  float AimPopulationMean = 0.4f;
  float UpperClipXvalue = 0.4f;
  float WhiteCalibrationScalar = 1.15f;
  float Dmin = 0.042f;
  float GammaScale = 1.0f;
  float BrightnessScale = 0.85f;
  float XIncrementalValue = 0.5f;
};

// "OrvDyefadeParams:" and one indented line a value.
std::ostream &operator<<(std::ostream &stream, const OrvDyefadeParams &params);
