// The sharpening recommendation of one scene: a number that rises with the
// focal length, the JPEG quality, the shadow delta and the balance, and
// falls with the speed, the down-sampling and for small images. Each
// analysis selects the scene's parameter file anew; capture values absent
// from the scene keep what the previous analysis found.
#pragma once

#include <cstdint>
#include <string>

#include "OrvCapabilityParameterPack.h"
#include "OrvObject.h"
#include "OrvScene.h"
#include "OrvSharpenRecommendParams.h"
#include "OrvSharpenRecommendResults.h"

class OrvSharpenRecommendCapabilityImpl : public OrvObject {
 public:
  // Installs the parameter files of `folder` and its "sharpenRecommend.map".
  static OrvErrorPtr initialize(const std::string &folder);

  // Reads nothing from the scene yet.
  explicit OrvSharpenRecommendCapabilityImpl(const OrvScenePtr &scene);
  ~OrvSharpenRecommendCapabilityImpl() override;

  // A failure leaves the recommendation as it was (the inputs read before
  // it stay updated).
  OrvErrorPtr analyze(const OrvScenePtr &scene, double resampleFactor, std::int32_t shadowDelta, double balance);
  // The recommendation is read through getResults: the pack is empty.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);
  OrvErrorPtr getParams(OrvSharpenRecommendParams &out) const;
  OrvErrorPtr getResults(OrvSharpenRecommendResults &out) const;

  OrvSharpenRecommendParams params;
  double sharpeningRecommendation = 0.0;
  float iso = 100.0f;
  std::uint32_t imageWidth = 0;
  std::uint32_t imageHeight = 0;
  float focalLength = 8.798f;
  std::uint8_t luminanceQTable[64] = {};
  double longSide = 1500.0;
  double qFactor = 80.2;

 private:
  // The scene's image size from its context into imageWidth, imageHeight
  // and longSide; the actual size when it has both, else the container's.
  OrvErrorPtr readImageSize(const OrvSceneContextPtr &context);
};
