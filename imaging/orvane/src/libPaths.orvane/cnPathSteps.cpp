/*
 * Runs a colour-negative path's library calls as a chain that stops at the first failure. A
 * typical method names its step, adds a short detail string for the runner and wraps one library
 * call in a lambda. reported() turns that call's error out-parameter into a returned status, and
 * step() passes it to the runner and keeps a failure in the shared error member. The export
 * methods fill one shared pack, so initParamPack() comes before them and setParameterPack() after
 * them, when the scene takes the pack. Callers learn the outcome from failed() or result().
 */
#include "cnPathSteps.h"

#include <string>

#include "areaMethods.h"
#include "balanceMethods.h"
#include "cnRollAnalysis.h"
#include "defectMethods.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathUtils.h"
#include "shastaMethods.h"

// The arguments are evaluated before the failure check here, so a caller's detail string is built
// even for a step that is then skipped. Only the body is held back.
void CnPathSteps::step(const CnStep &step, const std::function<OrvErrorPtr()> &body) {
  if (failed()) return;
  OrvErrorPtr status = runner.run(step, body);
  // Written only on failure, so a later success cannot clear an error, and the check above keeps a
  // second failure from replacing the first.
  if (status != orvNoError) error = status;
}

// Two states count as no failure: an error that tests false, as before any step has failed, and
// one equal to orvNoError. Testing both lets result() give callers a plain orvNoError to compare
// with.
bool CnPathSteps::failed() const { return error && error != orvNoError; }

// Reading the result does not reset the error, so a second call reports the same failure and
// further steps stay blocked.
OrvErrorPtr CnPathSteps::result(const OrvGuardSite &site) const {
  return failed() ? orvPropagateError(error, site.function, site.file, site.line) : orvNoError;
}

// The lambdas passed in capture locals and parameters by reference, so the runner has to finish
// the body before run() returns.
void CnPathSteps::reported(const CnStep &step, const std::function<void(OrvErrorPtr &)> &call) {
  // The parameter named step hides the member function, so the call needs this->.
  this->step(step, cnReported(call));
}

void CnPathSteps::putAnalysisImageInPortfolio(int size) {
  reported({"opuPutAnalysisImageInPortfolio", std::to_string(size)},
           [&](OrvErrorPtr &e) { opuPutAnalysisImageInPortfolio(e, scene, size, kOpuAnalysisImageName); });
}

void CnPathSteps::declareBalance(const CnContext &record) {
  // The leading :: is required: inside this class the plain name finds the member function, not
  // the library function of the same name. The same holds for the other :: and ColorNegativePath::
  // calls below.
  reported({"declareBalance", cnFlagsOf(record)}, [&](OrvErrorPtr &e) { ::declareBalance(e, scene, &record.balance); });
}

void CnPathSteps::declareArea() {
  reported({"declareArea", ""}, [&](OrvErrorPtr &e) { ::declareArea(e, scene); });
}

void CnPathSteps::declareAttributes() {
  reported({"declareAttributes", ""}, [&](OrvErrorPtr &e) { ColorNegativePath::declareAttributes(e, scene); });
}

void CnPathSteps::declareAsea() {
  reported({"declareAsea", ""}, [&](OrvErrorPtr &e) { ColorNegativePath::declareAsea(e, scene); });
}

void CnPathSteps::declareNoise(std::int32_t selector) {
  reported({"declareNoise", std::to_string(selector)}, [&](OrvErrorPtr &e) { ::declareNoise(e, scene, selector); });
}

void CnPathSteps::declareDei() {
  reported({"declareDei", ""}, [&](OrvErrorPtr &e) { ColorNegativePath::declareDei(e, scene); });
}

void CnPathSteps::declareDtt() {
  reported({"declareDtt", ""}, [&](OrvErrorPtr &e) { ColorNegativePath::declareDtt(e, scene); });
}

void CnPathSteps::declareFalloff() {
  reported({"declareFalloff", ""}, [&](OrvErrorPtr &e) { ColorNegativePath::declareFalloff(e, scene); });
}

void CnPathSteps::declareFugc(const CnContext &record) {
  reported({"declareFugc", cnFlagsOf(record)},
           [&](OrvErrorPtr &e) { ColorNegativePath::declareFugc(e, scene, &record); });
}

void CnPathSteps::declareAutoTone() {
  reported({"declareAutoTone", ""}, [&](OrvErrorPtr &e) { ColorNegativePath::declareAutoTone(e, scene); });
}

void CnPathSteps::declareManualTone() {
  reported({"declareManualTone", ""}, [&](OrvErrorPtr &e) { ColorNegativePath::declareManualTone(e, scene); });
}

void CnPathSteps::declareSharpening(const CnContext &record) {
  reported({"declareSharpening", cnFlagsOf(record)},
           [&](OrvErrorPtr &e) { ColorNegativePath::declareSharpening(e, scene, &record); });
}

void CnPathSteps::declareDefects() {
  // The five switches are false here and also in analyzeDefects() and exportDefects(). Change them
  // in all three together, or the declared, analysed and exported sets no longer match.
  reported({"declareDefects", ""},
           [&](OrvErrorPtr &e) { ::declareDefects(e, scene, false, false, false, false, false); });
}

void CnPathSteps::collectData() {
  reported({"opuCollectData", ""}, [&](OrvErrorPtr &e) { opuCollectData(e, scene); });
}

void CnPathSteps::getCnContext(CnContext &record) {
  reported({"getCnContext", ""}, [&](OrvErrorPtr &e) { ColorNegativePath::getCnContext(e, scene, &record); });
}

void CnPathSteps::analyzePostBalance(CnContext &record) {
  // The flags text is made before the call runs, so it shows the switches as they stood on entry,
  // whatever the analysis does to the record.
  reported({"analyzePostBalance", cnFlagsOf(record)}, [&](OrvErrorPtr &e) {
    ColorNegativePath::analyzePostBalance(e, scene, &record.balance, &record.analysisImage, record.sourceType);
  });
}

void CnPathSteps::analyzeFugc(CnContext &record) {
  reported({"analyzeFugc", ""},
           [&](OrvErrorPtr &e) { ColorNegativePath::analyzeFugc(e, scene, &record.analysisImage, &record); });
}

void CnPathSteps::balanceAreaImage(CnContext &record) {
  reported({"balanceAreaImage", record.useFugc ? "fugc" : ""},
           [&](OrvErrorPtr &e) { ColorNegativePath::balanceAreaImage(e, scene, record.useFugc, &record.balance); });
}

void CnPathSteps::analyzeArea(CnContext &record) {
  reported({"analyzeArea", ""}, [&](OrvErrorPtr &e) {
    // Filled inside the lambda, so a skipped step does no work for it. It lives until the lambda
    // ends, which covers the call that takes its address.
    CnAreaInfo triage;
    ColorNegativePath::fillAreaInfo(&triage, &record);
    ::analyzeArea(e, scene, record.balance.shifts, record.useFugc, record.applyFugcAnalysis,
                  record.fugcCapability.get(), &triage);
  });
}

void CnPathSteps::analyzeAttributes(CnContext &record) {
  reported({"analyzeAttributes", ""},
           [&](OrvErrorPtr &e) { ColorNegativePath::analyzeAttributes(e, scene, &record.analysisImage, &record); });
}

// Takes the exposure level and the pan result from the record's balance, so the steps that settle
// those values have to run first.
void CnPathSteps::analyzeNoise(CnContext &record) {
  reported({"analyzeNoise", ""}, [&](OrvErrorPtr &e) {
    ::analyzeNoise(e, scene, record.balance.exposureLevel, record.balance.panDetected, -1);
  });
}

void CnPathSteps::analyzeFalloff(CnContext &record) {
  reported({"analyzeFalloff", ""},
           [&](OrvErrorPtr &e) { ColorNegativePath::analyzeFalloff(e, scene, &record.analysisImage, &record); });
}

void CnPathSteps::analyzeManualTone(CnContext &record) {
  reported({"analyzeManualTone", ""}, [&](OrvErrorPtr &e) { ColorNegativePath::analyzeManualTone(e, scene, &record); });
}

void CnPathSteps::analyzeAutoTone(CnContext &record) {
  reported({"analyzeAutoTone", ""},
           [&](OrvErrorPtr &e) { ColorNegativePath::analyzeAutoTone(e, scene, &record.analysisImage, &record); });
}

void CnPathSteps::analyzeAsea() {
  reported({"analyzeAsea", ""}, [&](OrvErrorPtr &e) { ColorNegativePath::analyzeAsea(e, scene); });
}

void CnPathSteps::analyzeSharpening(CnContext &record) {
  reported({"analyzeSharpening", cnFlagsOf(record)},
           [&](OrvErrorPtr &e) { ColorNegativePath::analyzeSharpening(e, scene, &record); });
}

void CnPathSteps::calcDei(CnContext &record, const OrvImageData &image) {
  reported({"CalcDei", ""}, [&](OrvErrorPtr &e) {
    // The record as the Dei value sees it: the earlier image in place of
    // the one the scene pass changed. A view only; nothing is freed here.
    CnContext view = record;
    // Replaces the image in the local copy only, so the caller's record keeps its current analysis
    // image for the steps that follow. The samples behind the earlier image must stay alive until
    // this step returns.
    view.analysisImage = image;
    ColorNegativePath::CalcDei(e, scene, &view);
  });
}

void CnPathSteps::analyzeDefects(CnContext &record) {
  reported({"analyzeDefects", ""}, [&](OrvErrorPtr &e) {
    ::analyzeDefects(e, scene, &record.analysisImage, false, false, false, false, false);
  });
}

bool CnPathSteps::checkAnalysisImage() {
  // Starts false so that a step skipped after an earlier failure answers false.
  bool usable = false;
  reported({"opuCheckAnalysisImage", ""}, [&](OrvErrorPtr &e) { opuCheckAnalysisImage(e, scene, &usable); });
  // The second test covers a call that set the flag and then reported an error. A false answer
  // alone does not tell an unusable image from a failure; failed() does.
  return usable && !failed();
}

// If initParamPack() fails, setParameterPack() is skipped by step(), so the scene is not given a
// pack that was never initialised. The error comes back through result().
OrvErrorPtr CnPathSteps::storeEmptyPack(const OrvGuardSite &site) {
  if (!failed()) {
    initParamPack();
    setParameterPack();
  }
  return result(site);
}

void CnPathSteps::initParamPack() {
  reported({"opuInitParamPack", ""}, [&](OrvErrorPtr &e) { opuInitParamPack(e, pack); });
}

void CnPathSteps::exportNoise() {
  reported({"exportNoise", ""}, [&](OrvErrorPtr &e) { ::exportNoise(e, scene, &pack); });
}

void CnPathSteps::exportBalance(CnContext &record) {
  reported({"BalanceMethods_export", cnFlagsOf(record)},
           [&](OrvErrorPtr &e) { BalanceMethods_export(e, scene, &record.balance, &pack); });
}

void CnPathSteps::exportFugc(const CnContext &record) {
  reported({"exportFugc", ""}, [&](OrvErrorPtr &e) { ColorNegativePath::exportFugc(e, scene, &record, &pack); });
}

void CnPathSteps::exportArea(const CnContext &record) {
  // Worked out once so that the detail text and the exported value agree. With flashFire 1, an IX
  // block and a fired flash, the text reads "1 aid fired".
  const bool fired = cnIxFlashFired(record);
  reported(
      {"exportArea", std::to_string(record.flashFire) + (record.hasIxInfo ? " aid" : "") + (fired ? " fired" : "")},
      [&](OrvErrorPtr &e) { ::exportArea(e, scene, &pack, record.flashFire, record.hasIxInfo, fired); });
}

void CnPathSteps::exportFalloff() {
  reported({"exportFalloff", ""}, [&](OrvErrorPtr &e) { ColorNegativePath::exportFalloff(e, scene, &pack); });
}

void CnPathSteps::exportManualTone(CnContext &record) {
  reported({"exportManualTone", ""},
           [&](OrvErrorPtr &e) { ColorNegativePath::exportManualTone(e, scene, &record, &pack); });
}

void CnPathSteps::exportAutoTone(CnContext &record) {
  reported({"exportAutoTone", ""},
           [&](OrvErrorPtr &e) { ColorNegativePath::exportAutoTone(e, scene, &record, &pack); });
}

void CnPathSteps::exportAsea() {
  reported({"exportAsea", ""}, [&](OrvErrorPtr &e) { ColorNegativePath::exportAsea(e, scene, &pack); });
}

void CnPathSteps::exportSharpening(const CnContext &record) {
  reported({"exportSharpening", cnFlagsOf(record)},
           [&](OrvErrorPtr &e) { ColorNegativePath::exportSharpening(e, scene, &record, &pack); });
}

void CnPathSteps::exportDefects() {
  reported({"exportDefects", ""},
           [&](OrvErrorPtr &e) { ::exportDefects(e, scene, &pack, false, false, false, false, false); });
}

// The name is only the detail text of the step; the capability alone decides whose pack is
// appended.
void CnPathSteps::appendPack(const char *name, const DroskSmartPtr<OrvSceneCapability> &capability) {
  reported({"opuAppendParamPack", name}, [&](OrvErrorPtr &e) { opuAppendParamPack(e, capability, &pack, false); });
}

void CnPathSteps::changeLastLabel(const char *oldLabel, const char *newLabel) {
  // Both labels must be non-null, since they are turned into string text here. The first is made a
  // std::string because two char pointers cannot be added; "a" and "b" give "a b".
  reported({"changeLastLabel", std::string(oldLabel) + " " + newLabel},
           [&](OrvErrorPtr &e) { ::changeLastLabel(e, pack, oldLabel, newLabel); });
}

void CnPathSteps::setParameterPack() {
  // Goes to step() directly, because this scene method returns its error instead of filling an
  // out-parameter.
  step({"setParameterPack", ""}, [&] { return scene->setParameterPack(pack); });
}
