// Asea's facade: the colour-negative method group acquires it per scene
// (under "asea"), analyses with it (tables of 4096 entries) and exports the
// "asea" pack of its correction tables and settings. It installs no files:
// the implementation reads the cache's "Asea-default-default".
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvAseaCapabilityImpl.h"
#include "OrvToneCapability.h"

class OrvAseaCapability : public OrvToneCapability<OrvAseaCapabilityImpl> {
 public:
  // The scene's facade under `name`, made (and registered) on first use; a
  // facade whose implementation fails is reported and not registered.
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &name, DroskSmartPtr<OrvAseaCapability> &capability);

  OrvAseaCapability(OrvScenePtr scene, const std::string &name, const OrvAseaParams *params);
  ~OrvAseaCapability() override;

  // Records in isAnalysisComplete whether it succeeded.
  OrvErrorPtr analyze(OrvScenePtr scene, std::int32_t lutSize);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
  // The "#Begin" line, the record dump (or "Error: Unable to getParams."
  // and no more), the results dump (or "Error: Unable to getResults.") and
  // "#End OrvAseaCapability", with no empty lines between them.
  std::ostream &print(std::ostream &stream) override;
};
