// The debug-text table of one scene, chosen by its source type, and the
// debug code the processing paths hand back.
#pragma once

#include <cstdint>

#include "OrvDttParams.h"
#include "OrvObject.h"
#include "OrvScene.h"

class OrvDttCapabilityImpl : public OrvObject {
 public:
  // The file of the scene's source type from the cache; source types
  // without a file get an empty, unsupported table.
  explicit OrvDttCapabilityImpl(const OrvScenePtr &scene);
  ~OrvDttCapabilityImpl() override;

  // 105 "bitNumber is an invalid value." for an entry whose bit is outside
  // 0 to 14 or the top bit of a hexadecimal digit.
  static OrvErrorPtr checkParameters(const OrvDttParams &params);
  // The file of a source type; null for one without a table.
  static const char *fileOf(std::int32_t sourceType);

  OrvDttParams params;
  OrvDttResults results;
};
