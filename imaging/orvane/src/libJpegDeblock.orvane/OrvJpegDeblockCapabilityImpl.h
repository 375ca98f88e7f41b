// JPEG deblocking for one scene: a scene of source type 8 (a JPEG picture)
// is deblocked when its compression level lies above the threshold for the
// size of its largest image; the decision goes out with the filter's
// thresholds as the operand "jpegDeblock".
#pragma once

#include <ostream>

#include "OrvCapabilityParameterPack.h"
#include "OrvJpegDeblockParams.h"
#include "OrvJpegDeblockResults.h"
#include "OrvObject.h"
#include "OrvScene.h"
#include "OrvSceneImpl.h"

class OrvJpegDeblockCapabilityImpl : public OrvObject {
 public:
  // With `params`: a copy of them. Without: the scene's order, context and
  // source type must be there and the cache must exist; then the cached
  // file "jpegDeblock-jpegDeblock" for a JPEG scene, "JpegDeblock-default"
  // for any other, then "jpegDeblock-default", then the defaults.
  OrvJpegDeblockCapabilityImpl(const OrvScenePtr &scene, const OrvJpegDeblockParams *params);
  ~OrvJpegDeblockCapabilityImpl() override;

  // Keeps the width and height of the image whose larger side is the
  // largest of the list (the first of equals); an empty list keeps both.
  OrvErrorPtr collectData(const OrvSceneImpl::ImageList &images);
  // The decision for the scene; results change only when it succeeds.
  OrvErrorPtr analyze(const OrvScenePtr &scene);
  // A new pack "JpegDeblock" holding the operand.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) const;
  // The record, then the results.
  std::ostream &print(std::ostream &stream) const;

  OrvJpegDeblockParams params;
  OrvJpegDeblockResults results;
};
