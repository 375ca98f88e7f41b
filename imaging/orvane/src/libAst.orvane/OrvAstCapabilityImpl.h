// Ast for one scene: from the scene's final tone table, a colour gain per
// neutral level that follows the table's local slope (damped below the
// nominal slope, rising with saturation above it), exported with the tone
// table as the operand "ast".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvAstParams.h"
#include "OrvAstResults.h"
#include "OrvCapability.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvObject.h"
#include "OrvScene.h"
#include "OrvTaggedImplementation.h"

class OrvAstCapabilityImpl : public OrvObject, public OrvTaggedImplementation {
 public:
  using Params = OrvAstParams;
  using Results = OrvAstResults;

  // With `params`: a copy of them. Without: the scene must belong to an
  // order; the cache's "ast-default-default" file, or the defaults. Either
  // way a broken rule is the status (105, "Bad field(#<n>) in OrvAstParams
  // structure!"). The name is not used.
  OrvAstCapabilityImpl(const OrvScenePtr &scene, const std::string &name, const OrvAstParams *params);
  ~OrvAstCapabilityImpl() override;

  // The three tables of `count` entries; on failure none and nBins 0.
  OrvErrorPtr allocateMemory(std::int32_t count);
  // Drops the tables held; with a tone table of at least maxValue + 1
  // entries, measures its slopes and makes the gains. The slope table stays
  // only when the facade is in diagnostics mode.
  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvCapability *facade, const std::int16_t *toneLut);
  // A new pack "ast" holding the operand; needs an analysis.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) const;
  OrvErrorPtr getParams(OrvAstParams &out) const;
  // The tables are lent.
  OrvErrorPtr getResults(OrvAstResults &out) const;

  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override;
  // Clears the record and the tables first; -1 on an unknown tag.
  std::int32_t extractTags(TagPacker &packer) override;

  OrvAstParams params;
  std::int32_t nBins = 0;
  std::vector<std::int16_t> toneLut;
  std::vector<std::int32_t> slopeLut;
  std::vector<float> colorLut;

 private:
  void freeMemory();
};
