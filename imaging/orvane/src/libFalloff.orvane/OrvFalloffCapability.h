// The lens-falloff facade: the colour-negative paths acquire it per scene,
// give it the scene's exposure level, correct analysis images with it and
// export the "falloff" pack.
#pragma once

#include <string>

#include "OrvFalloffCapabilityImpl.h"
#include "OrvToneCapability.h"

class OrvFalloffCapability : public OrvToneCapability<OrvFalloffCapabilityImpl> {
 public:
  // Every file of "dataPathItems\falloff" whose name begins with
  // "falloff" into the cache under its name; the first that does not read
  // or store ends the scan with its error.
  static OrvErrorPtr initialize();
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &name,
                             DroskSmartPtr<OrvFalloffCapability> &capability);

  OrvFalloffCapability(OrvScenePtr scene, const std::string &name, const OrvFalloffParams *params);
  ~OrvFalloffCapability() override;

  // Stores the level; records in isAnalysisComplete whether it succeeded.
  OrvErrorPtr analyze(const OrvSceneContextPtr &context, float exposureLevel);
  OrvErrorPtr applyFalloff(OrvImageData &image);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
  bool runFalloff() const;
  // The "#Begin" line, the settings and an empty line, "  runFalloff = "
  // with 1 or 0 and an empty line, "#End OrvFalloffCapability".
  std::ostream &print(std::ostream &stream) override;
};
