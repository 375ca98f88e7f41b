/*
 * Renders digital-camera scenes either with four enhancement operations or with the digital scene
 * balance, never with both. declare sets up the whole method group, switches the balance pair off
 * and adds the four operations; analysis then goes through the shared gated routine.
 * exportParameterPack builds the pack itself, because the choice between the two renderings falls
 * there. That choice hangs on one flag, the export switch of "dsba" on the scene, which a caller
 * may turn on after declare and before export.
 */
#include "OrvDcEnhancedPath.h"

#include <initializer_list>

#include "OrvAreaCapability.h"
#include "OrvBlackPrintingCapability.h"
#include "OrvBlemishCapability.h"
#include "OrvColorAdjustCapability.h"
#include "OrvDSbaCapability.h"
#include "OrvDateCapability.h"
#include "OrvDttCapability.h"
#include "OrvDustCapability.h"
#include "OrvGainOffsetCapability.h"
#include "OrvLightingAdjustCapability.h"
#include "OrvNeutralGammaAdjustCapability.h"
#include "OrvNoiseFilteringCapability.h"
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
#include "areaMethods.h"
#include "dcMethods.h"
#include "dcPathSteps.h"
#include "ixFlashState.h"
#include "noiseMethods.h"
#include "orvAnalyzeOrderScenes.h"
#include "orvInitializeCapabilityClasses.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvTerminateCapabilities.h"
#include "pathAcquire.h"
#include "pathUtils.h"

namespace orv_dc_enhanced_path {

const char *const kOrvDcEnhancedPathFile = "orvane/src/libPaths.orvane/DC-Enhanced";

}  // namespace orv_dc_enhanced_path

using orv_dc_enhanced_path::kOrvDcEnhancedPathFile;

OrvDcEnhancedPath::~OrvDcEnhancedPath() = default;

OrvErrorPtr OrvDcEnhancedPath::declare(DroskSmartPtr<OrvScene> scene) {
  const OrvGuardSite site{"OrvDcEnhancedPath::declare", kOrvDcEnhancedPathFile, __LINE__};
  return orvGuard(site, [&] {
    // Lookups and acquisitions below share this one line number in their errors, while the method
    // group calls are reported with the line of their own check.
    const PathSite here{site.function, site.file, __LINE__};
    OrvErrorPtr status;
    DigitalCameraPath::dcDeclare(status, scene, true, true, true, true, true, true, true);
    if (status != orvNoError) return orvPropagateError(status, site.function, site.file, __LINE__);
    // The balance pair is declared but left off: the enhancement operations
    // take its place unless a caller switches "dsba" on.
    DroskSmartPtr<OrvDSbaCapability> dsba;
    // This lookup works only after dcDeclare, which is asked for the balance pair by its first
    // true argument.
    if (status = pathFindCapability(*scene, "dsba", "DSba", here, dsba); status != orvNoError) return status;
    // Both flags are cleared, since analysis and export are switched separately. Of the two,
    // exportParameterPack reads isExportEnabled to choose the rendering.
    dsba->isAnalysisEnabled = false;
    dsba->isExportEnabled = false;
    DroskSmartPtr<OrvSbaCapability> sba;
    // The film balance is switched off in the same way, but its flags play no part in the choice
    // made in exportParameterPack, which asks "dsba" alone.
    if (status = pathFindCapability(*scene, "sba", "Sba", here, sba); status != orvNoError) return status;
    sba->isAnalysisEnabled = false;
    sba->isExportEnabled = false;
    // The four names acquired from here on are the ones exportParameterPack looks up, so they must
    // be spelled alike in both. A failure returns at once and leaves the earlier capabilities on
    // the scene.
    if (status = pathAcquire<OrvGainOffsetCapability>(scene, "gainOffset", true, here); status != orvNoError)
      return status;
    if (status = pathAcquire<OrvNeutralGammaAdjustCapability>(scene, "gammaAdjust", true, here);
        status != orvNoError)
      return status;
    if (status = pathAcquire<OrvNoiseFilteringCapability>(scene, "noiseFilter", true, here); status != orvNoError)
      return status;
    if (status = pathAcquire<OrvBlackPrintingCapability>(scene, "blackPrint", true, here); status != orvNoError)
      return status;
    // Comes last, when the balance flags have their final values and the four operations have been
    // acquired.
    opuCollectData(status, scene);
    return orvPropagateError(status, site.function, site.file, __LINE__);
  });
}

OrvErrorPtr OrvDcEnhancedPath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  // Uses the shared order analysis with the same final false as DC-Balance and DC-Fastray.
  return orvAnalyzeOrderScenes(*this, order, {"OrvDcEnhancedPath::analyzeOrder", kOrvDcEnhancedPathFile, __LINE__},
                               false);
}

OrvErrorPtr OrvDcEnhancedPath::analyzeScene(DroskSmartPtr<OrvScene> scene) {
  const OrvGuardSite site{"OrvDcEnhancedPath::analyzeScene", kOrvDcEnhancedPathFile, __LINE__};
  // The enhancement operations need no analysis: their parameter files fix
  // their settings.
  return orvGuard(site, [&] {
    // The balance switch is true here although declare turned the pair's own flags off, so this
    // argument does not rule the balance out for a caller who switches it on. The false after the
    // version is where DC-Balance passes true for its debug bits.
    return dcGatedAnalysis(scene, {true, false, {true, true, true, true, true}, false}, getName(), getVersion(),
                           false, 'S', {site.function, site.file, site.line});
  });
}

OrvErrorPtr OrvDcEnhancedPath::exportParameterPack(DroskSmartPtr<OrvScene> scene) {
  const OrvGuardSite site{"OrvDcEnhancedPath::exportParameterPack", kOrvDcEnhancedPathFile, __LINE__};
  return orvGuard(site, [&] {
    const PathSite here{site.function, site.file, __LINE__};
    bool large = false;
    // The size is asked again at export, independently of what analysis did with the scene.
    if (OrvErrorPtr status = pathAnalysisImageLarge(scene, large, here); status != orvNoError) return status;
    // A small image still gets a pack, but an empty one. This return comes before the lookups, so
    // such a scene needs none of the four operations.
    if (!large) return pathStoreEmptyPack(scene, here);
    DroskSmartPtr<OrvGainOffsetCapability> gainOffset;
    DroskSmartPtr<OrvNeutralGammaAdjustCapability> gammaAdjust;
    DroskSmartPtr<OrvNoiseFilteringCapability> noiseFilter;
    DroskSmartPtr<OrvBlackPrintingCapability> blackPrint;
    OrvErrorPtr status;
    // All four operations are found before the pack is begun. A missing one therefore fails the
    // export even for a balanced scene, which would not use it.
    if (status = pathFindCapability(*scene, "gainOffset", "GainOffset", here, gainOffset); status != orvNoError)
      return status;
    if (status = pathFindCapability(*scene, "gammaAdjust", "NeutralGammaAdjust", here, gammaAdjust);
        status != orvNoError)
      return status;
    if (status = pathFindCapability(*scene, "noiseFilter", "NoiseFiltering", here, noiseFilter);
        status != orvNoError)
      return status;
    if (status = pathFindCapability(*scene, "blackPrint", "BlackPrinting", here, blackPrint); status != orvNoError)
      return status;
    // Holds the flash details that exportArea needs below, so it must be filled before that call.
    DcContext context;
    DigitalCameraPath::getDcContext(status, scene, &context);
    if (status != orvNoError) return orvPropagateError(status, site.function, site.file, __LINE__);
    DroskSmartPtr<OrvParameterPack> pack;
    // Creates the pack that the later calls extend through its address, so it has to succeed
    // before any of them runs.
    opuInitParamPack(status, pack);
    if (status != orvNoError) return orvPropagateError(status, site.function, site.file, __LINE__);
    // Area goes in first, then noise, then the enhancement operations, then the rest through
    // dcExport. Moving a call changes the order in which the pack is filled.
    exportArea(status, scene, &pack, context.flashFire, context.hasIxInfo, ixFlashFired(context.ixInfo));
    if (status != orvNoError) return orvPropagateError(status, site.function, site.file, __LINE__);
    // Called whether or not the scene is balanced, as is the area export before it.
    exportNoise(status, scene, &pack);
    if (status != orvNoError) return orvPropagateError(status, site.function, site.file, __LINE__);
    DroskSmartPtr<OrvDSbaCapability> dsba;
    if (status = pathFindCapability(*scene, "dsba", "DSba", here, dsba); status != orvNoError) return status;
    // Read once and used twice, which keeps the two renderings apart. If true, the loop is skipped
    // and dcExport gets true for the balance; if false, the enabled operations are appended and
    // dcExport gets false.
    const bool balanced = dsba->isExportEnabled;
    // A scene balanced by the digital scene balance renders without the
    // enhancement operations.
    if (!balanced) {
      // The list type is spelled out because the four pointers have different classes and need
      // their common base to share one loop. They are borrowed from the local smart pointers,
      // which outlive the loop, and their order here is the order of appending.
      for (OrvSceneCapability *operation : std::initializer_list<OrvSceneCapability *>{
               gainOffset.get(), gammaAdjust.get(), noiseFilter.get(), blackPrint.get()}) {
        // Each operation can be switched off alone: with gammaAdjust disabled, the other three are
        // still appended.
        if (!operation->isExportEnabled) continue;
        // Wraps the raw pointer in a second smart pointer while the local one still holds the same
        // object, so this relies on both sharing one ownership count.
        opuAppendParamPack(status, DroskSmartPtr<OrvSceneCapability>(operation), &pack, false);
        if (status != orvNoError) return orvPropagateError(status, site.function, site.file, __LINE__);
      }
    }
    // Area and noise are in the pack already.
    DigitalCameraPath::dcExport(status, scene, &pack, balanced, false, true, true, true, true, true, false);
    if (status != orvNoError) return orvPropagateError(status, site.function, site.file, __LINE__);
    // The pack is stored only after every export above has succeeded; an error on the way returns
    // before this call and nothing half filled is stored from here.
    return dcStorePack(scene, pack, here);
  });
}

std::list<std::string> OrvDcEnhancedPath::getCapabilityNames() {
  // Twenty names, matching the twenty classes in initialize. The last four are the operations that
  // declare acquires itself, outside the method group.
  return {"area",   "sba",        "dsba",       "lighting",    "color",       "sra",       "sharpenAdjust",
          "dtt",    "noiseTable", "pnr",        "nra",         "blemish",     "date",      "dust",
          "redeye", "scratch",    "gainOffset", "gammaAdjust", "noiseFilter", "blackPrint"};
}

// Nothing is offered for exclusion, in line with initialize, which leaves the configured names
// unread.
std::list<std::string> OrvDcEnhancedPath::getExcludableCapabilityNames() { return {}; }

// Passed to the shared analysis by analyzeScene.
std::string OrvDcEnhancedPath::getName() { return "DC-Enhanced"; }

OrvErrorPtr OrvDcEnhancedPath::initialize(const std::string &, const std::list<std::string> &,
                                          OrvRegisterName &registry) {
  // This path has no exclusions: a configured one is ignored.
  const OrvGuardSite site{"OrvDcEnhancedPath::initialize", kOrvDcEnhancedPathFile, __LINE__};
  return orvGuard(site, [&] {
    // The first sixteen entries are those of DC-Balance; the last four are the enhancement
    // classes, which must be listed here because declare acquires one of each for every scene.
    return orvInitializeCapabilityClasses(
        registry,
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
         {"OrvScratchCapability", &OrvScratchCapability::initialize},
         {"OrvGainOffsetCapability", &OrvGainOffsetCapability::initialize},
         {"OrvNeutralGammaAdjustCapability", &OrvNeutralGammaAdjustCapability::initialize},
         {"OrvNoiseFilteringCapability", &OrvNoiseFilteringCapability::initialize},
         {"OrvBlackPrintingCapability", &OrvBlackPrintingCapability::initialize}},
        site);
  });
}

OrvErrorPtr OrvDcEnhancedPath::match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched,
                                     std::int32_t &score) {
  // A failed read comes back as the context gave it, without a context of
  // this path's own.
  return orvGuard({"OrvDcEnhancedPath::match", kOrvDcEnhancedPathFile, __LINE__}, [&] {
    // Unlike DC-Balance and DC-Fastray, this path does look at the context. The two constants
    // listed are the same pair that verifyImage accepts, so a change to one list calls for a
    // change to the other.
    return orvMatchSceneContext(sceneContext, {5}, {ORV_RIM12, ORV_ROM12}, {0, false, nullptr, nullptr, 0}, matched,
                                score);
  });
}

void OrvDcEnhancedPath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  // Teardowns are listed for area and digital scene balance only; the four enhancement operations
  // add none.
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown, orvDSbaTeardown});
}

OrvErrorPtr OrvDcEnhancedPath::verifyImage(const OrvImageData &image) {
  // Two bits, one per constant, form the accepted set, and they mirror the pair used in match.
  return verifyDigitalCameraImage(image, (1u << ORV_RIM12) | (1u << ORV_ROM12),
                                  {"OrvDcEnhancedPath::verifyImage", kOrvDcEnhancedPathFile, __LINE__});
}
