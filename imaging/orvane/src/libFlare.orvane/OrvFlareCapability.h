// The flare facade: the colour-negative paths acquire it per scene (under
// "flare"), analyse the scene's neutral planes with it, apply its table to
// the analysis images and export the "flare" pack.
#pragma once

#include <cstdint>
#include <string>

#include "OrvFlareCapabilityImpl.h"
#include "OrvToneCapability.h"

class OrvFlareCapability : public OrvToneCapability<OrvFlareCapabilityImpl> {
 public:
  // Installs the files of "dataPathItems\flare" with "flare.map".
  static OrvErrorPtr initialize();
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &name,
                             DroskSmartPtr<OrvFlareCapability> &capability);

  OrvFlareCapability(OrvScenePtr scene, const std::string &name, const FlareParameters *params);
  ~OrvFlareCapability() override;

  // Records in isAnalysisComplete whether it succeeded.
  OrvErrorPtr analyze(OrvScenePtr scene, const OrvImageData *averagePlane, const OrvImageData *sampledPlane,
                      std::int32_t blackCodeValue, std::int32_t balanceCodeValue);
  OrvErrorPtr apply(OrvImageData &image);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
  // Copies of the records; anything thrown while copying is 1 "Caught
  // exception.".
  OrvErrorPtr getParams(FlareParameters &params) const;
  OrvErrorPtr getResults(FlareResults &results) const;
  // "#Begin OrvFlareCapabilityVersion = 04.01", the parameter and result
  // blocks, "#End OrvFlareCapability".
  std::ostream &print(std::ostream &stream) override;
};
