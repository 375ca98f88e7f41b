/*
 * Drives a colour-negative scene or order through a list of steps run by CnPathSteps, which
 * gathers their outcome until result turns it into one status. Orders and single scenes share the
 * pair of functions given by passes: an order-wide one that fills a list of records, and a
 * scene-specific one that works on one record. A scene can also be analysed without the order-wide
 * pass, using the scene-specific function alone. Declaration comes before analysis and export, and
 * the last two choose the tone step by the same userContrast test.
 */
#include "OrvCnEnhancedPath.h"

#include "OrvAdaptSharpCapability.h"
#include "OrvAreaCapability.h"
#include "OrvAstCapability.h"
#include "OrvBlemishCapability.h"
#include "OrvCitrasCapability.h"
#include "OrvCnaCapability.h"
#include "OrvColorAdjustCapability.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvDateCapability.h"
#include "OrvDeiCapability.h"
#include "OrvDraCapability.h"
#include "OrvDttCapability.h"
#include "OrvDustCapability.h"
#include "OrvFalloffCapability.h"
#include "OrvFilmLutCapability.h"
#include "OrvFleshCapability.h"
#include "OrvFugcCapability.h"
#include "OrvNoiseTableCapability.h"
#include "OrvNraCapability.h"
#include "OrvOrder.h"
#include "OrvOrderOrientationCapability.h"
#include "OrvPanDetectCapability.h"
#include "OrvPfdCapability.h"
#include "OrvPnrCapability.h"
#include "OrvRedEyeCapability.h"
#include "OrvSCPLutCapability.h"
#include "OrvSbaCapability.h"
#include "OrvScene.h"
#include "OrvScratchCapability.h"
#include "OrvSharpenAdjustCapability.h"
#include "OrvToneHelperCapability.h"
#include "cnAnalyzeSceneNoOrderWide.h"
#include "cnPathSteps.h"
#include "cnRollAnalysis.h"
#include "orvInitializeCapabilityClasses.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvTerminateCapabilities.h"
#include "pathUtils.h"

namespace orv_cn_enhanced_path {

const char *const kOrvCnEnhancedPathFile = "orvane/src/libPaths.orvane/CN-Enhanced";

// The switches of the order-wide pass. Values bind by position and the names beside them are only
// comments, so a bool inserted or swapped still compiles but changes the meaning of those after
// it; keep the sequence equal to the fields of CnRollPlan.
const CnRollPlan kRollPlan{"OrvCnEnhancedPath::CnEnhanced_analyzeOrderWide",
                           kOrvCnEnhancedPathFile,
                           /*runsAneOrder*/ false,
                           /*premiumCopy*/ false,
                           /*clipsCopy*/ true,
                           /*sharpeningAndFugc*/ true,
                           /*flesh*/ true,
                           /*pan*/ true,
                           /*filmLut*/ true,
                           /*scpLut*/ true,
                           /*color*/ true,
                           /*fastray*/ false,
                           /*scpLutBalance*/ true};

// "userContrast" 7 asks for ASEA instead of the automatic tone chain.
constexpr std::int32_t kAseaContrast = 7;

}  // namespace orv_cn_enhanced_path

using orv_cn_enhanced_path::kOrvCnEnhancedPathFile;

OrvCnEnhancedPath::OrvCnEnhancedPath(CnStepRunner &runner) : runner(runner) {}

OrvCnEnhancedPath::~OrvCnEnhancedPath() = default;

// No status is tested between the steps; the outcome is asked for once, through result. A step
// added after that call would go unreported.
OrvErrorPtr OrvCnEnhancedPath::declare(DroskSmartPtr<OrvScene> scene) {
  const OrvGuardSite site{"OrvCnEnhancedPath::declare", kOrvCnEnhancedPathFile, __LINE__};
  return orvGuard(site, [&] {
    // A record made without reading the scene's context, so userContrast is not consulted here.
    // That is why both tone variants, Asea and AutoTone, are declared below, while analysis and
    // export take only one of them.
    const CnContext record = cnFullRecord(false);
    CnPathSteps steps(runner, scene);
    steps.putAnalysisImageInPortfolio(kOpuAnalysisImageSize);
    steps.declareBalance(record);
    steps.declareArea();
    steps.declareAttributes();
    steps.declareAsea();
    steps.declareNoise(kNraNoiseReduction);
    steps.declareDei();
    steps.declareDtt();
    steps.declareFalloff();
    steps.declareFugc(record);
    steps.declareAutoTone();
    steps.declareSharpening(record);
    steps.declareDefects();
    steps.collectData();
    return steps.result(site);
  });
}

// The order-wide and scene-specific work both come from passes, so this function adds only its
// call site.
OrvErrorPtr OrvCnEnhancedPath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return cnAnalyzeOrder({"OrvCnEnhancedPath::analyzeOrder", kOrvCnEnhancedPathFile, __LINE__}, order, passes());
}

// Hands over two ways to do the work, the callback without an order-wide pass and the full pair of
// passes; cnAnalyzeSceneByKey picks between them.
OrvErrorPtr OrvCnEnhancedPath::analyzeScene(DroskSmartPtr<OrvScene> scene) {
  return cnAnalyzeSceneByKey(
      {"OrvCnEnhancedPath::analyzeScene", kOrvCnEnhancedPathFile, __LINE__}, scene,
      [&] { return analyzeSceneNoOrderWide(scene); }, passes());
}

// Takes only the scene-specific half of passes, so a scene analysed alone goes through the same
// steps as one within an order.
OrvErrorPtr OrvCnEnhancedPath::analyzeSceneNoOrderWide(const DroskSmartPtr<OrvScene> &scene) {
  return cnAnalyzeSceneNoOrderWide({"OrvCnEnhancedPath::analyzeSceneNoOrderWide", kOrvCnEnhancedPathFile, false},
                                   runner, scene, passes().sceneSpecific);
}

// Ties the two member functions to this object. Every analysis route gets its functions from here,
// so replacing one changes them all.
CnPasses OrvCnEnhancedPath::passes() {
  return cnPassesOf(*this, &OrvCnEnhancedPath::CnEnhanced_analyzeOrderWide,
                    &OrvCnEnhancedPath::CnEnhanced_analyzeSceneSpecific);
}

// Fills list with the order's records; what the pass does is set by kRollPlan, while this path and
// its runner do the work.
OrvErrorPtr OrvCnEnhancedPath::CnEnhanced_analyzeOrderWide(const DroskSmartPtr<OrvOrder> &order, CnContextList &list) {
  return cnAnalyzeOrderWide(orv_cn_enhanced_path::kRollPlan, *this, runner, order, list);
}

// The steps hand their results on through record, so their order counts. The balance is finished
// first, the tone step precedes sharpening, and the Dei value comes late because it compares the
// record with the copy taken near the start.
OrvErrorPtr OrvCnEnhancedPath::CnEnhanced_analyzeSceneSpecific(CnContext &record) {
  const OrvGuardSite site{"OrvCnEnhancedPath::CnEnhanced_analyzeSceneSpecific", kOrvCnEnhancedPathFile, __LINE__};
  return orvGuard(site, [&] {
    CnPathSteps steps(runner, record.scene);
    steps.analyzePostBalance(record);
    // The image as the balance left it, for the Dei value at the end.
    OrvImageData before{ORV_METRIC_UNKNOWN, ORV_PIXEL_INTERLEAVED, ORV_SINGLE_16, 0, 0, 3, 12, 0, nullptr};
    // Frees the copy however the lambda is left, by return or by exception. It is declared after
    // before, so it is destroyed first, while the image it refers to still exists. It also has to
    // stand ahead of the copy step, or an exception in between would leak the samples.
    struct Release {
      OrvImageData &image;
      ~Release() { image.releaseMemory(); }
    } release{before};
    // Taken ahead of balanceAreaImage and the later steps, which work on the same record; any
    // later and calcDei would no longer have the earlier state to compare with.
    steps.step({"copyToPixelInterleaved", "local"},
               [&] { return record.analysisImage.copyToPixelInterleaved(before); });
    steps.getCnContext(record);
    steps.analyzeFugc(record);
    steps.balanceAreaImage(record);
    steps.analyzeArea(record);
    steps.analyzeAttributes(record);
    steps.analyzeNoise(record);
    steps.analyzeFalloff(record);
    // Exactly one tone step runs: a userContrast of 7 takes Asea, while 6 or 8 takes the automatic
    // chain. exportParameterPack must keep the same test, or it would export a step that was not
    // analysed.
    if (record.userContrast == orv_cn_enhanced_path::kAseaContrast)
      steps.analyzeAsea();
    else
      steps.analyzeAutoTone(record);
    steps.analyzeSharpening(record);
    steps.calcDei(record, before);
    steps.analyzeDefects(record);
    return steps.result(site);
  });
}

// Collects the results of an analysis into a new pack. The record used during analysis is not at
// hand, so a new one is made and filled from the scene.
OrvErrorPtr OrvCnEnhancedPath::exportParameterPack(DroskSmartPtr<OrvScene> scene) {
  const OrvGuardSite site{"OrvCnEnhancedPath::exportParameterPack", kOrvCnEnhancedPathFile, __LINE__};
  return orvGuard(site, [&] {
    CnPathSteps steps(runner, scene);
    // Leaves before initParamPack, so the empty pack is the only one this call stores.
    if (!steps.checkAnalysisImage()) return steps.storeEmptyPack(site);
    CnContext record = cnFullRecord(false);
    // Must precede the userContrast test below, which would otherwise see only what cnFullRecord
    // put there.
    steps.getCnContext(record);
    // Starts the pack that the export steps add to, so it stands ahead of all of them;
    // setParameterPack closes the sequence once the last part is in.
    steps.initParamPack();
    steps.exportNoise();
    steps.exportBalance(record);
    steps.exportFugc(record);
    steps.exportArea(record);
    steps.exportFalloff();
    if (record.userContrast == orv_cn_enhanced_path::kAseaContrast)
      steps.exportAsea();
    else
      steps.exportAutoTone(record);
    steps.exportSharpening(record);
    steps.exportDefects();
    steps.setParameterPack();
    return steps.result(site);
  });
}

// Lists 32 names against the 29 classes in initialize, so the two do not pair off one to one:
// "fos", "afterSCPLutSba" and "asea" have no class of their own name in that table.
std::list<std::string> OrvCnEnhancedPath::getCapabilityNames() {
  return {"sba",        "color",
          "filmLut",    "flesh",
          "pan",        "fos",
          "scpLut",     "afterSCPLutSba",
          "area",       "orderOrientation",
          "asea",       "noiseTable",
          "pnr",        "nra",
          "dei",        "dtt",
          "falloff",    "fugc",
          "cna",        "dra",
          "toneHelper", "contrast",
          "ast",        "citras",
          "pfd",        "sharpenAdjust",
          "adaptSharp", "blemish",
          "date",       "dust",
          "scratch",    "redeye"};
}

std::string OrvCnEnhancedPath::getName() { return "CN-Enhanced"; }

OrvErrorPtr OrvCnEnhancedPath::initialize(const std::string &, const std::list<std::string> &excludedNames,
                                          OrvRegisterName &registry) {
  const OrvGuardSite site{"OrvCnEnhancedPath::initialize", kOrvCnEnhancedPathFile, __LINE__};
  return orvGuard(site, [&] {
    // Comes before any class is initialized, so a refused exclusion leaves the registry as this
    // call found it.
    if (OrvErrorPtr refused = refuseExclusions(excludedNames, site); refused != orvNoError) return refused;
    return orvInitializeCapabilityClasses(
        registry,
        {{"OrvColorAdjustCapability", &OrvColorAdjustCapability::initialize},
         {"OrvFilmLutCapability", &OrvFilmLutCapability::initialize},
         {"OrvFleshCapability", &OrvFleshCapability::initialize},
         {"OrvPanDetectCapability", &OrvPanDetectCapability::initialize},
         {"OrvSbaCapability", &OrvSbaCapability::initialize},
         {"OrvSCPLutCapability", &OrvSCPLutCapability::initialize},
         {"OrvAreaCapability", &OrvAreaCapability::initialize},
         {"OrvOrderOrientationCapability", &OrvOrderOrientationCapability::initialize},
         {"OrvNraCapability", &OrvNraCapability::initialize},
         {"OrvNoiseTableCapability", &OrvNoiseTableCapability::initialize},
         {"OrvPnrCapability", &OrvPnrCapability::initialize},
         {"OrvDeiCapability", &OrvDeiCapability::initialize},
         {"OrvDttCapability", &OrvDttCapability::initialize},
         {"OrvFalloffCapability", &OrvFalloffCapability::initialize},
         {"OrvFugcCapability", &OrvFugcCapability::initialize},
         {"OrvCnaCapability", &OrvCnaCapability::initialize},
         {"OrvDraCapability", &OrvDraCapability::initialize},
         {"OrvToneHelperCapability", &OrvToneHelperCapability::initialize},
         {"OrvContrastAdjustCapability", &OrvContrastAdjustCapability::initialize},
         {"OrvAstCapability", &OrvAstCapability::initialize},
         {"OrvCitrasCapability", &OrvCitrasCapability::initialize},
         {"OrvPfdCapability", &OrvPfdCapability::initialize},
         {"OrvSharpenAdjustCapability", &OrvSharpenAdjustCapability::initialize},
         {"OrvAdaptSharpCapability", &OrvAdaptSharpCapability::initialize},
         {"OrvBlemishCapability", &OrvBlemishCapability::initialize},
         {"OrvDateCapability", &OrvDateCapability::initialize},
         {"OrvDustCapability", &OrvDustCapability::initialize},
         {"OrvScratchCapability", &OrvScratchCapability::initialize},
         {"OrvRedEyeCapability", &OrvRedEyeCapability::initialize}},
        site);
  });
}

// Accepts the source types 1, 2, 9 and 11 with the metric ORV_PD12. Unlike the archive path, it
// passes its own site along for a failed read of the context.
OrvErrorPtr OrvCnEnhancedPath::match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched,
                                     std::int32_t &score) {
  const OrvGuardSite site{"OrvCnEnhancedPath::match", kOrvCnEnhancedPathFile, __LINE__};
  return orvGuard(site, [&] {
    return orvMatchSceneContext(sceneContext, {1, 2, 9, 11}, {ORV_PD12}, {0, true, site.function, site.file, site.line},
                                matched, score);
  });
}

// Four of the 29 classes have a teardown to run: area, flesh, film LUT and SCP LUT.
void OrvCnEnhancedPath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown, orvFleshTeardown, orvFilmLutTeardown, orvSCPLutTeardown});
}

// Leaves the format rules to the check for colour-negative images and adds only the call site.
OrvErrorPtr OrvCnEnhancedPath::verifyImage(const OrvImageData &image) {
  return verifyColorNegativeImage(image, {"OrvCnEnhancedPath::verifyImage", kOrvCnEnhancedPathFile, __LINE__});
}
