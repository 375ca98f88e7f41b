// The lighting adjustment of a digital-camera frame: from the neutral
// values of its analysis image, a contrast between two percentiles and the
// peak of the frame's centre give a backlit and a frontlit bias, added to
// the colour shifts by the frame's lighting type.
#pragma once

#include <cstdint>

#include "OrvCapabilityParameterPack.h"
#include "OrvImageData.h"
#include "OrvLightingAdjustParams.h"
#include "OrvLightingAdjustResults.h"
#include "OrvScene.h"

class OrvLightingAdjustCapabilityImpl : public OrvObject {
 public:
  // The scene's parameter file, chosen by the mapping.
  explicit OrvLightingAdjustCapabilityImpl(const OrvScenePtr &scene);

  // Lighting type 0 normal, 1 backlit, 2 frontlit. Every analysis starts
  // its statistics afresh. Images narrower or lower than 4 samples, a
  // histogram scale below 1 and a histogram size below 1 or above the bins
  // of the first analysis are refused (105).
  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvImageData &image, std::int16_t lightingType);
  // A pack "lighting" with a 3 x 4096 table "lighting": each band's output
  // shift added to the entry's index, 4095 at most.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);

  // Fills the statistics from a one-band neutral image.
  OrvErrorPtr computeStatistics(const OrvImageData &neutral);

  OrvLightingAdjustParams params;
  OrvLightingAdjustResults results;

 private:
  OrvErrorPtr selectParams(const OrvScenePtr &scene, const char *function);
};
