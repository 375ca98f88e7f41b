// Citras's facade: the colour-negative tone path acquires it per scene
// (under "citras"), hands it the scene's finished tone table and exports
// the "citras" pack, from which the render builder makes the block-average
// tone operation.
#pragma once

#include <cstdint>
#include <string>

#include "OrvCitrasCapabilityImpl.h"
#include "OrvToneCapability.h"

class OrvCitrasCapability : public OrvToneCapability<OrvCitrasCapabilityImpl> {
 public:
  // Installs the files orvane-...citras....dpi of "dataPathItems\citras"
  // under their keys ("citras-default-default").
  static OrvErrorPtr initialize();
  // The scene's facade under `name`, made (and registered) on first use; a
  // facade whose implementation fails is reported and not registered.
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &name, DroskSmartPtr<OrvCitrasCapability> &capability);

  OrvCitrasCapability(OrvScenePtr scene, const std::string &name, const OrvCitrasParams *params);
  ~OrvCitrasCapability() override;

  // Keeps a copy of the table (none: not exportable) and records in
  // isAnalysisComplete whether it succeeded.
  OrvErrorPtr analyze(OrvScenePtr scene, std::int32_t count, const std::int16_t *table);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
};
