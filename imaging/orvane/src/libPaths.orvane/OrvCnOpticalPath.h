// The "CN-Optical" path: colour negatives as for optical printing. Each
// frame is balanced against the roll (scene balance, colour adjustment, pan
// detection), oriented, then given area triage, lens falloff, manual tone,
// sharpen adjustment and the defect capabilities; its noise reductions are
// declared switched off. No film or scanner table, flesh, Fugc or
// automatic tone. Reached only by binding an order to its name.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "CnContextList.h"
#include "OrvColorNegativePath.h"
#include "cnRollAnalysis.h"
#include "cnStepRunner.h"

class OrvCnOpticalPath : public OrvColorNegativePath {
 public:
  // `runner` runs every step and must outlive the path.
  explicit OrvCnOpticalPath(CnStepRunner &runner = cnLibraryStepRunner());
  ~OrvCnOpticalPath() override;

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
  OrvErrorPtr CnOptical_analyzeOrderWide(const DroskSmartPtr<OrvOrder> &order, CnContextList &list);
  OrvErrorPtr CnOptical_analyzeSceneSpecific(CnContext &record);

  CnStepRunner &runner;
};
