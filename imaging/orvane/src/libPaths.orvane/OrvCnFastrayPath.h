// The "CN-Fastray" path, the shortest colour-negative path: each frame is
// balanced against the roll with scene balance and colour adjustment only,
// then given area triage, manual tone and the defect capabilities. No pan
// detection, orientation, noise, falloff or sharpening. Rolls of type 3
// run on it.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "CnContextList.h"
#include "OrvColorNegativePath.h"
#include "cnRollAnalysis.h"
#include "cnStepRunner.h"

class OrvCnFastrayPath : public OrvColorNegativePath {
 public:
  // `runner` runs every step and must outlive the path.
  explicit OrvCnFastrayPath(CnStepRunner &runner = cnLibraryStepRunner());
  ~OrvCnFastrayPath() override;

  OrvErrorPtr declare(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr analyzeOrder(DroskSmartPtr<OrvOrder> order) override;
  // The scene against its whole roll: every usable scene is balanced, only
  // this one gets its scene-specific results.
  OrvErrorPtr analyzeScene(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr exportParameterPack(DroskSmartPtr<OrvScene> scene) override;

  std::list<std::string> getCapabilityNames() override;
  std::string getName() override;

  OrvErrorPtr initialize(const std::string &installDir, const std::list<std::string> &excludedNames,
                         OrvRegisterName &registry) override;
  OrvErrorPtr match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched, std::int32_t &score) override;
  void registerPathCapabilities(OrvRegisterName &terminatedNames) override;
  OrvErrorPtr verifyImage(const OrvImageData &image) override;

 private:
  // Both passes, bound to this path.
  CnPasses passes();
  OrvErrorPtr analyzeOrderWide(const DroskSmartPtr<OrvOrder> &order, CnContextList &list);
  OrvErrorPtr CnFastray_analyzeSceneSpecific(CnContext &record);

  CnStepRunner &runner;
};
