// The "CP-Restore" path: the slide-film path that restores faded dyes before
// the shared slide-film analyses.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "OrvColorPositivePath.h"

// Scene data is kept on the scene, not here: the class adds no data members of its own. For each
// scene, declare comes before analyzeScene, which fails if it cannot find "dyefade".
class OrvCpRestorePath : public OrvColorPositivePath {
 public:
  ~OrvCpRestorePath() override;

  OrvErrorPtr declare(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr analyzeOrder(DroskSmartPtr<OrvOrder> order) override;
  OrvErrorPtr analyzeScene(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr exportParameterPack(DroskSmartPtr<OrvScene> scene) override;

  std::list<std::string> getCapabilityNames() override;
  std::string getName() override;

  // Both installDir and excludedNames are ignored by the implementation; only registry is used.
  OrvErrorPtr initialize(const std::string &installDir, const std::list<std::string> &excludedNames,
                         OrvRegisterName &registry) override;
  // The result does not depend on sceneContext, which the implementation leaves unread.
  OrvErrorPtr match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched, std::int32_t &score) override;
  void registerPathCapabilities(OrvRegisterName &terminatedNames) override;
  OrvErrorPtr verifyImage(const OrvImageData &image) override;
};
