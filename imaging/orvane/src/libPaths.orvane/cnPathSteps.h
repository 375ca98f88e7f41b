// The steps of the colour-negative paths' declare, scene passes and
// exports, each run through the path's step runner under its method-group
// name. The object keeps the first failure: once a step failed the later
// ones do not run, and result() hands that error on with the operation's
// context. One object serves one operation on one scene.
#pragma once

#include <cstdint>
#include <functional>

#include "OrvParameterPack.h"
#include "OrvScene.h"
#include "cnMethods.h"
#include "cnStepRunner.h"
#include "noiseMethods.h"
#include "orvGuard.h"

class CnPathSteps {
 public:
  CnPathSteps(CnStepRunner &runner, DroskSmartPtr<OrvScene> scene) : runner(runner), scene(std::move(scene)) {}

  // Any step: runs only while no earlier one failed.
  void step(const CnStep &step, const std::function<OrvErrorPtr()> &body);
  bool failed() const;
  // The first failure with the operation's context, or "no error".
  OrvErrorPtr result(const OrvGuardSite &site) const;

  // Declaration.
  void putAnalysisImageInPortfolio(int size);
  void declareBalance(const CnContext &record);
  void declareArea();
  void declareAttributes();
  void declareAsea();
  void declareNoise(std::int32_t selector);
  void declareDei();
  void declareDtt();
  void declareFalloff();
  void declareFugc(const CnContext &record);
  void declareAutoTone();
  void declareManualTone();
  void declareSharpening(const CnContext &record);
  void declareDefects();
  void collectData();

  // Scene analysis.
  void getCnContext(CnContext &record);
  void analyzePostBalance(CnContext &record);
  void analyzeFugc(CnContext &record);
  void balanceAreaImage(CnContext &record);
  void analyzeArea(CnContext &record);
  void analyzeAttributes(CnContext &record);
  void analyzeNoise(CnContext &record);
  void analyzeFalloff(CnContext &record);
  void analyzeManualTone(CnContext &record);
  void analyzeAutoTone(CnContext &record);
  void analyzeAsea();
  void analyzeSharpening(CnContext &record);
  // The Dei value over `image` (the analysis image as it was before the
  // scene pass changed it).
  void calcDei(CnContext &record, const OrvImageData &image);
  void analyzeDefects(CnContext &record);

  // Export. checkAnalysisImage: whether the scene's analysis image is
  // usable (false also after a failure).
  bool checkAnalysisImage();
  // The empty pack of a scene without a usable analysis image, stored.
  OrvErrorPtr storeEmptyPack(const OrvGuardSite &site);
  void initParamPack();
  void exportNoise();
  void exportBalance(CnContext &record);
  void exportFugc(const CnContext &record);
  void exportArea(const CnContext &record);
  void exportFalloff();
  void exportManualTone(CnContext &record);
  void exportAutoTone(CnContext &record);
  void exportAsea();
  void exportSharpening(const CnContext &record);
  void exportDefects();
  // The capability's pack appended, empty or not.
  void appendPack(const char *name, const DroskSmartPtr<OrvSceneCapability> &capability);
  void changeLastLabel(const char *oldLabel, const char *newLabel);
  void setParameterPack();

 private:
  void reported(const CnStep &step, const std::function<void(OrvErrorPtr &)> &call);

  CnStepRunner &runner;
  DroskSmartPtr<OrvScene> scene;
  DroskSmartPtr<OrvParameterPack> pack;
  OrvErrorPtr error;
};
