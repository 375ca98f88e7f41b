// Ast's facade: the colour-negative paths acquire it per scene (under
// "ast"), analyse the scene's contrast-adjusted tone table with it and
// export the "ast" pack of the tone table and its colour gains.
#pragma once

#include <cstdint>
#include <string>

#include "OrvAstCapabilityImpl.h"
#include "OrvToneCapability.h"

class OrvAstCapability : public OrvToneCapability<OrvAstCapabilityImpl> {
 public:
  // Installs the files orvane-...ast....dpi of "dataPathItems\ast" under
  // their keys ("ast-default-default").
  static OrvErrorPtr initialize();
  // The scene's facade under `name`, made (and registered) on first use; a
  // facade whose implementation fails is reported and not registered.
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &name, DroskSmartPtr<OrvAstCapability> &capability);

  OrvAstCapability(OrvScenePtr scene, const std::string &name, const OrvAstParams *params);
  ~OrvAstCapability() override;

  // The tone table must hold maxValue + 1 entries; none leaves the
  // capability without an analysis. Records in isAnalysisComplete whether
  // it succeeded.
  OrvErrorPtr analyze(OrvScenePtr scene, const std::int16_t *toneLut);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
};
