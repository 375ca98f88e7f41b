// Dei's facade: the paths acquire it per scene (under "dei"), read its
// parameters, store the metrics they gathered and the Dei value they
// formed, and read that value back. It exports nothing.
#pragma once

#include <string>

#include "OrvDeiCapabilityImpl.h"
#include "OrvToneCapability.h"

class OrvDeiCapability : public OrvToneCapability<OrvDeiCapabilityImpl> {
 public:
  // Installs "dataPathItems\dei\dei-custom.dpi", or "dei-default.dpi" when
  // the custom file cannot be read, under the file's own key.
  static OrvErrorPtr initialize();
  // The scene's facade under `name`, made (and registered) on first use;
  // an error of the registration comes back wrapped.
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &name, DroskSmartPtr<OrvDeiCapability> &capability);

  OrvDeiCapability(OrvScenePtr scene, const std::string &name, const OrvDeiParams *params);
  ~OrvDeiCapability() override;

  OrvErrorPtr setMetricData(const OrvDeiMetricData &metrics);
  OrvErrorPtr setResults(const OrvDeiResults &results);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
};
