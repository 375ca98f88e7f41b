// A scene's exposure level: the table chosen for the scene's source type
// when it is built, looked up at each analysis by the image's neutral
// average and by the metric of the scene. Stored as a tag group 1204, the
// form the engine's other capability implementations have: tag 1 the
// version "01.01", tags 2 to 4 the facade's flags, 101 the neutral average,
// 102 the table (26 floats), 103 the exposure level.
#pragma once

#include <cstdint>

#include "OrvCalcExposureDPI.h"
#include "OrvCapabilityTagStore.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvScene.h"

class OrvCalcExposureCapabilityImpl : public OrvObject, public OrvCapabilityTagStore {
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

  // Fields in any order; an unknown tag, or a table of another size, ends
  // the reading with -1.
  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override;
  std::int32_t extractTags(TagPacker &packer) override;

  static constexpr std::int32_t kGroupTag = 1204;

  // The table's column for a neutral average.
  static int binOf(std::int32_t neutral);
  // The cache key of a source type's table.
  static const char *keyOf(std::int32_t sourceType);

  std::int32_t neutralAvg = 0;
  float table[OrvCalcExposureDPI::kValues] = {};
  float exposureLevel = 0;
};
