// The lens-falloff correction of one scene: the parameter file chosen by
// the scene's source type and by whether it comes from a single-use
// camera, the scene's exposure level, the correction of an analysis image
// in place and the "falloff" pack.
#pragma once

#include <string>

#include "OrvCapabilityParameterPack.h"
#include "OrvFalloffParams.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvScene.h"
#include "OrvSceneContext.h"
#include "TagStoreAble.h"

class OrvCapability;

class OrvFalloffCapabilityImpl : public OrvObject, public TagStoreAble {
 public:
  using Params = OrvFalloffParams;
  // The print block shows the settings with the analysed level.
  using Results = OrvFalloffParams;

  // A copy of `params`, or the scene's parameter file; the outcome is the
  // status ("FALLOFF dpi not found." when neither file is installed).
  OrvFalloffCapabilityImpl(OrvScenePtr scene, const std::string &name, const OrvFalloffParams *params);
  ~OrvFalloffCapabilityImpl() override;

  // The parameter file's name for a context: "falloff-srcType-SUC-<source
  // type>-<YES|NO>.dpi".
  static std::string sourceTypeWord(const OrvSceneContextPtr &context);
  static std::string singleUseWord(const OrvSceneContextPtr &context);

  OrvErrorPtr analyze(const OrvSceneContextPtr &context, float exposureLevel);
  // The cos^4 correction added to every band; the image is left alone
  // unless the correction runs.
  OrvErrorPtr applyFalloff(OrvImageData &image) const;
  // A pack "falloff" with the operand, or none when the correction does not
  // run.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) const;
  OrvErrorPtr getParams(OrvFalloffParams &out) const;
  OrvErrorPtr getResults(OrvFalloffParams &out) const { return getParams(out); }
  bool runFalloff() const { return orvRunFalloff(params); }

  // The tagged form (group 1204): the version, the facade's three flags
  // and the six settings; reading takes the tags in any order and stops
  // with -1 at any other tag.
  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override;
  std::int32_t extractTags(TagPacker &packer) override;

  OrvFalloffParams params;
  // The facade whose isAnalysisEnabled, isExportEnabled and
  // isAnalysisComplete travel as tags 2 to 4; the facade sets it. Without
  // one a fresh facade's flags (1, 1, 0) are written and read ones dropped.
  OrvCapability *tagHeader = nullptr;

 private:
  OrvErrorPtr construct(const OrvScenePtr &scene);
};
