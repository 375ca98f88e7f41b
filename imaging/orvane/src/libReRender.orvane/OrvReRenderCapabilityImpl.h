// The re-render capability's implementation: the profile it carries into
// the scene's "reRender" pack.
#pragma once

#include "OrvReRenderDpi.h"
#include "OrvReRenderOperand.h"
#include "OrvRenderCapabilityImpl.h"

class OrvReRenderCapabilityImpl : public OrvRenderCapabilityImpl<OrvReRenderNames, OrvReRenderDpi, OrvReRenderOperand> {
 public:
  using OrvRenderCapabilityImpl::OrvRenderCapabilityImpl;
};
