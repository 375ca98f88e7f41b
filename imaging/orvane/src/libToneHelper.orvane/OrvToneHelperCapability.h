// The tone helper's facade: the paths acquire it per scene (under
// "toneHelper"), analyse a frame (or two histograms made elsewhere) with
// the scene's tone table, read the decisions and the scene's tone
// contribution to the Dei value. It exports nothing.
#pragma once

#include <cstdint>
#include <string>

#include "OrvToneCapability.h"
#include "OrvToneHelperCapabilityImpl.h"

class OrvToneHelperCapability : public OrvToneCapability<OrvToneHelperCapabilityImpl> {
 public:
  // Installs the files of "dataPathItems\tonehelper" with "tonehelper.map".
  static OrvErrorPtr initialize();
  // The scene's facade under `name`, made (and registered) on first use; a
  // facade whose implementation fails is reported and not registered.
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &name,
                             DroskSmartPtr<OrvToneHelperCapability> &capability);

  OrvToneHelperCapability(OrvScenePtr scene, const std::string &name, const OrvToneHelperParams *params);
  ~OrvToneHelperCapability() override;

  // Both forms record in isAnalysisComplete whether they succeeded; the
  // work buffers stay in diagnostics mode. The scene is held for the call.
  OrvErrorPtr analyze(OrvScenePtr scene, const OrvImageData &image, const float *exposureLevel,
                      const std::int16_t *toneLut);
  OrvErrorPtr analyze(OrvScenePtr scene, const std::int32_t *luminanceHist, const std::int32_t *edgeHist,
                      const float *exposureLevel, const std::int16_t *toneLut);
  // The Dei tree's value after a successful analysis, else 0.0.
  OrvErrorPtr getDeiValue(float &value);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
};
