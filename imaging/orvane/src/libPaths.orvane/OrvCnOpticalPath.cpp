/*
 * Runs the declare, analysis and export phases of a colour-negative path that adds pan detection,
 * scene attributes, noise and falloff steps to balance, area, manual tone and defects. Every phase
 * drives a CnPathSteps over the injected runner and returns its result() through orvGuard. The
 * roll-wide pass follows kRollPlan and works on a CnContextList, while the scene-specific pass
 * takes a single record. Declare and export have no record from the roll, so they start from
 * declaredRecord(), whose pan switch has to agree with the plan.
 */
#include "OrvCnOpticalPath.h"

#include "OrvAreaCapability.h"
#include "OrvBlemishCapability.h"
#include "OrvCitrasCapability.h"
#include "OrvColorAdjustCapability.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvDateCapability.h"
#include "OrvDttCapability.h"
#include "OrvDustCapability.h"
#include "OrvOrder.h"
#include "OrvOrderOrientationCapability.h"
#include "OrvPanDetectCapability.h"
#include "OrvPfdCapability.h"
#include "OrvRedEyeCapability.h"
#include "OrvSbaCapability.h"
#include "OrvScene.h"
#include "OrvScratchCapability.h"
#include "cnCreateDebugTextToolStrings.h"
#include "cnPathSteps.h"
#include "cnRollAnalysis.h"
#include "orvInitializeCapabilityClasses.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvTerminateCapabilities.h"
#include "pathUtils.h"

namespace orv_cn_optical_path {

const char *const kOrvCnOpticalPathFile = "orvane/src/libPaths.orvane/CN-Optical";

// Filled by position, so the order of the flags is what counts, not the comments beside them. Pan
// and color are on; fastray is off, which together with pan sets this plan apart from that of
// CN-Fastray.
const CnRollPlan kRollPlan{"OrvCnOpticalPath::CnOptical_analyzeOrderWide",
                           kOrvCnOpticalPathFile,
                           /*runsAneOrder*/ false,
                           /*premiumCopy*/ false,
                           /*clipsCopy*/ false,
                           /*sharpeningAndFugc*/ false,
                           /*flesh*/ false,
                           /*pan*/ true,
                           /*filmLut*/ false,
                           /*scpLut*/ false,
                           /*color*/ true,
                           /*fastray*/ false,
                           /*scpLutBalance*/ false};

// The records of declare and export: pan detection only.
CnContext declaredRecord() {
  // A new record on each call, so what getCnContext does to the one in export cannot leak into a
  // later declare or into another scene.
  CnContext record;
  // Matches the plan's pan flag. As declare and export both come through here, the two phases
  // cannot disagree about pan detection.
  record.balance.usePan = true;
  return record;
}

}  // namespace orv_cn_optical_path

using orv_cn_optical_path::kOrvCnOpticalPathFile;

OrvCnOpticalPath::OrvCnOpticalPath(CnStepRunner &runner) : runner(runner) {}

OrvCnOpticalPath::~OrvCnOpticalPath() = default;

// Each group declared here is analysed later in CnOptical_analyzeSceneSpecific or in the roll
// pass, so a new capability needs its step in both phases. The analysis image has to be in the
// portfolio first, and collectData has to come last.
OrvErrorPtr OrvCnOpticalPath::declare(DroskSmartPtr<OrvScene> scene) {
  const OrvGuardSite site{"OrvCnOpticalPath::declare", kOrvCnOpticalPathFile, __LINE__};
  return orvGuard(site, [&] {
    CnContext record = orv_cn_optical_path::declaredRecord();
    CnPathSteps steps(runner, scene);
    steps.putAnalysisImageInPortfolio(kOpuAnalysisImageSize);
    steps.declareBalance(record);
    steps.declareArea();
    steps.declareAttributes();
    // The reductions are off, yet the noise step is still made, because analyzeNoise and
    // exportNoise run on this path as well.
    steps.declareNoise(kNoNoiseReduction);
    steps.declareDtt();
    steps.declareFalloff();
    steps.declareManualTone();
    steps.declareSharpening(record);
    steps.declareDefects();
    steps.collectData();
    return steps.result(site);
  });
}

// The order-wide and the scene-specific pass travel together; the helper gets them as one CnPasses
// and this method adds just the place for error reports.
OrvErrorPtr OrvCnOpticalPath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return cnAnalyzeOrder({"OrvCnOpticalPath::analyzeOrder", kOrvCnOpticalPathFile, __LINE__}, order, passes());
}

OrvErrorPtr OrvCnOpticalPath::analyzeScene(DroskSmartPtr<OrvScene> scene) {
  return cnAnalyzeSceneThroughRoll({"OrvCnOpticalPath::analyzeScene", kOrvCnOpticalPathFile, __LINE__}, scene,
                                   passes());
}

// Member pointers tied to this object. Both must keep their signatures, one taking an order and a
// list, the other a single record.
CnPasses OrvCnOpticalPath::passes() {
  return cnPassesOf(*this, &OrvCnOpticalPath::CnOptical_analyzeOrderWide,
                    &OrvCnOpticalPath::CnOptical_analyzeSceneSpecific);
}

// The list belongs to the caller and is passed on by reference, so the path holds no records after
// the call.
OrvErrorPtr OrvCnOpticalPath::CnOptical_analyzeOrderWide(const DroskSmartPtr<OrvOrder> &order, CnContextList &list) {
  return cnAnalyzeOrderWide(orv_cn_optical_path::kRollPlan, *this, runner, order, list);
}

// Works in place on the caller's record, whose scene must be set. The order matters: the area
// image is balanced before analyzeArea, and the tone and sharpening steps come after the area,
// attribute, noise and falloff ones.
OrvErrorPtr OrvCnOpticalPath::CnOptical_analyzeSceneSpecific(CnContext &record) {
  const OrvGuardSite site{"OrvCnOpticalPath::CnOptical_analyzeSceneSpecific", kOrvCnOpticalPathFile, __LINE__};
  return orvGuard(site, [&] {
    CnPathSteps steps(runner, record.scene);
    steps.analyzePostBalance(record);
    steps.getCnContext(record);
    steps.balanceAreaImage(record);
    steps.analyzeArea(record);
    steps.analyzeAttributes(record);
    steps.analyzeNoise(record);
    steps.analyzeFalloff(record);
    steps.analyzeManualTone(record);
    steps.analyzeSharpening(record);
    // Placed after sharpening and before the defects, so the text is made when the tone and
    // sharpening steps have had their turn. The path name from getName() goes into the call, so
    // renaming the path also changes what is passed here.
    steps.step({"createDebugTextToolStrings", "L"}, [&] {
      return cnCreateDebugTextToolStrings(record.scene, getName(), {'L', true, kOrvCnOpticalPathFile});
    });
    steps.analyzeDefects(record);
    return steps.result(site);
  });
}

OrvErrorPtr OrvCnOpticalPath::exportParameterPack(DroskSmartPtr<OrvScene> scene) {
  const OrvGuardSite site{"OrvCnOpticalPath::exportParameterPack", kOrvCnOpticalPathFile, __LINE__};
  return orvGuard(site, [&] {
    CnPathSteps steps(runner, scene);
    // The early return stores an empty pack in place of a filled one, and its outcome is what the
    // caller sees.
    if (!steps.checkAnalysisImage()) return steps.storeEmptyPack(site);
    // The pan switch is set before getCnContext and exportBalance receive the record, so both work
    // with the same switch as declare.
    CnContext record = orv_cn_optical_path::declaredRecord();
    steps.getCnContext(record);
    // Must come before the first export step; setParameterPack below hands over the pack once the
    // last one has run.
    steps.initParamPack();
    steps.exportNoise();
    steps.exportBalance(record);
    steps.exportArea(record);
    steps.exportFalloff();
    steps.exportManualTone(record);
    steps.exportDefects();
    steps.setParameterPack();
    return steps.result(site);
  });
}

// The names under which a scene or order holds its capabilities. Several differ from their class
// names, for instance "pan" for OrvPanDetectCapability and "color" for OrvColorAdjustCapability.
std::list<std::string> OrvCnOpticalPath::getCapabilityNames() {
  return {"sba",     "color",   "pan",      "fos",    "area", "orderOrientation", "noiseTable", "pnr",  "nra",
          "dtt",     "falloff", "contrast", "citras", "pfd",  "sharpenAdjust",    "blemish",    "date", "dust",
          "scratch", "redeye"};
}

std::string OrvCnOpticalPath::getName() { return "CN-Optical"; }

OrvErrorPtr OrvCnOpticalPath::initialize(const std::string &, const std::list<std::string> &excludedNames,
                                         OrvRegisterName &registry) {
  const OrvGuardSite site{"OrvCnOpticalPath::initialize", kOrvCnOpticalPathFile, __LINE__};
  return orvGuard(site, [&] {
    // An error from refuseExclusions ends the call before the first class is initialised, so there
    // is no partly filled registry to undo.
    if (OrvErrorPtr refused = refuseExclusions(excludedNames, site); refused != orvNoError) return refused;
    return orvInitializeCapabilityClasses(
        registry,
        {{"OrvColorAdjustCapability", &OrvColorAdjustCapability::initialize},
         {"OrvSbaCapability", &OrvSbaCapability::initialize},
         {"OrvPanDetectCapability", &OrvPanDetectCapability::initialize},
         {"OrvAreaCapability", &OrvAreaCapability::initialize},
         {"OrvOrderOrientationCapability", &OrvOrderOrientationCapability::initialize},
         {"OrvDttCapability", &OrvDttCapability::initialize},
         {"OrvContrastAdjustCapability", &OrvContrastAdjustCapability::initialize},
         {"OrvCitrasCapability", &OrvCitrasCapability::initialize},
         {"OrvPfdCapability", &OrvPfdCapability::initialize},
         {"OrvBlemishCapability", &OrvBlemishCapability::initialize},
         {"OrvDateCapability", &OrvDateCapability::initialize},
         {"OrvDustCapability", &OrvDustCapability::initialize},
         {"OrvScratchCapability", &OrvScratchCapability::initialize},
         {"OrvRedEyeCapability", &OrvRedEyeCapability::initialize}},
        site);
  });
}

// Ignores the context, so matching cannot tell one scene from another here; an order has to name
// this path.
OrvErrorPtr OrvCnOpticalPath::match(const DroskSmartPtr<OrvSceneContext> &, bool &matched, std::int32_t &score) {
  return orvMatchNothing(matched, score);
}

// Counterpart of initialize: it tears down rather than registers, and passes the Area teardown
// alone.
void OrvCnOpticalPath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
}

OrvErrorPtr OrvCnOpticalPath::verifyImage(const OrvImageData &image) {
  return verifyColorNegativeImage(image, {"OrvCnOpticalPath::verifyImage", kOrvCnOpticalPathFile, __LINE__});
}
