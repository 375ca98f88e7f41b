// A scene's exposure level: the table chosen for the scene's source type
// when it is built, looked up at each analysis by the image's neutral
// average and by the metric of the scene.
#pragma once

#include <cstdint>

#include "OrvCalcExposureDPI.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvScene.h"

class OrvCalcExposureCapabilityImpl : public OrvObject {
 public:
  // The neutral average and the table, as the facade hands them out.
  static constexpr std::uint32_t kRecordSize = 4 + OrvCalcExposureDPI::kValues * 4;

  // The table installed for the scene's source type, else
  // "exposure-default", else zeros; a scene without an order, context or
  // source type, or a missing cache, is the status.
  explicit OrvCalcExposureCapabilityImpl(const OrvScenePtr &scene);
  ~OrvCalcExposureCapabilityImpl() override;

  OrvErrorPtr Analyze(const OrvScenePtr &scene, const OrvImageData &image);
  OrvErrorPtr getExposureLevel(float &level);
  OrvErrorPtr getExposureRecord(void *record);

  // The table's column for a neutral average.
  static int binOf(std::int32_t neutral);
  // The cache key of a source type's table.
  static const char *keyOf(std::int32_t sourceType);

  std::int32_t neutralAvg = 0;
  float table[OrvCalcExposureDPI::kValues] = {};
  float exposureLevel = 0;
};
