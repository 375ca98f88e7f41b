// The "CN-Premium" path: the premium colour-negative path: the roll's balance
// with flare, the shasta tone scale, falloff, FUGC, roll-wide noise and
// sharpening. This library does not carry its scene work yet: declare,
// analyzeScene and exportParameterPack answer so with code 1, and its roll
// analysis, the colour-negative two-stage one, is not carried yet either.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "OrvColorNegativePath.h"

class OrvCnPremiumPath : public OrvColorNegativePath {
 public:
  ~OrvCnPremiumPath() override;

  OrvErrorPtr declare(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr analyzeOrder(DroskSmartPtr<OrvOrder> order) override;
  OrvErrorPtr analyzeScene(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr exportParameterPack(DroskSmartPtr<OrvScene> scene) override;

  std::list<std::string> getCapabilityNames() override;
  std::string getName() override;

  OrvErrorPtr initialize(const std::string &installDir, const std::list<std::string> &excludedNames,
                         OrvRegisterName &registry) override;
  OrvErrorPtr match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched, std::int32_t &score) override;
  void registerPathCapabilities(OrvRegisterName &terminatedNames) override;
  OrvErrorPtr verifyImage(const OrvImageData &image) override;
};
