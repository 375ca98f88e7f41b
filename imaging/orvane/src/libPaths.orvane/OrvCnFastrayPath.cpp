/*
 * Takes a colour-negative scene through three phases: declare sets up its capabilities, analysis
 * computes their results and exportParameterPack gathers them into a pack. Each phase builds a
 * CnPathSteps over the same runner, calls its steps in a fixed order and returns what result()
 * reports. Analysis has a roll-wide pass steered by kRollPlan and a scene-specific pass over one
 * CnContext record; passes() binds the two for analyzeOrder and analyzeScene. The path's own state
 * is just the runner reference, so nothing of one roll is kept here for the next.
 */
#include "OrvCnFastrayPath.h"

#include "OrvAreaCapability.h"
#include "OrvBlemishCapability.h"
#include "OrvCitrasCapability.h"
#include "OrvColorAdjustCapability.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvDateCapability.h"
#include "OrvDttCapability.h"
#include "OrvDustCapability.h"
#include "OrvOrder.h"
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

namespace orv_cn_fastray_path {

// Stands as the file in the guard sites, while __LINE__ counts lines of this source; read the two
// together with that in mind.
const char *const kOrvCnFastrayPathFile = "orvane/src/libPaths.orvane/CN-Fastray";

// The flags are positional and their names are plain comments, so two swapped values would still
// compile. Here color and fastray are the two that are on.
const CnRollPlan kRollPlan{"OrvCnFastrayPath::analyzeOrderWide",
                           kOrvCnFastrayPathFile,
                           /*runsAneOrder*/ false,
                           /*premiumCopy*/ false,
                           /*clipsCopy*/ false,
                           /*sharpeningAndFugc*/ false,
                           /*flesh*/ false,
                           /*pan*/ false,
                           /*filmLut*/ false,
                           /*scpLut*/ false,
                           /*color*/ true,
                           /*fastray*/ true,
                           /*scpLutBalance*/ false};

}  // namespace orv_cn_fastray_path

using orv_cn_fastray_path::kOrvCnFastrayPathFile;

OrvCnFastrayPath::OrvCnFastrayPath(CnStepRunner &runner) : runner(runner) {}

OrvCnFastrayPath::~OrvCnFastrayPath() = default;

OrvErrorPtr OrvCnFastrayPath::declare(DroskSmartPtr<OrvScene> scene) {
  // __LINE__ is taken here, so whatever is reported with this site carries this line and not that
  // of the step that failed.
  const OrvGuardSite site{"OrvCnFastrayPath::declare", kOrvCnFastrayPathFile, __LINE__};
  return orvGuard(site, [&] {
    // No balance switch: "color" and scene balance only.
    const CnContext record;
    CnPathSteps steps(runner, scene);
    // The image goes in before any capability is declared, and collectData closes the list once
    // all of them are.
    steps.putAnalysisImageInPortfolio(kOpuAnalysisImageSize);
    steps.declareBalance(record);
    steps.declareArea();
    steps.declareDtt();
    steps.declareManualTone();
    steps.declareDefects();
    steps.collectData();
    return steps.result(site);
  });
}

OrvErrorPtr OrvCnFastrayPath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return cnAnalyzeOrder({"OrvCnFastrayPath::analyzeOrder", kOrvCnFastrayPathFile, __LINE__}, order, passes());
}

// Uses the same pair of passes as analyzeOrder, so a scene analysed alone runs through the same
// path code as one analysed with its order.
OrvErrorPtr OrvCnFastrayPath::analyzeScene(DroskSmartPtr<OrvScene> scene) {
  return cnAnalyzeSceneThroughRoll({"OrvCnFastrayPath::analyzeScene", kOrvCnFastrayPathFile, __LINE__}, scene,
                                   passes());
}

// Built afresh on each call and bound to this object, so the pair must not be used after the path
// is gone.
CnPasses OrvCnFastrayPath::passes() {
  return cnPassesOf(*this, &OrvCnFastrayPath::analyzeOrderWide, &OrvCnFastrayPath::CnFastray_analyzeSceneSpecific);
}

// Decides nothing itself: what the roll pass does for this path is set in kRollPlan, and a change
// belongs there.
OrvErrorPtr OrvCnFastrayPath::analyzeOrderWide(const DroskSmartPtr<OrvOrder> &order, CnContextList &list) {
  return cnAnalyzeOrderWide(orv_cn_fastray_path::kRollPlan, *this, runner, order, list);
}

// The record must already carry its scene, since both the steps and the debug text take it from
// there.
OrvErrorPtr OrvCnFastrayPath::CnFastray_analyzeSceneSpecific(CnContext &record) {
  const OrvGuardSite site{"OrvCnFastrayPath::CnFastray_analyzeSceneSpecific", kOrvCnFastrayPathFile, __LINE__};
  return orvGuard(site, [&] {
    CnPathSteps steps(runner, record.scene);
    steps.analyzePostBalance(record);
    steps.getCnContext(record);
    steps.balanceAreaImage(record);
    steps.analyzeArea(record);
    steps.analyzeManualTone(record);
    // A step without a method of its own in CnPathSteps is given as a lambda with a pair of
    // labels, so that it still goes through the runner. The letter M stands both in the label and
    // in the argument; keep the two alike.
    steps.step({"createDebugTextToolStrings", "M"}, [&] {
      return cnCreateDebugTextToolStrings(record.scene, getName(), {'M', false, kOrvCnFastrayPathFile});
    });
    // Comes after the debug text, which is therefore made before the defect results of this run
    // exist.
    steps.analyzeDefects(record);
    return steps.result(site);
  });
}

OrvErrorPtr OrvCnFastrayPath::exportParameterPack(DroskSmartPtr<OrvScene> scene) {
  const OrvGuardSite site{"OrvCnFastrayPath::exportParameterPack", kOrvCnFastrayPathFile, __LINE__};
  return orvGuard(site, [&] {
    CnPathSteps steps(runner, scene);
    // Without a usable analysis image the scene gets an empty pack and the method ends here,
    // before any record or export step is touched.
    if (!steps.checkAnalysisImage()) return steps.storeEmptyPack(site);
    CnContext record;
    steps.getCnContext(record);
    // Opens the pack that the export steps below add to; setParameterPack must follow the last of
    // them, or its contents would be incomplete.
    steps.initParamPack();
    steps.exportBalance(record);
    steps.exportArea(record);
    steps.exportManualTone(record);
    steps.exportDefects();
    steps.setParameterPack();
    return steps.result(site);
  });
}

// These are instance names, not class names. Thirteen of them stand against twelve classes in
// initialize, so neither list can be derived from the other.
std::list<std::string> OrvCnFastrayPath::getCapabilityNames() {
  return {"sba", "color",   "fos",  "area", "dtt",     "contrast", "citras",
          "pfd", "blemish", "date", "dust", "scratch", "redeye"};
}

std::string OrvCnFastrayPath::getName() { return "CN-Fastray"; }

OrvErrorPtr OrvCnFastrayPath::initialize(const std::string &, const std::list<std::string> &excludedNames,
                                         OrvRegisterName &registry) {
  const OrvGuardSite site{"OrvCnFastrayPath::initialize", kOrvCnFastrayPathFile, __LINE__};
  return orvGuard(site, [&] {
    // Checked first, so that a refused request leaves the registry untouched. The install
    // directory is not used.
    if (OrvErrorPtr refused = refuseExclusions(excludedNames, site); refused != orvNoError) return refused;
    // Each string is paired by hand with its function; the compiler does not notice a name set
    // beside the wrong class.
    return orvInitializeCapabilityClasses(registry,
                                          {{"OrvColorAdjustCapability", &OrvColorAdjustCapability::initialize},
                                           {"OrvSbaCapability", &OrvSbaCapability::initialize},
                                           {"OrvAreaCapability", &OrvAreaCapability::initialize},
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

// The scene context is not looked at, so the answer is the same for every scene.
OrvErrorPtr OrvCnFastrayPath::match(const DroskSmartPtr<OrvSceneContext> &, bool &matched, std::int32_t &score) {
  return orvMatchNothing(matched, score);
}

// In spite of its name this ends capabilities: it hands the Area teardown to
// orvTerminateCapabilities along with the caller's record of names.
void OrvCnFastrayPath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
}

OrvErrorPtr OrvCnFastrayPath::verifyImage(const OrvImageData &image) {
  return verifyColorNegativeImage(image, {"OrvCnFastrayPath::verifyImage", kOrvCnFastrayPathFile, __LINE__});
}
