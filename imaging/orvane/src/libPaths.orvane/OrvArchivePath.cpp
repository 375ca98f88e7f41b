/*
 * Takes an archive scene through three phases: declare acquires the capabilities, analyzeScene
 * runs them, and exportParameterPack gathers their results into one pack on the scene. This class
 * has no fields of its own to carry results between phases; they stay with the scene's
 * capabilities, which analysis and export look up by name, so declare has to come first. Within
 * analysis, the colour shifts flow on into the rendering adjustment and the area step. A failing
 * step ends its phase at once.
 */
#include "OrvArchivePath.h"

#include <new>
#include <vector>

#include "OrvAreaCapability.h"
#include "OrvBlemishCapability.h"
#include "OrvColorAdjustCapability.h"
#include "OrvDateCapability.h"
#include "OrvDttCapability.h"
#include "OrvDustCapability.h"
#include "OrvNoiseTableCapability.h"
#include "OrvNraCapability.h"
#include "OrvOrder.h"
#include "OrvPnrCapability.h"
#include "OrvRedEyeCapability.h"
#include "OrvScratchCapability.h"
#include "OrvSraCapability.h"
#include "archiveMethods.h"
#include "areaMethods.h"
#include "cpPathFlow.h"
#include "defectMethods.h"
#include "ixFlashState.h"
#include "noiseMethods.h"
#include "OrvScene.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvAnalyzeOrderScenes.h"
#include "orvInitializeCapabilityClasses.h"
#include "orvPropagateError.h"
#include "pathAcquire.h"
#include "pathFindCapability.h"
#include "pathUtils.h"
#include "orvTerminateCapabilities.h"
#include "orvVerifyImageFormat.h"

namespace orv_archive_path {

const char *const kOrvArchivePathFile = "orvane/src/libPaths.orvane/archive";


// Also receives closing statuses that nobody tested, such as the one at the end of declare, so
// orvNoError has to come through it as success.
OrvErrorPtr withContext(const OrvErrorPtr &status, const char *function, std::int32_t line) {
  return orvPropagateError(status, function, kOrvArchivePathFile, line);
}

// The noise and rendering corrections that acted on the scene, as the
// debug-text letter and bits.
OrvErrorPtr createDebugTextToolStrings(const OrvScenePtr &scene, const std::string &pathName) {
  const PathSite site{"createDebugTextToolStrings", kOrvArchivePathFile, __LINE__};
  OrvDttCapabilityPtr dtt;
  if (OrvErrorPtr status = pathFindCapability(*scene, "dtt", "Dtt", site, dtt); status != orvNoError) return status;
  DroskSmartPtr<OrvNraCapability> nra;
  if (OrvErrorPtr status = pathFindCapability(*scene, "nra", "Nra", site, nra); status != orvNoError) return status;
  DroskSmartPtr<OrvSraCapability> sra;
  if (OrvErrorPtr status = pathFindCapability(*scene, "sra", "Sra", site, sra); status != orvNoError) return status;
  // The callback only appends to flags, and the order of its calls is the order of the entries:
  // NRA_ON, NRA_USED, then whatever cpSraFlags adds.
  return cpWriteDebugText(
      scene, *dtt, pathName, 'U',
      [&](std::vector<CpDebugFlag> &flags) -> OrvErrorPtr {
        OrvNraReductionState state;
        // Read before the first push, so a failure here returns with flags as they were.
        if (OrvErrorPtr status = nra->getReductionState(state); status != orvNoError)
          return orvPropagateError(status, site.function, site.file, site.line);
        // The first flag gives the setting, the second the state just read, so the two can differ.
        flags.push_back({"NRA_ON", nra->isAnalysisEnabled});
        flags.push_back({"NRA_USED", state.reductionUsed});
        cpSraFlags(*sra, flags);
        return orvNoError;
      },
      site);
}

}  // namespace orv_archive_path

using orv_archive_path::kOrvArchivePathFile;

OrvArchivePath::~OrvArchivePath() = default;

// Tests the status after each step and stops at the first failure, which leaves the later
// capabilities undeclared. Calls that take status as their first argument report through it.
// pathAcquire returns its status and is already given the site, so its failures go back without
// withContext.
OrvErrorPtr OrvArchivePath::declare(DroskSmartPtr<OrvScene> scene) {
  using orv_archive_path::withContext;
  const char *const function = "OrvArchivePath::declare";
  return orvGuard({function, kOrvArchivePathFile, __LINE__}, [&]() -> OrvErrorPtr {
    const PathSite site{function, kOrvArchivePathFile, __LINE__};
    OrvErrorPtr status;
    opuPutAnalysisImageInPortfolio(status, scene, kOpuAnalysisImageSize, kOpuAnalysisImageName);
    if (status != orvNoError) return withContext(status, function, __LINE__);
    declareArea(status, scene);
    if (status != orvNoError) return withContext(status, function, __LINE__);
    declareNoise(status, scene, kNraNoiseReduction);
    if (status != orvNoError) return withContext(status, function, __LINE__);
    // analyzeDefects and exportDefects are given the same five flags; a change to one of them
    // belongs in all three calls.
    declareDefects(status, scene, false, false, false, false, false);
    if (status != orvNoError) return withContext(status, function, __LINE__);
    if (status = pathAcquire<OrvColorAdjustCapability>(scene, "color", false, site); status != orvNoError)
      return status;
    if (status = pathAcquire<OrvDttCapability>(scene, "dtt", true, site); status != orvNoError) return status;
    if (status = pathAcquire<OrvSraCapability>(scene, "sra", true, site); status != orvNoError) return status;
    opuCollectData(status, scene);
    return withContext(status, function, __LINE__);
  });
}

// No catch wrapper: each scene's analysis catches for itself.
OrvErrorPtr OrvArchivePath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return orvAnalyzeOrderScenes(*this, order, {"OrvArchivePath::analyzeOrder", kOrvArchivePathFile, __LINE__}, false);
}

// Runs noise, colour, rendering adjustment, area, debug text and defects in that order. The order
// carries data: the colour step fills shifts, which the rendering adjustment and the area step
// then read, and the debug text reports on capabilities that have run by then.
OrvErrorPtr OrvArchivePath::analyzeScene(DroskSmartPtr<OrvScene> scene) {
  using orv_archive_path::withContext;
  const char *const function = "OrvArchivePath::analyzeScene";
  return orvGuard({function, kOrvArchivePathFile, __LINE__}, [&]() -> OrvErrorPtr {
    const PathSite site{function, kOrvArchivePathFile, __LINE__};
    bool large = false;
    OrvErrorPtr status = pathAnalysisImageLarge(scene, large, site);
    if (status != orvNoError) return status;
    // A scene without a large enough analysis image counts as a success with nothing analysed.
    // exportParameterPack makes the same test and stores an empty pack for it, so the two have to
    // agree.
    if (!large) return orvNoError;

    // Checked here before any analysis starts, and kept until the end because the defect step
    // takes its address.
    OrvImageData image;
    if (status = scene->getImage(image); status != orvNoError) return withContext(status, function, __LINE__);
    if (status = verifyImage(image); status != orvNoError) return withContext(status, function, __LINE__);
    // Only the flash fields are read from it, further down for the area step.
    CpContext context;
    ArchivePath::getArchiveContext(status, scene, &context);
    if (status != orvNoError) return withContext(status, function, __LINE__);

    analyzeNoise(status, scene, 0.0f, false, -1);
    if (status != orvNoError) return withContext(status, function, __LINE__);

    OrvColorAdjustCapabilityPtr color;
    if (status = pathFindCapability(*scene, "color", "ColorAdjust", site, color); status != orvNoError) return status;
    // The zeros matter when colour analysis is disabled: the array still goes to the area step,
    // and to the rendering adjustment if that runs.
    std::int16_t shifts[3] = {0, 0, 0};
    bool colorRan = false;
    if (color->isAnalysisEnabled) {
      color->setInputValues(0, 0, 0);
      if (status = color->analyze(scene); status != orvNoError) return withContext(status, function, __LINE__);
      // Valid only after a successful analyze; a failed one has already returned, so colorRan
      // implies that shifts holds this scene's values.
      color->getColorShifts(shifts[0], shifts[1], shifts[2]);
      colorRan = true;
    }

    DroskSmartPtr<OrvSraCapability> sra;
    if (status = pathFindCapability(*scene, "sra", "Sra", site, sra); status != orvNoError) return status;
    // The adjustment needs either fresh colour shifts or a gamma that was set. With colour
    // disabled and a gamma set it still runs, on shifts of 0, 0, 0. With colour disabled and no
    // gamma it is skipped.
    if (sra->isAnalysisEnabled && (colorRan || sra->wasGammaSet())) {
      // Asked of the colour capability even if its analysis did not run. The getter fills both
      // values, but only neutralButton is used below.
      float colourButton = 0.0f, neutralButton = 0.0f;
      color->getButtonValues(colourButton, neutralButton);
      double neutral = 0.0, greenMagenta = 0.0, illuminant = 0.0, grayPoint = 0.0;
      sra->convertRgbToNeuGmIll(neutral, greenMagenta, illuminant, grayPoint, shifts);
      // The neutral value goes in as its distance from the gray point and the other two with their
      // signs turned. For instance neutral 30, greenMagenta 5, illuminant -2 and grayPoint 100 are
      // passed as 70, -5 and 2.
      if (status = sra->analyze(scene, shifts, grayPoint - neutral, -greenMagenta, -illuminant, neutralButton);
          status != orvNoError)
        return withContext(status, function, __LINE__);
    }

    CnAreaInfo areaInfo;
    // Folds the context's three flash fields into one state, so this must follow
    // getArchiveContext.
    areaInfo.flashState = flashStateOf(context.flashFire, context.hasIxInfo, context.ixInfo);
    analyzeArea(status, scene, shifts, false, false, nullptr, &areaInfo);
    if (status != orvNoError) return withContext(status, function, __LINE__);

    // Placed after the noise and rendering steps because it reads the state of their capabilities;
    // earlier it would describe a scene not yet analysed.
    if (status = orv_archive_path::createDebugTextToolStrings(scene, getName()); status != orvNoError)
      return withContext(status, function, __LINE__);
    analyzeDefects(status, scene, &image, false, false, false, false, false);
    return withContext(status, function, __LINE__);
  });
}

// Builds the pack in a local and attaches it to the scene as the last act, so a failure in any
// export step returns before setParameterPack and the partly filled pack is not stored. The parts
// are appended in the order noise, colour or rendering adjustment, area, defects.
OrvErrorPtr OrvArchivePath::exportParameterPack(DroskSmartPtr<OrvScene> scene) {
  using orv_archive_path::withContext;
  const char *const function = "OrvArchivePath::exportParameterPack";
  return orvGuard({function, kOrvArchivePathFile, __LINE__}, [&]() -> OrvErrorPtr {
    const PathSite site{function, kOrvArchivePathFile, __LINE__};
    bool large = false;
    OrvErrorPtr status = pathAnalysisImageLarge(scene, large, site);
    if (status != orvNoError) return status;
    // The counterpart of the early return in analyzeScene: no capability was run for such a scene,
    // so there are no results to ask for.
    if (!large) return pathStoreEmptyPack(scene, site);
    // Fetched from the scene again, since the context that analyzeScene read was local to that
    // call.
    CpContext context;
    ArchivePath::getArchiveContext(status, scene, &context);
    if (status != orvNoError) return withContext(status, function, __LINE__);

    OrvParameterPackPtr pack;
    if (status = cpCreatePack(pack, {nullptr, nullptr}, site); status != orvNoError) return status;
    exportNoise(status, scene, &pack);
    if (status != orvNoError) return withContext(status, function, __LINE__);

    OrvColorAdjustCapabilityPtr color;
    if (status = pathFindCapability(*scene, "color", "ColorAdjust", site, color); status != orvNoError) return status;
    // Both capabilities are looked up before the choice between them, so failing to find either
    // one ends the export. The choice follows the condition in analyzeScene: after a successful
    // analysis, colorRan there equals isAnalysisEnabled here.
    DroskSmartPtr<OrvSraCapability> sra;
    if (status = pathFindCapability(*scene, "sra", "Sra", site, sra); status != orvNoError) return status;
    // The rendering adjustment carries the colour when it ran; otherwise
    // the colour's own pack, never both.
    if (sra->isExportEnabled && (color->isAnalysisEnabled || sra->wasGammaSet()))
      opuAppendParamPack(status, sra, &pack, true);
    else if (color->isExportEnabled)
      opuAppendParamPack(status, color, &pack, true);
    if (status != orvNoError) return withContext(status, function, __LINE__);

    // Takes the flash as separate values, whereas analyzeArea got them folded into one flash
    // state.
    exportArea(status, scene, &pack, context.flashFire, context.hasIxInfo, ixFlashFired(context.ixInfo));
    if (status != orvNoError) return withContext(status, function, __LINE__);
    exportDefects(status, scene, &pack, false, false, false, false, false);
    if (status != orvNoError) return withContext(status, function, __LINE__);
    return withContext(scene->setParameterPack(pack), function, __LINE__);
  });
}

// Twelve names for the twelve classes in initialize; a new capability needs an entry in both.
// Strings such as "color", "sra", "nra" and "dtt" are also the keys that the lookups above use, so
// renaming one here alone would part it from them.
std::list<std::string> OrvArchivePath::getCapabilityNames() {
  return {"area", "pnr", "nra", "noiseTable", "dtt", "color", "sra", "blemish", "date", "dust", "redeye", "scratch"};
}

// No capability may be left out of this path, which is why initialize leaves its list of excluded
// names unread.
std::list<std::string> OrvArchivePath::getExcludableCapabilityNames() { return {}; }

std::list<std::string> OrvArchivePath::getExcludedCapabilityNames() { return {}; }

// Also appears in the debug text and in the refusal text of verifyImage, so a change shows in
// both.
std::string OrvArchivePath::getName() { return "Archive"; }

std::string OrvArchivePath::getFamilyName() { return "archive"; }

std::string OrvArchivePath::getVersion() { return kVersion; }

// The install directory and the excluded names are accepted for the interface and ignored; the
// result depends on the registry and the table alone.
OrvErrorPtr OrvArchivePath::initialize(const std::string &, const std::list<std::string> &,
                                       OrvRegisterName &registry) {
  const OrvGuardSite site{"OrvArchivePath::initialize", kOrvArchivePathFile, __LINE__};
  return orvGuard(site, [&] {
    return orvInitializeCapabilityClasses(registry,
                                          {{"OrvAreaCapability", &OrvAreaCapability::initialize},
                                           {"OrvPnrCapability", &OrvPnrCapability::initialize},
                                           {"OrvNraCapability", &OrvNraCapability::initialize},
                                           {"OrvNoiseTableCapability", &OrvNoiseTableCapability::initialize},
                                           {"OrvColorAdjustCapability", &OrvColorAdjustCapability::initialize},
                                           {"OrvDttCapability", &OrvDttCapability::initialize},
                                           {"OrvSraCapability", &OrvSraCapability::initialize},
                                           {"OrvBlemishCapability", &OrvBlemishCapability::initialize},
                                           {"OrvDateCapability", &OrvDateCapability::initialize},
                                           {"OrvDustCapability", &OrvDustCapability::initialize},
                                           {"OrvRedEyeCapability", &OrvRedEyeCapability::initialize},
                                           {"OrvScratchCapability", &OrvScratchCapability::initialize}},
                                          site);
  });
}

OrvErrorPtr OrvArchivePath::match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched,
                                  std::int32_t &score) {
  // A failed read comes back as the context gave it, without a context of
  // this path's own.
  return orvGuard({"OrvArchivePath::match", kOrvArchivePathFile, __LINE__}, [&] {
    return orvMatchSceneContext(sceneContext, {7}, {ORV_RIM12}, {0, false, nullptr, nullptr, 0}, matched, score);
  });
}

// Of the twelve classes only the area capability has a teardown listed here.
void OrvArchivePath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
}

// No catch wrapper: the check builds its texts only.
OrvErrorPtr OrvArchivePath::verifyImage(const OrvImageData &image) {
  // The accepted metrics are a bit mask with one bit per metric, here only the bit numbered
  // ORV_RIM12. Admitting a second metric means or-ing in its bit, not adding the enum values.
  return orvVerifyImageFormat(image, {1u << ORV_RIM12, ORV_SINGLE_16, 12, true, true},
                              orvPathRefusal(getName(), getVersion(), "..\n"),
                              {"OrvArchivePath::verifyImage", kOrvArchivePathFile, __LINE__});
}
