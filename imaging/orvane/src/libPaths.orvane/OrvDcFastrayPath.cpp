/*
 * Runs digital-camera scenes without the balance pair and lets the configuration drop area and any
 * of the five defect capabilities. initialize stores the exclusions in the object, and switches()
 * turns them into the one set that declare, analysis and export all use. Because of this shared
 * state initialize must come before the first scene, and the exclusions must not change between
 * the steps of a scene. Class registration and teardown read the same exclusions, so what was left
 * out at the start stays out.
 */
#include "OrvDcFastrayPath.h"

#include "OrvAreaCapability.h"
#include "OrvBlemishCapability.h"
#include "OrvColorAdjustCapability.h"
#include "OrvDateCapability.h"
#include "OrvDttCapability.h"
#include "OrvDustCapability.h"
#include "OrvLightingAdjustCapability.h"
#include "OrvNoiseTableCapability.h"
#include "OrvNraCapability.h"
#include "OrvOrder.h"
#include "OrvPnrCapability.h"
#include "OrvRedEyeCapability.h"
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

namespace orv_dc_fastray_path {

const char *const kOrvDcFastrayPathFile = "orvane/src/libPaths.orvane/DC-Fastray";

}  // namespace orv_dc_fastray_path

using orv_dc_fastray_path::kOrvDcFastrayPathFile;

OrvDcFastrayPath::~OrvDcFastrayPath() = default;

OrvErrorPtr OrvDcFastrayPath::declare(DroskSmartPtr<OrvScene> scene) {
  const OrvGuardSite site{"OrvDcFastrayPath::declare", kOrvDcFastrayPathFile, __LINE__};
  return orvGuard(site, [&] {
    OrvErrorPtr status;
    // Taken from the stored exclusions, so an excluded capability is not asked for on the scene.
    const DcSwitches on = switches();
    DigitalCameraPath::dcDeclare(status, scene, on.balance, on.area, on.defects[0], on.defects[1], on.defects[2],
                                 on.defects[3], on.defects[4]);
    // The status argument has to be tested here, since opuCollectData writes to it next.
    if (status != orvNoError) return orvPropagateError(status, site.function, site.file, __LINE__);
    opuCollectData(status, scene);
    // Success also leaves through this call, so no separate return is needed for it.
    return orvPropagateError(status, site.function, site.file, __LINE__);
  });
}

OrvErrorPtr OrvDcFastrayPath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  // The scenes are worked through by the shared helper with this object as the path.
  return orvAnalyzeOrderScenes(*this, order, {"OrvDcFastrayPath::analyzeOrder", kOrvDcFastrayPathFile, __LINE__},
                               false);
}

OrvErrorPtr OrvDcFastrayPath::analyzeScene(DroskSmartPtr<OrvScene> scene) {
  const OrvGuardSite site{"OrvDcFastrayPath::analyzeScene", kOrvDcFastrayPathFile, __LINE__};
  // Name and version come through the slots, so that the premium class's
  // image check and debug text name it.
  return orvGuard(site, [&] {
    // Uses the same switches as declare, so analysis does not ask for a capability that was
    // excluded there. No debug bits are requested from the digital balance, which this path does
    // not declare.
    return dcGatedAnalysis(scene, switches(), getName(), getVersion(), false, 'T',
                           {site.function, site.file, site.line});
  });
}

OrvErrorPtr OrvDcFastrayPath::exportParameterPack(DroskSmartPtr<OrvScene> scene) {
  const OrvGuardSite site{"OrvDcFastrayPath::exportParameterPack", kOrvDcFastrayPathFile, __LINE__};
  // The noise capabilities are analysed but this path renders without them.
  return orvGuard(site, [&] { return dcGatedExport(scene, switches(), {site.function, site.file, site.line}); });
}

// Inverts the exclusions: an excluded capability is a switch that is off. The first and last
// values are fixed at false, for the balance and for the noise rendering. With only "date"
// excluded the result is {false, true, {true, false, true, true, true}, false}. The defect order
// must stay blemish, date, dust, redeye, scratch, because declare passes them on by index.
DcSwitches OrvDcFastrayPath::switches() const {
  return {false,
          !exclusions.areaExcluded,
          {!exclusions.blemishExcluded, !exclusions.dateExcluded, !exclusions.dustExcluded,
           !exclusions.redeyeExcluded, !exclusions.scratchExcluded},
          false};
}

std::list<std::string> OrvDcFastrayPath::getCapabilityNames() {
  // The list is fixed and still names a capability that the configuration has excluded.
  return {"area", "lighting", "color",   "sra",  "sharpenAdjust", "dtt",    "noiseTable",
          "pnr",  "nra",      "blemish", "date", "dust",          "redeye", "scratch"};
}

// Gives the very list that exclusions.apply checks against, so a name offered here is one that
// initialize accepts.
std::list<std::string> OrvDcFastrayPath::getExcludableCapabilityNames() { return OrvDcExclusions::excludableNames(); }

std::string OrvDcFastrayPath::getName() { return "DC-Fastray"; }

OrvErrorPtr OrvDcFastrayPath::initialize(const std::string &, const std::list<std::string> &excludedNames,
                                         OrvRegisterName &registry) {
  const OrvGuardSite site{"OrvDcFastrayPath::initialize", kOrvDcFastrayPathFile, __LINE__};
  return orvGuard(site, [&] {
    // Must run before the class list is built, because the entries below read these switches. An
    // unknown name returns here, before any class has been handed over for registration.
    if (OrvErrorPtr status = exclusions.apply(excludedNames, site); status != orvNoError) return status;
    // A class left out here is one no scene of this path will acquire.
    const auto unless = orvCapabilityClassUnless;
    // Eight classes are unconditional and six depend on an exclusion. Each condition has to name
    // the switch of its own class; a mismatch would leave out a class that declare still asks for.
    return orvInitializeCapabilityClasses(
        registry,
        {unless(exclusions.areaExcluded, {"OrvAreaCapability", &OrvAreaCapability::initialize}),
         {"OrvColorAdjustCapability", &OrvColorAdjustCapability::initialize},
         {"OrvSraCapability", &OrvSraCapability::initialize},
         {"OrvLightingAdjustCapability", &OrvLightingAdjustCapability::initialize},
         {"OrvSharpenAdjustCapability", &OrvSharpenAdjustCapability::initialize},
         {"OrvDttCapability", &OrvDttCapability::initialize},
         {"OrvNraCapability", &OrvNraCapability::initialize},
         {"OrvPnrCapability", &OrvPnrCapability::initialize},
         {"OrvNoiseTableCapability", &OrvNoiseTableCapability::initialize},
         unless(exclusions.blemishExcluded, {"OrvBlemishCapability", &OrvBlemishCapability::initialize}),
         unless(exclusions.dateExcluded, {"OrvDateCapability", &OrvDateCapability::initialize}),
         unless(exclusions.dustExcluded, {"OrvDustCapability", &OrvDustCapability::initialize}),
         unless(exclusions.redeyeExcluded, {"OrvRedEyeCapability", &OrvRedEyeCapability::initialize}),
         unless(exclusions.scratchExcluded, {"OrvScratchCapability", &OrvScratchCapability::initialize})},
        site);
  });
}

OrvErrorPtr OrvDcFastrayPath::match(const DroskSmartPtr<OrvSceneContext> &, bool &matched, std::int32_t &score) {
  // Ignores the context, so the configured exclusions and the scene have no influence on the
  // answer.
  return orvMatchNothing(matched, score);
}

// Reads the exclusions that initialize stored. Without any, area is torn down, and no balance
// teardown is listed because this path does not set up that class.
void OrvDcFastrayPath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  // An excluded area capability was never set up by this path.
  if (!exclusions.areaExcluded) orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
}

OrvErrorPtr OrvDcFastrayPath::verifyImage(const OrvImageData &image) {
  // Accepts the same two constants as DC-Balance and DC-Enhanced, given as one bit each;
  // exclusions do not affect this check.
  return verifyDigitalCameraImage(image, (1u << ORV_RIM12) | (1u << ORV_ROM12),
                                  {"OrvDcFastrayPath::verifyImage", kOrvDcFastrayPathFile, __LINE__});
}
