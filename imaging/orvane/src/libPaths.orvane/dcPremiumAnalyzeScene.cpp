/*
 * Analyses a scene for the premium digital-camera path, or hands an enhanced scene to
 * OrvDcFastrayPremiumPath. The pixels are copied, clipped and optionally de-rendered, and two
 * reduced images are made from them. Balance, colour, lighting and flesh steps then build up one
 * shift per channel, which is turned into tables and applied to all three images. Flare, tone
 * scale, noise, sharpening and defects follow in that order, because the later ones read the
 * shifted images or the tone results. A failing step ends the call, and the local images are
 * released on the way out.
 */
#include <algorithm>
#include <cstdint>
#include <memory>

#include "DebugHandler.h"
#include "FlareResults.h"
#include "IemTImage.h"
#include "OrvAreaCapability.h"
#include "OrvColorAdjustCapability.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvDSbaCapability.h"
#include "OrvDcFastrayPremiumPath.h"
#include "OrvDcPremiumPath.h"
#include "OrvDeRenderCapability.h"
#include "OrvFlareCapability.h"
#include "OrvFleshCapability.h"
#include "OrvFosCapability.h"
#include "OrvLightingAdjustCapability.h"
#include "OrvOrder.h"
#include "OrvReRenderCapability.h"
#include "OrvSbaCapability.h"
#include "OrvShastaCapability.h"
#include "OrvShastaParams.h"
#include "OrvShastaResults.h"
#include "OrvSharpenRecommendCapability.h"
#include "OrvToneHelperCapability.h"
#include "areaMethods.h"
#include "dcMethods.h"
#include "dcPathSteps.h"
#include "debugHandlerMethods.h"
#include "defectMethods.h"
#include "ixFlashState.h"
#include "meanOfTwoLargest.h"
#include "noiseMethods.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathCommonClipLut.h"
#include "pathUtils.h"
#include "shastaMethods.h"

namespace dc_premium_analyze_scene {

const char *const kDcPremiumAnalyzeSceneFile = "orvane/src/libPaths.orvane/DC-Premium";

// Below this size the scene balance has too few samples to work with.
constexpr std::int32_t kLeastSbaWidth = 36;
// Both limits must be met: 36 x 24 still gets the scene balance, 36 x 23 does not.
constexpr std::int32_t kLeastSbaHeight = 24;
// Entries 0 to 4095, the same range that dcBlackPointCodeValues clamps its two indices to. A
// change here has to be made there too, or the black points would be read beyond the tables.
constexpr std::int32_t kShiftedLutEntries = 4096;

// An image record that owns the buffer it was given and frees it with the
// call.
struct OwnedImage {
  OrvImageData data;
  // Runs on each early return as well, so the many error exits below need no clean-up of their
  // own. The scene's own analysisImage is kept in a plain OrvImageData instead, and no release is
  // called for it here.
  ~OwnedImage() { data.releaseMemory(); }
};

// The neutral of an RGB triple: the mean of its two largest values.
std::int16_t neutralOf(const std::int32_t (&triple)[3]) {
  // For (100, 300, 200) the result is the mean of 300 and 200, so 250; the lowest channel has no
  // influence.
  return static_cast<std::int16_t>(meanOfTwoLargest(static_cast<std::int16_t>(triple[0]),
                                                    static_cast<std::int16_t>(triple[1]),
                                                    static_cast<std::int16_t>(triple[2])));
}

}  // namespace dc_premium_analyze_scene

OrvErrorPtr OrvDcPremiumPath::analyzeScene(DroskSmartPtr<OrvScene> scene) {
  namespace here_ns = dc_premium_analyze_scene;
  const char *const file = here_ns::kDcPremiumAnalyzeSceneFile;
  const OrvGuardSite site{"OrvDcPremiumPath::analyzeScene", file, __LINE__};
  return orvGuard(site, [&]() -> OrvErrorPtr {
    const PathSite here{site.function, file, __LINE__};
    // For calls that do not know the call site. Helpers that are given `here` already receive it,
    // so their status is returned as it stands.
    const auto fail = [&](const OrvErrorPtr &status) { return orvPropagateError(status, site.function, file, __LINE__); };
    bool enhance = false;
    if (OrvErrorPtr status = sceneIsEnhanced(scene, enhance, here); status != orvNoError) return status;
    if (enhance) {
      OrvDcFastrayPremiumPath inner;
      // The inner path is a fresh local object, so it has to take over this path's exclusions
      // before it runs; otherwise it would work with its own.
      inner.takeExclusions(exclusions);
      return fail(inner.analyzeScene(scene));
    }
    std::unique_ptr<DebugHandler> handler;
    bool large = false;
    OrvErrorPtr status = debugHandlerAndGate(scene, handler, large, here);
    if (status != orvNoError) return status;
    // Too small is not an error: the scene is left as it is, and exportParameterPack answers the
    // same gate with an empty pack.
    if (!large) return orvNoError;

    DroskSmartPtr<OrvAreaCapability> area;
    DroskSmartPtr<OrvDeRenderCapability> derender;
    DroskSmartPtr<OrvDSbaCapability> dsba;
    DroskSmartPtr<OrvSbaCapability> sba;
    DroskSmartPtr<OrvFosCapability> fos;
    DroskSmartPtr<OrvFleshCapability> flesh;
    DroskSmartPtr<OrvColorAdjustCapability> color;
    DroskSmartPtr<OrvLightingAdjustCapability> lighting;
    DroskSmartPtr<OrvFlareCapability> flare;
    DroskSmartPtr<OrvShastaCapability> shasta;
    DroskSmartPtr<OrvToneHelperCapability> toneHelper;
    DroskSmartPtr<OrvContrastAdjustCapability> contrast;
    DroskSmartPtr<OrvColorAdjustCapability> manualBalanceTwo;
    DroskSmartPtr<OrvReRenderCapability> rerender;
    DroskSmartPtr<OrvSharpenRecommendCapability> sharpenRecommend;
    // With area excluded the pointer stays empty, so anything that uses the area analysis has to
    // test the exclusion first.
    if (!exclusions.areaExcluded && (status = pathFindCapability(*scene, "area", "Area", here, area)) != orvNoError)
      return status;
    if ((status = pathFindCapability(*scene, "derender", "DeRender", here, derender)) != orvNoError ||
        (status = pathFindCapability(*scene, "dsba", "DSba", here, dsba)) != orvNoError ||
        (status = pathFindCapability(*scene, "sba", "Sba", here, sba)) != orvNoError)
      return status;
    // fos is looked up on the order, not on the scene like the other capabilities, so a scene
    // without an owning order cannot go on.
    OrvOrder *order = scene->getOwningOrder();
    if (order == nullptr)
      return OrvError::create(8, site.function, "Fos capability not found.", file, __LINE__);
    if ((status = pathFindCapability(*order, "fos", "Fos", here, fos)) != orvNoError ||
        (status = pathFindCapability(*scene, "flesh", "Flesh", here, flesh)) != orvNoError ||
        (status = pathFindCapability(*scene, "color", "ColorAdjust", here, color)) != orvNoError ||
        (status = pathFindCapability(*scene, "lighting", "LightingAdjust", here, lighting)) != orvNoError ||
        (status = pathFindCapability(*scene, "flare", "Flare", here, flare)) != orvNoError ||
        (status = pathFindCapability(*scene, "shasta", "Shasta", here, shasta)) != orvNoError ||
        (status = pathFindCapability(*scene, "toneHelper", "ToneHelper", here, toneHelper)) != orvNoError ||
        (status = pathFindCapability(*scene, "contrast", "ContrastAdjust", here, contrast)) != orvNoError ||
        (status = pathFindCapability(*scene, "manualBalanceTwo", "ColorAdjust", here, manualBalanceTwo)) !=
            orvNoError ||
        (status = pathFindCapability(*scene, "rerender", "ReRender", here, rerender)) != orvNoError ||
        (status = pathFindCapability(*scene, "sharpenRecommend", "SharpenRecommend", here, sharpenRecommend)) !=
            orvNoError)
      return status;

    const auto writeDebugImage = [&](const char *name, OrvImageData &image) -> OrvErrorPtr {
      // Without a handler the copy is skipped as well, so a normal run does not pay for it.
      if (!handler) return orvNoError;
      IemTImage<short> copy;
      if (OrvErrorPtr copied = image.copyToIemImage(copy); copied != orvNoError) return copied;
      // What the debug output cannot take is its own affair.
      handler->writeImage(copy, name);
      return orvNoError;
    };

    OrvImageData analysisImage{ORV_METRIC_UNKNOWN, ORV_PIXEL_INTERLEAVED, ORV_SINGLE_16, 0, 0, 3, 12, 0, nullptr};
    if (status = scene->getImage(analysisImage); status != orvNoError) return fail(status);
    if (status = writeDebugImage("analyisInput", analysisImage); status != orvNoError) return fail(status);
    // Two copies are kept from here on. `clipped` stays as it is after clipping, while `working`
    // goes through de-rendering, the shifts and flare; the flesh analysis needs both.
    here_ns::OwnedImage clipped;
    if (status = analysisImage.copyToBandInterleaved(clipped.data); status != orvNoError) return fail(status);
    if (pathCommonClipLut().clip(clipped.data) != 0)
      return OrvError::create(1, site.function, "Error while clipping analysis image", file, __LINE__);
    here_ns::OwnedImage working;
    if (status = clipped.data.copyToBandInterleaved(working.data); status != orvNoError) return fail(status);

    OrvSceneContextPtr context;
    if (status = scene->getSceneContext(context); status != orvNoError) return fail(status);
    float bitsPerPixel = -1.0f;
    if (status = getCompressedBitsPerPixel(context, bitsPerPixel); status != orvNoError) return fail(status);
    DcContext dcContext;
    DigitalCameraPath::getDcContext(status, scene, &dcContext);
    if (status != orvNoError) return fail(status);

    if (derender->isAnalysisEnabled) {
      if (status = derender->analyze(scene); status != orvNoError) return fail(status);
      if (status = derender->apply(working.data, working.data); status != orvNoError) return fail(status);
      if (status = writeDebugImage("analysisErimm", working.data); status != orvNoError) return fail(status);
    }

    OrvShastaParams shastaParams;
    if (status = OrvShastaCapability::selectParams(context, shastaParams); status != orvNoError) return fail(status);
    here_ns::OwnedImage blockAveraged;
    here_ns::OwnedImage subSampled;
    // Made after de-rendering and before the shifts. From here on the three images have to stay in
    // step: whatever table or flare correction `working` gets, the two reduced ones must get too,
    // since the tone analysis takes all three.
    genShastaImages(status, working.data, shastaParams, &blockAveraged.data, &subSampled.data);
    if (status != orvNoError) return fail(status);
    if ((status = writeDebugImage("paxelize-BlockAveraged", blockAveraged.data)) != orvNoError ||
        (status = writeDebugImage("paxelize-SubSampled", subSampled.data)) != orvNoError)
      return fail(status);

    std::int16_t runningShift[3] = {0, 0, 0};
    std::int16_t balanceShifts[3] = {0, 0, 0};
    std::int16_t fleshShifts[3] = {0, 0, 0};
    if (dsba->isAnalysisEnabled) {
      if ((status = dsba->analyze(scene, working.data)) != orvNoError ||
          (status = dsba->getShifts(balanceShifts)) != orvNoError)
        return fail(status);
    }
    bool useSba = true;
    bool found = false;
    if (status = readContextValue(*context, "_OrvaneUseSBA_", &useSba, 1, found); status != orvNoError)
      return fail(status);
    // A missing key means yes, whatever the read left in the variable.
    if (!found) useSba = true;
    if (useSba && (working.data.width < here_ns::kLeastSbaWidth || working.data.height < here_ns::kLeastSbaHeight))
      useSba = false;
    // The fixed order is pass 1, then fos over the whole order, then pass 2, which takes the fos
    // result. The shifts go into the same array that dsba filled, so they replace the digital
    // balance and are not added to it.
    if (useSba && sba->isAnalysisEnabled) {
      if ((status = sba->analyzePass1(scene, working.data)) != orvNoError ||
          (status = fos->analyze(OrvOrderPtr(order))) != orvNoError ||
          (status = sba->analyzePass2(scene, fos.get(), false)) != orvNoError ||
          (status = sba->getShifts(balanceShifts)) != orvNoError)
        return fail(status);
    }
    // Balance shifts of (10, -4, 2) make the running shift (10, -4, 2), as it starts at zero.
    // Flesh shifts of (3, 0, -1) added further down would make it (13, -4, 1).
    for (int k = 0; k < 3; ++k) runningShift[k] = static_cast<std::int16_t>(runningShift[k] + balanceShifts[k]);
    if (color->isAnalysisEnabled) {
      // The running shift goes in and the result is written over it, so nothing is added
      // afterwards. The lighting step works the same way, whereas flesh returns a separate shift
      // that is added.
      if ((status = color->setInputValues(runningShift[0], runningShift[1], runningShift[2])) != orvNoError ||
          (status = color->analyze(scene)) != orvNoError ||
          (status = color->getColorShifts(runningShift[0], runningShift[1], runningShift[2])) != orvNoError)
        return fail(status);
    }
    // The scene balance weighs the lighting itself.
    if (!useSba && lighting->isAnalysisEnabled) {
      if ((status = lighting->setLighting(runningShift[0], runningShift[1], runningShift[2])) != orvNoError ||
          (status = lighting->analyze(scene, working.data, dcContext.lighting)) != orvNoError ||
          (status = lighting->getResults(runningShift[0], runningShift[1], runningShift[2])) != orvNoError)
        return fail(status);
    }
    if (flesh->isAnalysisEnabled) {
      if ((status = flesh->analyze(scene, &clipped.data, &working.data, runningShift, 0.0f, false, false)) !=
              orvNoError ||
          (status = flesh->getShifts(fleshShifts)) != orvNoError)
        return fail(status);
      // fleshShifts is kept apart as well, because its first value goes to the tone analysis
      // below.
      for (int k = 0; k < 3; ++k) runningShift[k] = static_cast<std::int16_t>(runningShift[k] + fleshShifts[k]);
    }

    short *red = nullptr;
    short *green = nullptr;
    short *blue = nullptr;
    if (pathCommonClipLut().getShiftedLuts(red, green, blue, here_ns::kShiftedLutEntries, runningShift[0],
                                           runningShift[1], runningShift[2]) != 0)
      return OrvError::create(1, site.function, "Can't create shift LUTS", file, __LINE__);
    // The tables come back as raw arrays and are owned from here to the end of the call. red,
    // green and blue stay valid that long, which the black point lookup below relies on.
    const std::unique_ptr<short[]> ownedRed(red), ownedGreen(green), ownedBlue(blue);
    if ((status = working.data.applyLut(red, green, blue, working.data)) != orvNoError ||
        (status = blockAveraged.data.applyLut(red, green, blue, blockAveraged.data)) != orvNoError ||
        (status = subSampled.data.applyLut(red, green, blue, subSampled.data)) != orvNoError)
      return fail(status);

    if (!exclusions.areaExcluded) {
      CnAreaInfo areaInfo;
      areaInfo.flashState = flashStateOf(dcContext.flashFire, dcContext.hasIxInfo, dcContext.ixInfo);
      const std::int16_t noShift[3] = {0, 0, 0};
      analyzeArea(status, scene, noShift, false, false, nullptr, &areaInfo);
      if (status != orvNoError) return fail(status);
    }

    std::int32_t at[2] = {0, 0};
    dcBlackPointCodeValues(shastaParams.black, shastaParams.blackNoiseSigmaMult, at);
    // Row 0 holds the three channels at black, row 1 at the noise-adjusted black. Reading them
    // from the shifted tables puts them on the same footing as the shifted images.
    std::int32_t triples[2][3] = {{red[at[0]], green[at[0]], blue[at[0]]}, {red[at[1]], green[at[1]], blue[at[1]]}};

    if (flare->isAnalysisEnabled) {
      here_ns::OwnedImage flarePlane;
      genFlarePlane(status, blockAveraged.data, &flarePlane.data);
      if (status != orvNoError) return fail(status);
      // The flare is measured on a plane made from the block-averaged image, then applied to all
      // three images. It takes the neutral of the first triple before the loop below changes that
      // triple.
      if ((status = flare->analyze(scene, &flarePlane.data, &flarePlane.data, here_ns::neutralOf(triples[0]),
                                   shastaParams.metricGray)) != orvNoError ||
          (status = flare->apply(working.data)) != orvNoError ||
          (status = flare->apply(blockAveraged.data)) != orvNoError ||
          (status = flare->apply(subSampled.data)) != orvNoError)
        return fail(status);
      FlareResults flareResults;
      if (status = flare->getResults(flareResults); status != orvNoError) return fail(status);
      // The black points have to follow the images through the flare table, or the tone analysis
      // would get blacks from before the correction. A value without an entry stays unchanged, and
      // an entry of 118.9 is cut to 118.
      for (auto &triple : triples)
        for (std::int32_t &value : triple)
          if (const float *entry = flareResults.lutEntry(value); entry != nullptr)
            value = static_cast<std::int32_t>(*entry);
    }

    // Needs the images and both neutrals after shift and flare. The noise and sharpening steps
    // below read the results it leaves in shasta, so it cannot move behind them.
    analyzeWithShastaTriage(status, scene, here_ns::neutralOf(triples[0]),
                            here_ns::neutralOf(triples[1]), shastaParams.white, 0.0f,
                            shasta, toneHelper, contrast, &working.data, &blockAveraged.data, &subSampled.data, 0,
                            fleshShifts[0]);
    if (status != orvNoError) return fail(status);

    if (manualBalanceTwo->isAnalysisEnabled) {
      // Starts from zero instead of the running shift, and its outcome is not fed back into the
      // shifts used here.
      if ((status = manualBalanceTwo->setInputValues(0, 0, 0)) != orvNoError ||
          (status = manualBalanceTwo->analyze(scene)) != orvNoError)
        return fail(status);
    }

    // An integer division, cut toward zero before the conversion: (13, -4, 1) adds up to 10 and
    // gives 3.0, not 3.33.
    const double meanShift = static_cast<double>((runningShift[0] + runningShift[1] + runningShift[2]) / 3);
    OrvShastaResults shastaResults;
    if (status = shasta->getResults(shastaResults); status != orvNoError) return fail(status);
    // The mean shift is taken off the shadow point that was found on the shifted images: a point
    // of 500 with a mean shift of 3 is passed on as 497. Sharpening treats its own shadow point
    // alike.
    analyzeNoise(status, scene, 0.0f, false, static_cast<std::int32_t>(shastaResults.cumExtShadowPt - meanShift));
    if (status != orvNoError) return fail(status);
    if (sharpenRecommend->isAnalysisEnabled) {
      if (status = sharpenRecommend->analyze(scene, shastaResults.shadowSlope,
                                             static_cast<std::int32_t>(shastaResults.cumShadowPt - meanShift),
                                             meanShift);
          status != orvNoError)
        return fail(status);
    }
    const OrvImageData noImage{0, 0, 3, 12, 0, ORV_METRIC_UNKNOWN, ORV_PIXEL_INTERLEAVED, ORV_SINGLE_16};
    // Each defect kind has its own exclusion, handed over in the order blemish, date, dust,
    // redeye, scratch, the same order as in the export.
    analyzeDefects(status, scene, &noImage, exclusions.blemishExcluded, exclusions.dateExcluded,
                   exclusions.dustExcluded, exclusions.redeyeExcluded, exclusions.scratchExcluded);
    return fail(status);
  });
}
