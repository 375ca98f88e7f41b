// Sharpen adjustment for one scene: a value looked up, by the scene's
// source type, in the tables of the parameter set chosen for that source
// type. A colour negative's level picks the row, its film speed the column
// and its weighted scene measures the table; colour positives and
// digital-camera scenes use fixed columns of the normal table; other
// sources get -4.44.
#pragma once

#include <cstdint>
#include <ostream>

#include "OrvObject.h"
#include "OrvScene.h"
#include "OrvSharpenAdjustParams.h"
#include "OrvSharpenAdjustResults.h"

class OrvSharpenAdjustCapabilityImpl : public OrvObject {
 public:
  // The value of a scene that gets no adjustment.
  static constexpr float kNoAdjustment = -4.44f;

  // With `params`: a copy of them. Without: the scene's order, context and
  // source type must be there and the cache must exist; then the cached set
  // of the source type's key, else "sharpenAdjust-default", else the
  // defaults.
  OrvSharpenAdjustCapabilityImpl(const OrvScenePtr &scene, const OrvSharpenAdjustParams *params);
  ~OrvSharpenAdjustCapabilityImpl() override;

  // Leaves the scene's adjustment in `sharpenAdjust` (and -4.44 with 1
  // "Invalid sharpen adjust table position." for a level that is not a
  // number).
  OrvErrorPtr analyze(const OrvScenePtr &scene, float level, std::int32_t iso, float contrastValue,
                      float noiseValue, float sharpeningValue, float fleshValue);
  OrvErrorPtr getResults(OrvSharpenAdjustResults &results) const;

  // The set, then the results.
  std::ostream &print(std::ostream &stream) const;

  // The cache key tried first for a source type.
  static const char *keyOf(std::int32_t sourceType);

  OrvSharpenAdjustParams params;
  float sharpenAdjust = 0;
};
