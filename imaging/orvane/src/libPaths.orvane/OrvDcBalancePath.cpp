/*
 * Puts a digital-camera scene through the shared method group with the balance pair, the area
 * capability and all five defect capabilities declared. The class holds no switches: each step
 * passes its own fixed set, and the sets for analysis and export differ on purpose. Capabilities
 * declared on the scene carry the state from one step to the next, so declare must come before
 * analysis and export. Exclusions from the configuration have no effect on any step.
 */
#include "OrvDcBalancePath.h"

#include "OrvAreaCapability.h"
#include "OrvBlemishCapability.h"
#include "OrvColorAdjustCapability.h"
#include "OrvDSbaCapability.h"
#include "OrvDateCapability.h"
#include "OrvDttCapability.h"
#include "OrvDustCapability.h"
#include "OrvLightingAdjustCapability.h"
#include "OrvNoiseTableCapability.h"
#include "OrvNraCapability.h"
#include "OrvOrder.h"
#include "OrvPnrCapability.h"
#include "OrvRedEyeCapability.h"
#include "OrvSbaCapability.h"
#include "OrvScene.h"
#include "OrvScratchCapability.h"
#include "OrvSharpenAdjustCapability.h"
#include "OrvSraCapability.h"
#include "dcMethods.h"
#include "dcPathSteps.h"
#include "orvAnalyzeOrderScenes.h"
#include "orvInitializeCapabilityClasses.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvTerminateCapabilities.h"
#include "pathUtils.h"

namespace orv_dc_balance_path {

const char *const kOrvDcBalancePathFile = "orvane/src/libPaths.orvane/DC-Balance";

}  // namespace orv_dc_balance_path

using orv_dc_balance_path::kOrvDcBalancePathFile;

OrvDcBalancePath::~OrvDcBalancePath() = default;

OrvErrorPtr OrvDcBalancePath::declare(DroskSmartPtr<OrvScene> scene) {
  // This site gives the guard one fixed line, whereas the orvPropagateError calls below pass their
  // own __LINE__, so a reported error tells which of the two calls failed.
  const OrvGuardSite site{"OrvDcBalancePath::declare", kOrvDcBalancePathFile, __LINE__};
  return orvGuard(site, [&] {
    // The method group reports through this first argument instead of a return value, so it has to
    // be tested after each call before the next one overwrites it.
    OrvErrorPtr status;
    // The balance pair stays switched on as the method group leaves it.
    DigitalCameraPath::dcDeclare(status, scene, true, true, true, true, true, true, true);
    if (status != orvNoError) return orvPropagateError(status, site.function, site.file, __LINE__);
    // Runs only once the capabilities have been declared without error.
    opuCollectData(status, scene);
    // No test is needed before this return: success and failure both leave through
    // orvPropagateError.
    return orvPropagateError(status, site.function, site.file, __LINE__);
  });
}

OrvErrorPtr OrvDcBalancePath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  // Hands over this path so that the helper can work on the order's scenes; the final false
  // differs from CP-Restore, which passes true.
  return orvAnalyzeOrderScenes(*this, order, {"OrvDcBalancePath::analyzeOrder", kOrvDcBalancePathFile, __LINE__},
                               false);
}

OrvErrorPtr OrvDcBalancePath::analyzeScene(DroskSmartPtr<OrvScene> scene) {
  const OrvGuardSite site{"OrvDcBalancePath::analyzeScene", kOrvDcBalancePathFile, __LINE__};
  // Area is declared and exported, but its analysis is left to the export;
  // the debug text carries the digital scene balance's bits.
  return orvGuard(site, [&] {
    // The braces are a DcSwitches value: balance first, then area, then the five defects in the
    // order blemish, date, dust, redeye, scratch, and one last switch. Here area and the last
    // switch are off. The letter 'R' is this path's own; DC-Enhanced passes 'S' and DC-Fastray
    // 'T'.
    return dcGatedAnalysis(scene, {true, false, {true, true, true, true, true}, false}, getName(), getVersion(), true,
                           'R', {site.function, site.file, site.line});
  });
}

OrvErrorPtr OrvDcBalancePath::exportParameterPack(DroskSmartPtr<OrvScene> scene) {
  const OrvGuardSite site{"OrvDcBalancePath::exportParameterPack", kOrvDcBalancePathFile, __LINE__};
  return orvGuard(site, [&] {
    // Compared with analyzeScene, area and the last switch turn from false to true, while balance
    // and the defects stay on. The two sets are not meant to be merged into one.
    return dcGatedExport(scene, {true, true, {true, true, true, true, true}, true}, {site.function, site.file, site.line});
  });
}

std::list<std::string> OrvDcBalancePath::getCapabilityNames() {
  // Sixteen names stand against sixteen classes in initialize. A capability added to one list
  // needs its entry in the other as well.
  return {"area",       "sba", "dsba", "lighting", "color", "sra",  "sharpenAdjust", "dtt",
          "noiseTable", "pnr", "nra",  "blemish",  "date",  "dust", "redeye",        "scratch"};
}

// Empty to agree with initialize, which does not read the configured exclusions.
std::list<std::string> OrvDcBalancePath::getExcludableCapabilityNames() { return {}; }

// analyzeScene gives this name to the shared analysis together with the version.
std::string OrvDcBalancePath::getName() { return "DC-Balance"; }

OrvErrorPtr OrvDcBalancePath::initialize(const std::string &, const std::list<std::string> &,
                                         OrvRegisterName &registry) {
  // This path has no exclusions: a configured one is ignored.
  const OrvGuardSite site{"OrvDcBalancePath::initialize", kOrvDcBalancePathFile, __LINE__};
  return orvGuard(site, [&] {
    // Each entry pairs a class name with that class's static initialize function. The list is
    // fixed, so every class is handed over whatever the configuration says.
    return orvInitializeCapabilityClasses(registry,
                                          {{"OrvAreaCapability", &OrvAreaCapability::initialize},
                                           {"OrvDSbaCapability", &OrvDSbaCapability::initialize},
                                           {"OrvSbaCapability", &OrvSbaCapability::initialize},
                                           {"OrvColorAdjustCapability", &OrvColorAdjustCapability::initialize},
                                           {"OrvSraCapability", &OrvSraCapability::initialize},
                                           {"OrvLightingAdjustCapability", &OrvLightingAdjustCapability::initialize},
                                           {"OrvSharpenAdjustCapability", &OrvSharpenAdjustCapability::initialize},
                                           {"OrvDttCapability", &OrvDttCapability::initialize},
                                           {"OrvNraCapability", &OrvNraCapability::initialize},
                                           {"OrvPnrCapability", &OrvPnrCapability::initialize},
                                           {"OrvNoiseTableCapability", &OrvNoiseTableCapability::initialize},
                                           {"OrvBlemishCapability", &OrvBlemishCapability::initialize},
                                           {"OrvDateCapability", &OrvDateCapability::initialize},
                                           {"OrvDustCapability", &OrvDustCapability::initialize},
                                           {"OrvRedEyeCapability", &OrvRedEyeCapability::initialize},
                                           {"OrvScratchCapability", &OrvScratchCapability::initialize}},
                                          site);
  });
}

OrvErrorPtr OrvDcBalancePath::match(const DroskSmartPtr<OrvSceneContext> &, bool &matched, std::int32_t &score) {
  // The context is not read, so this path gives the same answer for every scene.
  return orvMatchNothing(matched, score);
}

void OrvDcBalancePath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  // Scene balance has a teardown here beside area, because this path sets up the digital balance
  // class as well.
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown, orvDSbaTeardown});
}

OrvErrorPtr OrvDcBalancePath::verifyImage(const OrvImageData &image) {
  // Builds a mask with one bit for each of the two constants and leaves the check to the shared
  // function. Another accepted value is added by or-ing in its own bit.
  return verifyDigitalCameraImage(image, (1u << ORV_RIM12) | (1u << ORV_ROM12),
                                  {"OrvDcBalancePath::verifyImage", kOrvDcBalancePathFile, __LINE__});
}
