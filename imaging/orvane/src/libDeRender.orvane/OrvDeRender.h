// The process-wide de-render transform: takes a three-band 16-bit analysis
// image out of its rendering through the profile of the first de-render
// parameter file read.
#pragma once

#include "OrvImageData.h"
#include "OrvRenderTransform.h"

class OrvDeRender : public OrvRenderTransform<OrvDeRender> {
 public:
  static constexpr const char *kClassName = "OrvDeRender";

  // Evaluates the transform from the source into the destination, both
  // planar 16-bit images of the same size with at most 10 bands each. 105
  // for images that are not so, 401 without a valid transform or when the
  // library fails (its text).
  OrvErrorPtr deRender(const OrvImageData &source, OrvImageData &destination);
};
