// The "jpegDeblock" path: removes the block pattern of JPEG compression from
// 8-bit pictures. Its name is also its family's; one capability decides
// per scene, from the context and the picture's size, and exports its
// operand.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "OrvProcessingPath.h"

class OrvJpegDeblockPath : public OrvProcessingPath {
 public:
  ~OrvJpegDeblockPath() override;

  OrvErrorPtr declare(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr analyzeOrder(DroskSmartPtr<OrvOrder> order) override;
  OrvErrorPtr analyzeScene(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr exportParameterPack(DroskSmartPtr<OrvScene> scene) override;

  std::list<std::string> getCapabilityNames() override;
  std::list<std::string> getExcludableCapabilityNames() override;
  std::list<std::string> getExcludedCapabilityNames() override;
  std::string getName() override;
  std::string getFamilyName() override;
  std::string getVersion() override;

  OrvErrorPtr initialize(const std::string &installDir, const std::list<std::string> &excludedNames,
                         OrvRegisterName &registry) override;
  OrvErrorPtr match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched, std::int32_t &score) override;
  void registerPathCapabilities(OrvRegisterName &terminatedNames) override;
  OrvErrorPtr verifyImage(const OrvImageData &image) override;
};
