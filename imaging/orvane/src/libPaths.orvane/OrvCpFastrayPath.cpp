/*
 * Analyses a slide scene with the short chain of three-band table, colour step and rendering
 * adjustment, all through the shared slide helpers. There is no digital balance, so the channel
 * shifts start at zero and reach the rendering step just as the colour step leaves them. The table
 * capability has to be declared on the scene before analysis or export uses its key. Any step's
 * error ends the analysis at once, before the debug text is handed over.
 */
#include "OrvCpFastrayPath.h"

#include <vector>

#include "Orv3BandLutCapability.h"
#include "OrvOrder.h"
#include "OrvScene.h"
#include "cpPathFlow.h"
#include "orvAnalyzeOrderScenes.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvTerminateCapabilities.h"
#include "pathAcquire.h"
#include "pathUtils.h"

namespace orv_cp_fastray_path {

const char *const kOrvCpFastrayPathFile = "orvane/src/libPaths.orvane/CP-Fastray";

// Looks up both capabilities before any writing starts, so a missing one ends the step with its
// lookup error. The flags come from the rendering adjustment alone.
OrvErrorPtr createDebugTextToolStrings(const OrvScenePtr &scene, const std::string &pathName) {
  const PathSite site{"createDebugTextToolStrings", kOrvCpFastrayPathFile, __LINE__};
  OrvDttCapabilityPtr dtt;
  if (OrvErrorPtr status = pathFindCapability(*scene, "dtt", "Dtt", site, dtt); status != orvNoError) return status;
  DroskSmartPtr<OrvSraCapability> sra;
  if (OrvErrorPtr status = pathFindCapability(*scene, "sra", "Sra", site, sra); status != orvNoError) return status;
  return cpWriteDebugText(
      scene, *dtt, pathName, 'P',
      [&](std::vector<CpDebugFlag> &flags) -> OrvErrorPtr {
        cpSraFlags(*sra, flags);
        return orvNoError;
      },
      site);
}

}  // namespace orv_cp_fastray_path

using orv_cp_fastray_path::kOrvCpFastrayPathFile;

OrvCpFastrayPath::~OrvCpFastrayPath() = default;

OrvErrorPtr OrvCpFastrayPath::declare(DroskSmartPtr<OrvScene> scene) {
  const char *const function = "OrvCpFastrayPath::declare";
  return orvGuard({function, kOrvCpFastrayPathFile, __LINE__}, [&]() -> OrvErrorPtr {
    const PathSite site{function, kOrvCpFastrayPathFile, __LINE__};
    // The table is the only capability this path adds to the shared declaration; its key is the
    // one export passes on.
    return cpDeclareScene(scene, [&] { return pathAcquire<Orv3BandLutCapability>(scene, kCpThreeBandLutKey, true, site); }, site);
  });
}

OrvErrorPtr OrvCpFastrayPath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return orvAnalyzeOrderScenes(*this, order, {"OrvCpFastrayPath::analyzeOrder", kOrvCpFastrayPathFile, __LINE__},
                               false);
}

OrvErrorPtr OrvCpFastrayPath::analyzeScene(DroskSmartPtr<OrvScene> scene) {
  const char *const function = "OrvCpFastrayPath::analyzeScene";
  return orvGuard({function, kOrvCpFastrayPathFile, __LINE__}, [&]() -> OrvErrorPtr {
    const PathSite site{function, kOrvCpFastrayPathFile, __LINE__};
    bool large = false;
    CpWorkingCopy copy;
    // Both an error and an image not reported as large leave here; in the second case the caller
    // gets the plain status and no step has run.
    if (OrvErrorPtr status = cpBeginAnalysis(*this, scene, copy, large, site); status != orvNoError || !large)
      return status;
    // Runs before the colour and rendering steps, and is the only one of the three that is handed
    // the working copy.
    if (OrvErrorPtr status = cpThreeBandLutStep(scene, copy.data, site); status != orvNoError) return status;
    // No balance is mixed into these shifts, so they go to cpSraStep directly, with nothing to
    // subtract first.
    std::int16_t shifts[3] = {0, 0, 0};
    // Tells cpSraStep whether the colour step ran, which zero shifts alone could not show.
    bool colorRan = false;
    if (OrvErrorPtr status = cpColorStep(scene, shifts, colorRan, site); status != orvNoError) return status;
    if (OrvErrorPtr status = cpSraStep(scene, shifts, colorRan, site); status != orvNoError) return status;
    return cpFinishAnalysis(
        scene, copy, [&] { return orv_cp_fastray_path::createDebugTextToolStrings(scene, getName()); }, site);
  });
}

OrvErrorPtr OrvCpFastrayPath::exportParameterPack(DroskSmartPtr<OrvScene> scene) {
  const char *const function = "OrvCpFastrayPath::exportParameterPack";
  return orvGuard({function, kOrvCpFastrayPathFile, __LINE__}, [&]() -> OrvErrorPtr {
    const PathSite site{function, kOrvCpFastrayPathFile, __LINE__};
    // The null pointer stands where a path with a further capability would pass that capability's
    // key.
    return cpExportScene(scene, kCpThreeBandLutKey, "3BandLut", nullptr,
                         {nullptr, "Exception occurred!Unable to create parameter pack."}, site);
  });
}

std::list<std::string> OrvCpFastrayPath::getCapabilityNames() {
  return {"dtt",     "color", "sra",  "exposure", "sharpenAdjust", "area", "luts6_postROMM_equalRGBshort.lut",
          "blemish", "date",  "dust", "redeye",   "scratch"};
}

std::string OrvCpFastrayPath::getName() { return "CP-Fastray"; }

// Exclusions are not read: the slide paths exclude nothing.
OrvErrorPtr OrvCpFastrayPath::initialize(const std::string &, const std::list<std::string> &,
                                         OrvRegisterName &registry) {
  const OrvGuardSite site{"OrvCpFastrayPath::initialize", kOrvCpFastrayPathFile, __LINE__};
  return orvGuard(site, [&] { return cpInitializeClasses(registry, false, site); });
}

OrvErrorPtr OrvCpFastrayPath::match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched,
                                    std::int32_t &score) {
  const OrvGuardSite site{"OrvCpFastrayPath::match", kOrvCpFastrayPathFile, __LINE__};
  return orvGuard(site, [&] {
    // ORV_ROM12 is the only metric offered for a match, the same one the family's image check
    // accepts, so matching and checking have to be changed together.
    return orvMatchSceneContext(sceneContext, {3, 4, 10}, {ORV_ROM12}, {0, false, site.function, site.file, site.line},
                                matched, score);
  });
}

void OrvCpFastrayPath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  // Only the area teardown is registered, since this path acquires no balance capability.
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
}

OrvErrorPtr OrvCpFastrayPath::verifyImage(const OrvImageData &image) {
  // The shared check builds its refusal from getName and getVersion, so the message names this
  // path without any text of its own here.
  return verifyColorPositiveImage(image, {"OrvCpFastrayPath::verifyImage", kOrvCpFastrayPathFile, __LINE__});
}
