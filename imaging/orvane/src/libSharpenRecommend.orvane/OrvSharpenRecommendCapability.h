// The sharpening recommendation facade: installs the parameter files of
// dataPathItems\sharpenRecommend, is declared per scene (the digital-camera
// path calls it "sharpenRecommend") and hands out the recommendation and
// the coefficients it was computed with.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvScene.h"
#include "OrvSceneCapability.h"
#include "OrvSharpenRecommendParams.h"
#include "OrvSharpenRecommendResults.h"

class OrvSharpenRecommendCapabilityImpl;

class OrvSharpenRecommendCapability : public OrvSceneCapability {
 public:
  // 8 "Can't find install directory!" without an install folder; the
  // installation's own errors otherwise.
  static OrvErrorPtr initialize();
  // The capability of the scene under the name, made and registered on
  // first use; lookup and registration errors come back with this
  // operation's context.
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvSharpenRecommendCapability> &capability);

  OrvSharpenRecommendCapability(const OrvScenePtr &scene, const std::string &name);
  ~OrvSharpenRecommendCapability() override;

  // Sets the analysed flag to whether it succeeded; the implementation's
  // error comes back as it is.
  OrvErrorPtr analyze(const OrvScenePtr &scene, double resampleFactor, std::int32_t shadowDelta, double balance);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
  OrvErrorPtr getParams(OrvSharpenRecommendParams &params);
  OrvErrorPtr getResults(OrvSharpenRecommendResults &results);
  // "#Begin OrvSharpenRecommendCapabilityVersion = 04.01", the
  // coefficients, the recommendation, "#End OrvSharpenRecommendCapability".
  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }

 private:
  OrvSharpenRecommendCapabilityImpl *body() const;
  // The status, or an error for a facade without an implementation.
  OrvErrorPtr usable(const char *function) const;
};

using OrvSharpenRecommendCapabilityPtr = DroskSmartPtr<OrvSharpenRecommendCapability>;
