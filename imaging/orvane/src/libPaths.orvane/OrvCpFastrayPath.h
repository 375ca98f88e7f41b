// The "CP-Fastray" path: the fast slide-film path: the three-band table,
// colour, rendering adjustment and the shared slide-film capabilities. Its
// roll analysis is the shared one (each scene in turn).
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "OrvColorPositivePath.h"

class OrvCpFastrayPath : public OrvColorPositivePath {
 public:
  ~OrvCpFastrayPath() override;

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
