// Citras for one scene: keeps a copy of the tone table that the tone path
// hands over, with the settings of the block-average tone operation, and
// exports both as the operand of the pack "citras".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvCapability.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvCitrasParams.h"
#include "OrvCitrasResults.h"
#include "OrvObject.h"
#include "OrvScene.h"
#include "OrvTaggedImplementation.h"

class OrvCitrasCapabilityImpl : public OrvObject, public OrvTaggedImplementation {
 public:
  using Params = OrvCitrasParams;
  using Results = OrvCitrasResults;

  // With `params`: a copy of it, checked. Without: the scene must belong to
  // an order; the cache's "citras-default-default" file, or the defaults
  // when it holds none, checked. The name is not used. The status says
  // what failed.
  OrvCitrasCapabilityImpl(const OrvScenePtr &scene, const std::string &name, const OrvCitrasParams *params);
  ~OrvCitrasCapabilityImpl() override;

  // The record's first broken rule as code 105 in the caller's name.
  OrvErrorPtr checkParameters(const char *function, std::int32_t line) const;
  // A table of `count` entries (zeros).
  OrvErrorPtr allocateMemory(std::int32_t count);
  // Drops the table held; with a table, checks the record and keeps a copy
  // of its `count` entries. Without one the capability is not exportable.
  OrvErrorPtr analyze(const OrvScenePtr &scene, std::int32_t count, const std::int16_t *table);
  // A new pack "citras" holding the operand; needs a table.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) const;
  OrvErrorPtr getParams(OrvCitrasParams &out) const;
  // The table is lent.
  OrvErrorPtr getResults(OrvCitrasResults &out) const;

  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override;
  // Clears the record, the count and the table first; -1 on an unknown tag.
  std::int32_t extractTags(TagPacker &packer) override;

  OrvCitrasParams params;
  std::int32_t lutSize = 0;
  std::vector<std::int16_t> toneLut;
};
