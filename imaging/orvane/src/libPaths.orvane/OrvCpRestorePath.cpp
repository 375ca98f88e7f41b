/*
 * Runs a slide-film scene through dye-fade analysis, then the colour and SRA steps, and finally
 * debug text and export. Capabilities are held by the scene under short names: declare acquires
 * "dyefade" there, and the later methods find it again by that name, so declare has to come first.
 * Most of the sequence sits in shared cp helpers, which take this path's own part as a callback.
 * Errors travel as return values compared with orvNoError, and a failed step ends its method at
 * once.
 */
#include "OrvCpRestorePath.h"

#include <vector>

#include "OrvDyefadeCapability.h"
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

namespace orv_cp_restore_path {

const char *const kOrvCpRestorePathFile = "orvane/src/libPaths.orvane/CP-Restore";

// The slope, gain and gamma flags of the dye-fade results, in the order
// the debug text reads them.
void dyefadeFlags(OrvDyefadeCapability &dyefade, OrvSraCapability &sra, const OrvDyefadeResults &results,
                  std::vector<CpDebugFlag> &flags) {
  // Both limits are strict, so a value equal to a limit is not flagged. A red slope of 0.85 sets
  // DF_RED_SIG and DF_RED_SIG_LOW, 1.2 sets only DF_RED_SIG, and 1.0 sets neither. A reader of the
  // text can thus tell a high slope from a low one.
  const auto outside = [](float value, float low, float high) { return value < low || value > high; };
  flags.push_back({"DYEFADE_ON", dyefade.isAnalysisEnabled});
  flags.push_back({"SRA_ON", sra.isAnalysisEnabled});
  flags.push_back({"DF_RED_SIG", outside(results.redSlope, 0.9f, 1.1f)});
  flags.push_back({"DF_RED_SIG_LOW", results.redSlope < 0.9f});
  flags.push_back({"DF_GREEN_SIG", outside(results.greenSlope, 0.9f, 1.1f)});
  flags.push_back({"DF_GREEN_SIG_LOW", results.greenSlope < 0.9f});
  flags.push_back({"DF_BLUE_SIG", outside(results.blueSlope, 0.9f, 1.1f)});
  flags.push_back({"DF_BLUE_SIG_LOW", results.blueSlope < 0.9f});
  // This band and the three neutral ones have no _LOW partner, so the flag tells that the value
  // left its band but not on which side. A coefficient of 0.5 and one of -0.1 give the same result
  // here.
  flags.push_back({"DF_RAW_MATRIX_SIG", outside(results.matrixCoeff, 0.0f, 0.4f)});
  flags.push_back({"DF_NEU_OFF_SIG", outside(results.neutralOffset, 0.1f, 0.3f)});
  flags.push_back({"DF_NEU_GAIN_SIG", outside(results.neutralGain, 1.5f, 2.0f)});
  flags.push_back({"DF_NEU_GAMMA_SIG", outside(results.neutralGamma, 0.9f, 1.1f)});
}

OrvErrorPtr createDebugTextToolStrings(const OrvScenePtr &scene, const std::string &pathName) {
  // The site holds this line number, so each lookup below and the results call report the same
  // place on failure.
  const PathSite site{"createDebugTextToolStrings", kOrvCpRestorePathFile, __LINE__};
  OrvDttCapabilityPtr dtt;
  if (OrvErrorPtr status = pathFindCapability(*scene, "dtt", "Dtt", site, dtt); status != orvNoError) return status;
  DroskSmartPtr<OrvSraCapability> sra;
  if (OrvErrorPtr status = pathFindCapability(*scene, "sra", "Sra", site, sra); status != orvNoError) return status;
  OrvDyefadeCapabilityPtr dyefade;
  if (OrvErrorPtr status = pathFindCapability(*scene, "dyefade", "DyeFade", site, dyefade); status != orvNoError)
    return status;
  // The callback captures the local pointers by reference, so it may only run while this call is
  // in progress and must not be kept for later.
  return cpWriteDebugText(
      scene, *dtt, pathName, 'Q',
      [&](std::vector<CpDebugFlag> &flags) -> OrvErrorPtr {
        // The results are read before the first flag is pushed, so a failed read returns its error
        // with no flag added.
        OrvDyefadeResults results;
        if (OrvErrorPtr status = dyefade->getResults(results); status != orvNoError)
          return orvPropagateError(status, site.function, site.file, site.line);
        dyefadeFlags(*dyefade, *sra, results, flags);
        return orvNoError;
      },
      site);
}

}  // namespace orv_cp_restore_path

using orv_cp_restore_path::kOrvCpRestorePathFile;

OrvCpRestorePath::~OrvCpRestorePath() = default;

OrvErrorPtr OrvCpRestorePath::declare(DroskSmartPtr<OrvScene> scene) {
  const char *const function = "OrvCpRestorePath::declare";
  return orvGuard({function, kOrvCpRestorePathFile, __LINE__}, [&]() -> OrvErrorPtr {
    const PathSite site{function, kOrvCpRestorePathFile, __LINE__};
    // The dye-fade acquisition is handed over as a callback, which leaves the moment it runs to
    // cpDeclareScene and gives that helper its error. The name must stay "dyefade", since
    // analysis, debug text and export look for it.
    return cpDeclareScene(scene, [&] { return pathAcquire<OrvDyefadeCapability>(scene, "dyefade", true, site); }, site);
  });
}

OrvErrorPtr OrvCpRestorePath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  // Passes this path itself so that the helper can work on its scenes. The last argument is true
  // here, while the digital-camera paths DC-Balance, DC-Enhanced and DC-Fastray pass false.
  return orvAnalyzeOrderScenes(*this, order, {"OrvCpRestorePath::analyzeOrder", kOrvCpRestorePathFile, __LINE__}, true);
}

OrvErrorPtr OrvCpRestorePath::analyzeScene(DroskSmartPtr<OrvScene> scene) {
  const char *const function = "OrvCpRestorePath::analyzeScene";
  return orvGuard({function, kOrvCpRestorePathFile, __LINE__}, [&]() -> OrvErrorPtr {
    const PathSite site{function, kOrvCpRestorePathFile, __LINE__};
    bool large = false;
    CpWorkingCopy copy;
    // Two outcomes leave here: an error, or an image that is not large. In the second case status
    // equals orvNoError, so the scene counts as analysed although no capability ran and no debug
    // text was written.
    if (OrvErrorPtr status = cpBeginAnalysis(*this, scene, copy, large, site); status != orvNoError || !large)
      return status;

    OrvDyefadeCapabilityPtr dyefade;
    // The lookup comes before the enabled test, so a scene without "dyefade" fails even if nobody
    // wants its analysis. A disabled one is passed over and the colour step still runs.
    if (OrvErrorPtr status = pathFindCapability(*scene, "dyefade", "Dyefade", site, dyefade); status != orvNoError)
      return status;
    if (dyefade->isAnalysisEnabled)
      if (OrvErrorPtr status = dyefade->analyze(scene, copy.data); status != orvNoError)
        return orvPropagateError(status, function, kOrvCpRestorePathFile, __LINE__);

    // These two variables link the steps: the colour step receives them first and the SRA step
    // gets the same ones afterwards. They start as no shift and not run, and the order of the two
    // calls must be kept.
    std::int16_t shifts[3] = {0, 0, 0};
    bool colorRan = false;
    if (OrvErrorPtr status = cpColorStep(scene, shifts, colorRan, site); status != orvNoError) return status;
    if (OrvErrorPtr status = cpSraStep(scene, shifts, colorRan, site); status != orvNoError) return status;
    // Reached only after every step above has succeeded. The debug text needs "dtt" and "sra" on
    // the scene as well as "dyefade", and a missing one comes back as an error from the callback.
    return cpFinishAnalysis(
        scene, copy, [&] { return orv_cp_restore_path::createDebugTextToolStrings(scene, getName()); }, site);
  });
}

OrvErrorPtr OrvCpRestorePath::exportParameterPack(DroskSmartPtr<OrvScene> scene) {
  const char *const function = "OrvCpRestorePath::exportParameterPack";
  return orvGuard({function, kOrvCpRestorePathFile, __LINE__}, [&]() -> OrvErrorPtr {
    const PathSite site{function, kOrvCpRestorePathFile, __LINE__};
    // Uses the name that declare acquired the capability under; renaming it in one place breaks
    // the other.
    return cpExportScene(scene, "dyefade", "Dyefade", nullptr,
                         {nullptr, "Exception occurred!Unable to create parameter pack."}, site);
  });
}

std::list<std::string> OrvCpRestorePath::getCapabilityNames() {
  // "dtt", "sra" and "dyefade" are also the keys of the lookups in this path, so their spelling
  // has to agree with those calls.
  return {"dtt",     "color", "sra",  "exposure", "sharpenAdjust", "area",   "luts6_postROMM_equalRGBshort.lut",
          "blemish", "date",  "dust", "redeye",   "scratch",       "dyefade"};
}

// analyzeScene passes this name on to the debug text, so a change here shows up there too.
std::string OrvCpRestorePath::getName() { return "CP-Restore"; }

// Exclusions are not read: the slide paths exclude nothing.
OrvErrorPtr OrvCpRestorePath::initialize(const std::string &, const std::list<std::string> &,
                                         OrvRegisterName &registry) {
  const OrvGuardSite site{"OrvCpRestorePath::initialize", kOrvCpRestorePathFile, __LINE__};
  return orvGuard(site, [&] { return cpInitializeClasses(registry, true, site); });
}

OrvErrorPtr OrvCpRestorePath::match(const DroskSmartPtr<OrvSceneContext> &, bool &matched, std::int32_t &score) {
  // The scene context is left unnamed and unread, so the answer does not depend on the scene.
  return orvMatchNothing(matched, score);
}

void OrvCpRestorePath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  // The area teardown is the only one listed; dye fade adds none here.
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
}

OrvErrorPtr OrvCpRestorePath::verifyImage(const OrvImageData &image) {
  return verifyColorPositiveImage(image, {"OrvCpRestorePath::verifyImage", kOrvCpRestorePathFile, __LINE__});
}
