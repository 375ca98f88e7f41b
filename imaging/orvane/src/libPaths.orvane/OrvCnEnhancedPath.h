// The "CN-Enhanced" path, the fullest colour-negative path and the one of
// roll types 1 and 2: film and scanner tables on the analysis image, the
// roll's balance before and after the scanner table with flesh and pan
// detection, then Fugc and area triage, orientation, noise, falloff, the
// automatic tone chain (or ASEA when the user asked for contrast 7),
// sharpening with adaptive sharpening, the Dei value and the defects.
// A single scene is by default balanced against the statistics the order
// already holds, not against a recomputed roll.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "CnContextList.h"
#include "OrvColorNegativePath.h"
#include "cnRollAnalysis.h"
#include "cnStepRunner.h"

class OrvCnEnhancedPath : public OrvColorNegativePath {
 public:
  // `runner` runs every step and must outlive the path.
  explicit OrvCnEnhancedPath(CnStepRunner &runner = cnLibraryStepRunner());
  ~OrvCnEnhancedPath() override;

  OrvErrorPtr declare(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr analyzeOrder(DroskSmartPtr<OrvOrder> order) override;
  // Against the order's stored statistics unless the scene's
  // "_OrvaneAnalyzeSceneNoOrderWide_" is false; then against its recomputed
  // roll.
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
  OrvErrorPtr CnEnhanced_analyzeOrderWide(const DroskSmartPtr<OrvOrder> &order, CnContextList &list);
  OrvErrorPtr CnEnhanced_analyzeSceneSpecific(CnContext &record);
  OrvErrorPtr analyzeSceneNoOrderWide(const DroskSmartPtr<OrvScene> &scene);

  CnStepRunner &runner;
};
