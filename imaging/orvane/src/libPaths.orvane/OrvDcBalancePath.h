// The "DC-Balance" path: digital-camera frames balanced with the digital and
// the film scene balance through the digital-camera method group, rendered
// with area, noise reduction, the balance operand and the defects. Its roll
// analysis is the shared one (each scene in turn).
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "OrvDigitalCameraPath.h"

class OrvDcBalancePath : public OrvDigitalCameraPath {
 public:
  ~OrvDcBalancePath() override;

  OrvErrorPtr declare(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr analyzeOrder(DroskSmartPtr<OrvOrder> order) override;
  OrvErrorPtr analyzeScene(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr exportParameterPack(DroskSmartPtr<OrvScene> scene) override;

  std::list<std::string> getCapabilityNames() override;
  std::list<std::string> getExcludableCapabilityNames() override;
  std::string getName() override;

  OrvErrorPtr initialize(const std::string &installDir, const std::list<std::string> &excludedNames,
                         OrvRegisterName &registry) override;
  OrvErrorPtr match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched, std::int32_t &score) override;
  void registerPathCapabilities(OrvRegisterName &terminatedNames) override;
  OrvErrorPtr verifyImage(const OrvImageData &image) override;
};
