// The "CN-Enhanced" path: the enhanced colour-negative path: film and scanner
// tables, flesh, automatic tone, FUGC, DEI and adaptive sharpening over the
// roll's balance. This library does not carry its scene work yet: declare,
// analyzeScene and exportParameterPack answer so with code 1, and its roll
// analysis, the colour-negative two-stage one, is not carried yet either.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "OrvColorNegativePath.h"

class OrvCnEnhancedPath : public OrvColorNegativePath {
 public:
  ~OrvCnEnhancedPath() override;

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
