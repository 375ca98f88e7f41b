// A capability that belongs to one scene: it may take data from the scene's
// images and portfolio before the analysis, and it hands its operands to
// the render as a parameter pack named after it.
#pragma once

#include "OrvCapability.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvSceneImpl.h"

class OrvSceneCapability : public OrvCapability {
 public:
  OrvSceneCapability();
  ~OrvSceneCapability() override;

  // Nothing to collect in the base.
  virtual OrvErrorPtr collectData(OrvSceneImpl::ImageList &images, OrvSceneImpl::Portfolio &portfolio);
  // `export` is a reserved word in C++: a new pack under the capability's
  // export name, handed out through `pack`.
  virtual OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) = 0;
};

using OrvSceneCapabilityPtr = DroskSmartPtr<OrvSceneCapability>;
