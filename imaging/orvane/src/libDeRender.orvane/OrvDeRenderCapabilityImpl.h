// The de-render capability's implementation: the profile it carries, its
// check before the analysis, and the transform applied to an analysis
// image.
#pragma once

#include "OrvDeRenderDpi.h"
#include "OrvDeRenderOperand.h"
#include "OrvImageData.h"
#include "OrvRenderCapabilityImpl.h"

class OrvDeRenderCapabilityImpl : public OrvRenderCapabilityImpl<OrvDeRenderNames, OrvDeRenderDpi, OrvDeRenderOperand> {
 public:
  using OrvRenderCapabilityImpl::OrvRenderCapabilityImpl;

  // Only checks that a profile is named; no pixel is touched.
  OrvErrorPtr analyze(const OrvScenePtr &scene);
  // De-renders the source into the destination through the process-wide
  // transform. An image that is not planar travels through a planar working
  // copy, and a destination that is not planar receives the result back in
  // its own layout; the working copies go when the call returns.
  OrvErrorPtr apply(const OrvImageData &source, OrvImageData &destination);
};
