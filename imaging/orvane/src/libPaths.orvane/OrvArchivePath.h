// The "Archive" path: archive scans: 16-bit, 12-bit-per-channel "Rim12"
// analysis images of scenes whose context gives the source type 7. The only
// path of the family "archive"; noise, colour or rendering adjustment, area
// (with the scene's flash) and defects per scene.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "OrvProcessingPath.h"

class OrvArchivePath : public OrvProcessingPath {
 public:
  ~OrvArchivePath() override;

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
