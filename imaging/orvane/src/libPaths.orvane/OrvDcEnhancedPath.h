// The "DC-Enhanced" path: digital-camera frames rendered with gain and
// offset, neutral gamma, noise filtering and black printing of their own
// after the digital-camera method group's analysis; a scene whose digital
// scene balance is switched on for export renders with the balance instead.
// Its roll analysis is the shared one (each scene in turn).
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "OrvDigitalCameraPath.h"

class OrvDcEnhancedPath : public OrvDigitalCameraPath {
 public:
  ~OrvDcEnhancedPath() override;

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
