// The settings of the pyramid noise reduction as its graph operation hands
// them to a kernel, with the defaults a new operation has.
#pragma once

#include <cstdint>
#include <string>

#include "DroskSmartPtr.h"
#include "Tsc1DLut.h"
#include "checkPnrParameters.h"

struct ImaPnrSettings {
  // Modes 0 and 2: the noise table's factor, applied once per kernel.
  float scaleFactor = 1.0f;
  // Side of the square filter window, odd.
  std::int32_t windowSize = 5;
  std::int32_t pyrLevels = 4;
  // Level k is filtered with the table divided by NFactor to the power k.
  float NFactor = 1.75f;
  // 1 or more: the full-resolution level is not filtered.
  std::int32_t skipLevels = 0;
  // 0 RGB, 1 LCC, 2 RGB SCRUB.
  std::int32_t mode = 0;
  // Mode 1: factors on the luminance and chrominance sigmas; nodes per
  // axis of the 3-D sigma tables.
  float LumFac = 1.0f;
  float ChrFac = 1.0f;
  std::int32_t nodes3D = 17;
  // Mode 2: weight of the residual added back, the scrub transform's
  // profile and the table applied after it.
  float scrubbingScaleFactor = 1.0f;
  std::string profileString;
  ConstDroskSmartPtr<Tsc1DLut> fugcLut;

  std::string check() const {
    return checkPnrParameters(scaleFactor, windowSize, pyrLevels, NFactor, skipLevels, mode, LumFac, ChrFac, nodes3D,
                              scrubbingScaleFactor);
  }
};
