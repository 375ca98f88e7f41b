/*
 * Builds the parameter pack that describes a scene's corrections and stores it in the scene. An
 * enhanced scene goes to OrvDcFastrayPremiumPath, and one below the size gate gets an empty pack.
 * Otherwise the parts are appended in a fixed order: area, noise, de-rendering, one balance,
 * flare, tone scale, second manual balance, re-rendering and defects. The gate lives in
 * debugHandlerAndGate, which analyzeScene calls too, so both methods treat an image size alike.
 * The export switches are read from the capabilities attached to the scene.
 */
#include <list>
#include <memory>
#include <string>

#include "DebugHandler.h"
#include "OrvAreaCapability.h"
#include "OrvColorAdjustCapability.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvDSbaCapability.h"
#include "OrvDcFastrayPremiumPath.h"
#include "OrvDcPremiumPath.h"
#include "OrvDeRenderCapability.h"
#include "OrvFlareCapability.h"
#include "OrvFleshCapability.h"
#include "OrvLightingAdjustCapability.h"
#include "OrvReRenderCapability.h"
#include "OrvSbaCapability.h"
#include "OrvShastaCapability.h"
#include "OrvToneHelperCapability.h"
#include "areaMethods.h"
#include "dcMethods.h"
#include "dcPathSteps.h"
#include "debugHandlerMethods.h"
#include "defectMethods.h"
#include "ixFlashState.h"
#include "noiseMethods.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathUtils.h"
#include "shastaMethods.h"

namespace dc_premium_export_parameter_pack {

const char *const kDcPremiumExportParameterPackFile = "orvane/src/libPaths.orvane/DC-Premium";

}  // namespace dc_premium_export_parameter_pack

OrvErrorPtr OrvDcPremiumPath::debugHandlerAndGate(const DroskSmartPtr<OrvScene> &scene,
                                                  std::unique_ptr<DebugHandler> &handler, bool &large,
                                                  const PathSite &site) {
  large = false;
  OrvErrorPtr status;
  // Must start as null: enableDebugHandler deletes whatever this pointer holds before it writes a
  // new value.
  DebugHandler *made = nullptr;
  enableDebugHandler(status, "_DoraDebug_", getName(), scene, &made);
  // Ownership is taken before the status is looked at, so a handler is freed on the error return
  // too.
  handler.reset(made);
  if (status != orvNoError) return orvPropagateError(status, site.function, site.file, site.line);
  // A debug run may look at a small image, but not at one without samples.
  return handler ? dcDebugImageLarge(scene, large, site) : pathAnalysisImageLarge(scene, large, site);
}

OrvErrorPtr OrvDcPremiumPath::exportParameterPack(DroskSmartPtr<OrvScene> scene) {
  const char *const file = dc_premium_export_parameter_pack::kDcPremiumExportParameterPackFile;
  const OrvGuardSite site{"OrvDcPremiumPath::exportParameterPack", file, __LINE__};
  return orvGuard(site, [&]() -> OrvErrorPtr {
    const PathSite here{site.function, file, __LINE__};
    const auto fail = [&](const OrvErrorPtr &status) { return orvPropagateError(status, site.function, file, __LINE__); };
    bool enhance = false;
    if (OrvErrorPtr status = sceneIsEnhanced(scene, enhance, here); status != orvNoError) return status;
    if (enhance) {
      OrvDcFastrayPremiumPath inner;
      // The local inner path knows nothing of this object's settings, so the exclusions have to be
      // passed on before the export.
      inner.takeExclusions(exclusions);
      return fail(inner.exportParameterPack(scene));
    }
    std::unique_ptr<DebugHandler> handler;
    bool large = false;
    // The handler itself is not written to here, but its presence decides which gate applies: with
    // one, a small image is exported in full instead of getting an empty pack.
    OrvErrorPtr status = debugHandlerAndGate(scene, handler, large, here);
    if (status != orvNoError) return status;
    if (!large) return pathStoreEmptyPack(scene, here);
    DroskSmartPtr<OrvAreaCapability> area;
    DroskSmartPtr<OrvDeRenderCapability> derender;
    DroskSmartPtr<OrvDSbaCapability> dsba;
    DroskSmartPtr<OrvSbaCapability> sba;
    DroskSmartPtr<OrvColorAdjustCapability> color;
    DroskSmartPtr<OrvLightingAdjustCapability> lighting;
    DroskSmartPtr<OrvFleshCapability> flesh;
    DroskSmartPtr<OrvFlareCapability> flare;
    DroskSmartPtr<OrvShastaCapability> shasta;
    DroskSmartPtr<OrvToneHelperCapability> toneHelper;
    DroskSmartPtr<OrvContrastAdjustCapability> contrast;
    DroskSmartPtr<OrvColorAdjustCapability> manualBalanceTwo;
    DroskSmartPtr<OrvReRenderCapability> rerender;
    // An excluded area is not looked up, so a scene without that capability can still be exported;
    // the pointer then stays empty.
    if (!exclusions.areaExcluded && (status = pathFindCapability(*scene, "area", "Area", here, area)) != orvNoError)
      return status;
    // All lookups come before the pack is started, so a failing one ends the export with nothing
    // built. The switches read further down rely on these pointers being set.
    if ((status = pathFindCapability(*scene, "derender", "DeRender", here, derender)) != orvNoError ||
        (status = pathFindCapability(*scene, "dsba", "DSba", here, dsba)) != orvNoError ||
        (status = pathFindCapability(*scene, "sba", "Sba", here, sba)) != orvNoError ||
        (status = pathFindCapability(*scene, "color", "ColorAdjust", here, color)) != orvNoError ||
        (status = pathFindCapability(*scene, "lighting", "LightingAdjust", here, lighting)) != orvNoError ||
        (status = pathFindCapability(*scene, "flesh", "Flesh", here, flesh)) != orvNoError ||
        (status = pathFindCapability(*scene, "flare", "Flare", here, flare)) != orvNoError ||
        (status = pathFindCapability(*scene, "shasta", "Shasta", here, shasta)) != orvNoError ||
        (status = pathFindCapability(*scene, "toneHelper", "ToneHelper", here, toneHelper)) != orvNoError ||
        (status = pathFindCapability(*scene, "contrast", "ContrastAdjust", here, contrast)) != orvNoError ||
        (status = pathFindCapability(*scene, "manualBalanceTwo", "ColorAdjust", here, manualBalanceTwo)) !=
            orvNoError ||
        (status = pathFindCapability(*scene, "rerender", "ReRender", here, rerender)) != orvNoError)
      return status;
    DcContext context;
    DigitalCameraPath::getDcContext(status, scene, &context);
    if (status != orvNoError) return fail(status);
    DroskSmartPtr<OrvParameterPack> pack;
    // The pack has to exist before the first append, since each later step adds to this same
    // object.
    opuInitParamPack(status, pack);
    if (status != orvNoError) return fail(status);
    if (!exclusions.areaExcluded) {
      exportArea(status, scene, &pack, context.flashFire, context.hasIxInfo, ixFlashFired(context.ixInfo));
      if (status != orvNoError) return fail(status);
    }
    exportNoise(status, scene, &pack);
    if (status != orvNoError) return fail(status);
    const auto appendWhenOn = [&](OrvSceneCapability *capability, bool on) -> OrvErrorPtr {
      // A capability that is switched off leaves the pack untouched and counts as success. The
      // status comes back without context, which the callers add through `fail`.
      if (!on) return orvNoError;
      OrvErrorPtr appended;
      opuAppendParamPack(appended, DroskSmartPtr<OrvSceneCapability>(capability), &pack, false);
      return appended;
    };
    if (status = appendWhenOn(derender.get(), derender->isExportEnabled); status != orvNoError) return fail(status);
    // The balance that renders is the first exporting one of these; the
    // scene balance stands in for the digital one only when it analysed.
    OrvSceneContextPtr sceneContext;
    if (status = scene->getSceneContext(sceneContext); status != orvNoError) return fail(status);
    // Read from the scene context again, with the same default as in analyzeScene: a missing key
    // means yes.
    bool useSba = true;
    bool found = false;
    if (status = readContextValue(*sceneContext, "_OrvaneUseSBA_", &useSba, 1, found); status != orvNoError)
      return fail(status);
    if (!found) useSba = true;
    // One balance at most is meant to land in the pack, as each later step already starts from the
    // shifts of the earlier ones. With flesh and lighting off and color on, color is taken and the
    // fourth name is not reached. That fourth name is "sba" only if useSba and the sba analysis
    // switch are both true, otherwise "dsba".
    opuExportFirstEnabled(status, scene,
                          {"flesh", "lighting", "color", useSba && sba->isAnalysisEnabled ? "sba" : "dsba"}, &pack);
    if (status != orvNoError) return fail(status);
    // Run before the second manual balance is appended, while the pack holds no other colour entry
    // from this method.
    changeLastLabel(status, pack, "color", "color");
    if (status != orvNoError) return fail(status);
    if (status = appendWhenOn(flare.get(), flare->isExportEnabled); status != orvNoError) return fail(status);
    // Contrast works through the tone scale's table: it exports nothing of
    // its own.
    if (status = appendWhenOn(shasta.get(), shasta->isExportEnabled || contrast->isExportEnabled);
        status != orvNoError)
      return fail(status);
    if (manualBalanceTwo->isExportEnabled) {
      // The append has to come first, as the relabel below is meant for the entry it adds. Both
      // sit inside the branch, so that with the switch off the first balance keeps its label.
      if (status = appendWhenOn(manualBalanceTwo.get(), true); status != orvNoError) return fail(status);
      // Both colour packs come from the same class; the render builder tells
      // the second by its label.
      changeLastLabel(status, pack, "color", "manualBalanceTwo");
      if (status != orvNoError) return fail(status);
    }
    if (status = appendWhenOn(rerender.get(), rerender->isExportEnabled); status != orvNoError) return fail(status);
    exportDefects(status, scene, &pack, exclusions.blemishExcluded, exclusions.dateExcluded, exclusions.dustExcluded,
                  exclusions.redeyeExcluded, exclusions.scratchExcluded);
    if (status != orvNoError) return fail(status);
    // Stored as the last step. Until then the pack is local, so a failure above leaves the scene
    // without a half-filled pack from this call.
    return dcStorePack(scene, pack, here);
  });
}
