// The contrast adjustment's facade: the paths acquire it per scene (under
// "contrast"), analyse the scene's tone table with it, read its records and
// export the "contrast" pack; the tone-strategy triage also runs the slope
// constraint alone.
#pragma once

#include <cstdint>
#include <string>

#include "OrvContrastAdjustCapabilityImpl.h"
#include "OrvToneCapability.h"

class OrvContrastAdjustCapability : public OrvToneCapability<OrvContrastAdjustCapabilityImpl> {
 public:
  // Installs the files of "dataPathItems\contrast" with "contrast.map".
  static OrvErrorPtr initialize();
  // The scene's facade under `name`, made (and registered) on first use; a
  // facade whose implementation fails is reported and not registered.
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &name,
                             DroskSmartPtr<OrvContrastAdjustCapability> &capability);
  static OrvErrorPtr selectParams(const OrvSceneContextPtr &context, OrvContrastAdjustParams &params);

  OrvContrastAdjustCapability(OrvScenePtr scene, const std::string &name, const OrvContrastAdjustParams *params);
  ~OrvContrastAdjustCapability() override;

  // Clears isAnalysisComplete first.
  OrvErrorPtr setParams(const OrvContrastAdjustParams &params);
  // Both forms keep intermediate tables in diagnostics mode and record in
  // isAnalysisComplete whether they succeeded.
  OrvErrorPtr analyze(OrvScenePtr scene, const OrvContrastAdjustParams &params, std::int32_t userContrast,
                      std::int32_t aggressiveness, const std::int16_t *inLut);
  OrvErrorPtr analyze(OrvScenePtr scene, std::int32_t userContrast, std::int32_t aggressiveness,
                      const std::int16_t *inLut);
  OrvErrorPtr constrainSlope(std::int32_t userContrast, std::int32_t aggressiveness, const std::int16_t *inLut,
                             std::int16_t *outLut);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
  // Undoes the user's slope steps.
  OrvErrorPtr resetAdjustments() override;
};
