// The working part of the Pfd capability: the pedestal filter's settings
// and a copy of the tone table that the colour-negative path's tone
// analysis hands it, which `export` packs into the "Pfd" operand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvCapabilityParameterPack.h"
#include "OrvObject.h"
#include "OrvPfdResults.h"
#include "OrvScene.h"
#include "PfdParams.h"

class OrvPfdCapabilityImpl : public OrvObject {
 public:
  // With a record, that record; without, the one the cache holds under
  // "pfd-default.dpi", or the defaults when it holds none. The scene and
  // the name play no part.
  OrvPfdCapabilityImpl(const OrvScenePtr &scene, const std::string &name, const PfdParams *record);
  ~OrvPfdCapabilityImpl() override;

  // Drops the table held so far, then copies `count` entries of the given
  // table (none given: no table is held afterwards).
  OrvErrorPtr analyze(const OrvScenePtr &scene, std::int32_t count, const std::int16_t *table);
  // A new pack "Pfd" with one operand of the table and the settings; 1
  // "Pfd analysis has not been performed." without a table.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);
  OrvErrorPtr allocateMemory(std::int32_t count);
  // Lets the tone table go and sets its size to 0, whether there was one
  // or not.
  void freeMemory() noexcept;
  // The settings need no check of their own here: the engine's caller
  // validates a copy against each image.
  OrvErrorPtr checkParameters();
  OrvErrorPtr getParams(PfdParams &record) const;
  OrvErrorPtr getResults(OrvPfdResults &results) const;

  PfdParams params;
  std::int32_t lutSize = 0;
  // Empty when no table is held.
  std::vector<std::int16_t> paToneLut;
};
