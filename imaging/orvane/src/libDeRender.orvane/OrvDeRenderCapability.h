// The de-render capability: carries a profile file name from the parameter
// files of "dataPathItems\deRender" into the scene's "deRender" pack, and
// applies the process-wide de-render transform to an analysis image.
#pragma once

#include "OrvDeRenderCapabilityImpl.h"
#include "OrvRenderCapability.h"

class OrvDeRenderCapability
    : public OrvRenderCapability<OrvDeRenderNames, OrvDeRenderCapability, OrvDeRenderCapabilityImpl, OrvDeRenderDpi> {
 public:
  using OrvRenderCapability::OrvRenderCapability;

  // The analysed flag follows the result.
  OrvErrorPtr analyze(const OrvScenePtr &scene);
  OrvErrorPtr apply(const OrvImageData &source, OrvImageData &destination);
};
