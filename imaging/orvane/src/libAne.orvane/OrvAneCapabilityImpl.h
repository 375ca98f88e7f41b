// The per-scene half of noise estimation: picks the scene's largest image,
// samples it with the estimator's filter and leaves the sample and residual
// images in the scene's portfolio ("AneSampledImage", "AneResidualImage")
// for the order's analysis. Used by one thread at a time.
#pragma once

#include <ostream>

#include "OrvAneDpi.h"
#include "OrvObject.h"
#include "OrvScene.h"
#include "OrvSceneImpl.h"

class OrvAneCapabilityImpl : public OrvObject {
 public:
  // The DPI that "ane.map" selects for the scene; a failure is the status.
  explicit OrvAneCapabilityImpl(const OrvScenePtr &scene);
  ~OrvAneCapabilityImpl() override;

  // Installs <install>\dataPathItems\ane\ with "ane.map" and marks the
  // module initialised.
  static OrvErrorPtr initialize();

  // No image at least minMajorDim on its larger side: nothing stored, no
  // error. Both portfolio images are replaced on a second call.
  OrvErrorPtr collectData(const OrvSceneImpl::ImageList &images, OrvSceneImpl::Portfolio &portfolio);
  // The key selector (under the ane lock), then the DPI.
  std::ostream &print(std::ostream &stream);

  OrvAneDpi dpi;
};
