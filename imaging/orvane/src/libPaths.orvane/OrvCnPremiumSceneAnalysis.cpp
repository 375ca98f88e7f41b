// The scene-specific pass of the CN-Premium path, from balance to tone.
#include <algorithm>
#include <cmath>

#include "OrvCnPremiumPath.h"
#include "OrvColorAdjustCapability.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvFlareCapability.h"
#include "OrvNoiseTable.h"
#include "OrvScene.h"
#include "OrvShastaCapability.h"
#include "OrvToneHelperCapability.h"
#include "areaMethods.h"
#include "cnPathSteps.h"
#include "meanOfTwoLargest.h"
#include "noiseMethods.h"
#include "orvNoError.h"
#include "pathCommonClipLut.h"
#include "pathFindCapability.h"
#include "shastaMethods.h"

namespace orv_cn_premium_scene_analysis {

// Only a label in error reports: every error site built in this pass carries it together with a
// __LINE__, so it need not match a real file name.
const char *const kOrvCnPremiumSceneAnalysisFile = "orvane/src/libPaths.orvane/CN-Premium";

// The clamp comes before the narrowing, so a sum outside the 12-bit range ends at its nearest
// limit instead of wrapping: 4300 gives 4095 and -20 gives 0.
std::int16_t clipped(std::int32_t value) { return static_cast<std::int16_t>(std::clamp(value, 0, 4095)); }

// A black value through a table of `entries` floats indexed by code value,
// truncated toward zero; a value outside the table takes its nearest entry.
std::int16_t through(const float *table, std::int32_t entries, std::int16_t value) {
  const std::int32_t at = std::clamp<std::int32_t>(value, 0, entries - 1);
  return static_cast<std::int16_t>(std::trunc(table[at]));
}

// The descriptors the pass makes for itself: freed on every way out.
struct WorkImages {
  // The three descriptors start without pixels. genShastaImages fills the first two and
  // genFlarePlane the third, and the third only when flare is enabled.
  OrvImageData shasta1{ORV_METRIC_UNKNOWN, ORV_PIXEL_INTERLEAVED, ORV_SINGLE_16, 0, 0, 3, 12, 0, nullptr};
  OrvImageData shasta2{ORV_METRIC_UNKNOWN, ORV_PIXEL_INTERLEAVED, ORV_SINGLE_16, 0, 0, 3, 12, 0, nullptr};
  OrvImageData flarePlane{ORV_METRIC_UNKNOWN, ORV_PIXEL_INTERLEAVED, ORV_SINGLE_16, 0, 0, 3, 12, 0, nullptr};
  ~WorkImages() {
    shasta1.releaseMemory();
    shasta2.releaseMemory();
    flarePlane.releaseMemory();
  }
};

}  // namespace orv_cn_premium_scene_analysis

// Gives two black points per channel: the film minimum plus the balance shift, and the same raised
// by a noise margin. With dmin 200, shift 50, a noise value of 10.0 at code 200 and a multiple of
// 1.5, the margin is 15, so black is 250 and noisyBlack 265. Without a noise table the margins
// stay 0 and the two are equal.
CnPremiumBlack cnPremiumBlackPoint(const std::int16_t dmin[3], const std::int16_t shifts[3], const float *noise,
                                   std::int32_t entries, std::int32_t channels, double sigmaMultiple,
                                   std::int32_t metricGray, std::int32_t paramsBlack) {
  using orv_cn_premium_scene_analysis::clipped;
  CnPremiumBlack result{};
  std::int32_t margin[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    if (noise != nullptr && entries > 0 && channels > 0) {
      // The table holds one run of `entries` values per band. A channel beyond the last band uses
      // the last one, so a single-band table serves all three channels.
      const float *table = noise + static_cast<std::ptrdiff_t>(std::min(k, channels - 1)) * entries;
      // The noise is looked up at the unshifted dmin, since the shift is added only afterwards;
      // the clamp keeps the index inside the band.
      const std::int32_t at = std::clamp<std::int32_t>(dmin[k], 0, entries - 1);
      // The product is cut toward zero, so 7.9 gives a margin of 7.
      margin[k] = static_cast<std::int32_t>(std::trunc(table[at] * sigmaMultiple));
    }
    result.black[k] = clipped(dmin[k] + shifts[k]);
    result.noisyBlack[k] = clipped(dmin[k] + margin[k] + shifts[k]);
  }
  // One channel above metricGray is enough to drop the measured blacks of all three, so measured
  // and default values are never mixed. With metricGray 1500, a black of 1600 in one channel
  // rejects the set; a black of exactly 1500 does not.
  if (std::any_of(result.black, result.black + 3, [&](std::int16_t value) { return value > metricGray; }))
    for (int k = 0; k < 3; ++k) {
      // The default replaces only dmin: shift and margin still count. With a default of 300, shift
      // 50 and margin 15, the results are 350 and 365.
      result.black[k] = clipped(paramsBlack + shifts[k]);
      result.noisyBlack[k] = clipped(paramsBlack + margin[k] + shifts[k]);
    }
  return result;
}

// Runs the pass as a chain of named steps on one CnPathSteps, which gathers their outcome for
// result() at the end. The order matters: parameters come before the images made with them, and
// the black points follow the same corrections as the images before the tone step uses both.
OrvErrorPtr OrvCnPremiumPath::CnPremium_analyzeSceneSpecific(CnContext &record) {
  namespace here = orv_cn_premium_scene_analysis;
  const OrvGuardSite site{"OrvCnPremiumPath::CnPremium_analyzeSceneSpecific", here::kOrvCnPremiumSceneAnalysisFile,
                          __LINE__};
  const PathSite lookUp{site.function, site.file, __LINE__};
  return orvGuard(site, [&] {
    const DroskSmartPtr<OrvScene> &scene = record.scene;
    CnPathSteps steps(runner, scene);
    DroskSmartPtr<OrvFlareCapability> flare;
    DroskSmartPtr<OrvShastaCapability> shasta;
    DroskSmartPtr<OrvToneHelperCapability> toneHelper;
    DroskSmartPtr<OrvContrastAdjustCapability> contrast;
    DroskSmartPtr<OrvColorAdjustCapability> manualBalanceTwo;
    // The first failed lookup stops the rest, so later pointers stay empty. That is why the
    // optional steps below test both failed() and the pointer before using a capability.
    steps.step({"findCapabilities", ""}, [&] {
      OrvErrorPtr status = pathFindCapability(*scene, "flare", "Flare", lookUp, flare);
      if (status == orvNoError) status = pathFindCapability(*scene, "shasta", "Shasta", lookUp, shasta);
      if (status == orvNoError) status = pathFindCapability(*scene, "toneHelper", "ToneHelper", lookUp, toneHelper);
      if (status == orvNoError) status = pathFindCapability(*scene, "contrast", "ContrastAdjust", lookUp, contrast);
      if (status == orvNoError)
        status = pathFindCapability(*scene, "manualBalanceTwo", "ColorAdjust", lookUp, manualBalanceTwo);
      return status;
    });
    OrvSceneContextPtr context;
    steps.step({"getSceneContext", ""}, [&] { return scene->getSceneContext(context); });
    steps.analyzePostBalance(record);
    OrvShastaParams params;
    steps.step({"selectParams", "shasta"}, [&] { return OrvShastaCapability::selectParams(context, params); });
    steps.getCnContext(record);
    steps.analyzeFugc(record);
    // Declared inside the guarded body, so the working images outlive every step that borrows
    // their addresses and are released when the body returns or throws.
    here::WorkImages work;
    steps.step({"genShastaImages", ""}, cnReported([&](OrvErrorPtr &error) {
                 genShastaImages(error, record.analysisImage, params, &work.shasta1, &work.shasta2);
               }));
    steps.balanceAreaImage(record);
    steps.analyzeArea(record);
    steps.analyzeAttributes(record);
    steps.analyzeNoise(record);
    steps.analyzeFalloff(record);

    std::int16_t dmin[3] = {0, 0, 0};
    steps.step({"readDmin", ""}, [&]() -> OrvErrorPtr {
      // The context is fetched again here, after the analyses have run, rather than reusing the
      // one fetched before parameter selection.
      if (OrvErrorPtr status = scene->getSceneContext(context); status != orvNoError) return status;
      // find gets the address of a pointer to dmin, with its size in bytes, and may change that
      // pointer.
      void *buffer = dmin;
      if (OrvErrorPtr status = context->find("dmin", &buffer, sizeof dmin, true); status != orvNoError) return status;
      // A pointer that comes back null means there is no dmin to use, so each channel starts from
      // the black of the selected parameters.
      if (buffer == nullptr) std::fill(dmin, dmin + 3, static_cast<std::int16_t>(params.black));
      return orvNoError;
    });
    DroskSmartPtr<OrvNoiseTable> noise;
    steps.step({"getNoiseTable", ""},
               cnReported([&](OrvErrorPtr &error) { NoiseMethods::getNoiseTable(error, scene, &noise); }));
    CnPremiumBlack black{};
    steps.step({"blackPoint", ""}, [&] {
      // An empty noise pointer becomes a null table with zero counts, which cnPremiumBlackPoint
      // takes as no noise margin.
      black = cnPremiumBlackPoint(dmin, record.balance.shifts, noise ? noise->getValues() : nullptr,
                                  noise ? noise->getCodeCount() : 0, noise ? noise->getBands() : 0,
                                  params.blackNoiseSigmaMult, params.metricGray, params.black);
      return orvNoError;
    });
    // Both sets of black points go through the Fugc tables here, before flare, because flare takes
    // its black from the mapped values.
    if (record.fugcCapability && record.fugcCapability->isAnalysisEnabled)
      steps.step({"fugcMapping", ""}, [&]() -> OrvErrorPtr {
        const std::int16_t *tables = record.fugcCapability->getOutputLut();
        if (tables == nullptr)
          return OrvError::create(1, site.function, "Fugc look-up tables are not available.", site.file, __LINE__);
        for (int k = 0; k < 3; ++k) {
          // The channel tables lie one after another, kLutSize entries each, so channel 2 starts
          // at 2 * kLutSize.
          const std::int16_t *table = tables + static_cast<std::ptrdiff_t>(k) * OrvImageData::kLutSize;
          black.black[k] = table[std::clamp<std::int32_t>(black.black[k], 0, OrvImageData::kLutSize - 1)];
          black.noisyBlack[k] = table[std::clamp<std::int32_t>(black.noisyBlack[k], 0, OrvImageData::kLutSize - 1)];
        }
        return orvNoError;
      });
    if (!steps.failed() && flare && flare->isAnalysisEnabled) {
      // This value serves flare alone. It is worked out again after the block because flare
      // changes the black points.
      const std::int32_t blackN = meanOfTwoLargest(black.black[0], black.black[1], black.black[2]);
      // The plane must be made before flare is applied, since it is taken from shasta1 and apply
      // then changes that image.
      steps.step({"genFlarePlane", ""},
                 cnReported([&](OrvErrorPtr &error) { genFlarePlane(error, work.shasta1, &work.flarePlane); }));
      steps.step({"analyze", "flare"},
                 [&] { return flare->analyze(scene, &work.flarePlane, &work.flarePlane, blackN, params.metricGray); });
      steps.step({"apply", "flare"}, [&] {
        // All three images get the same flare correction, as the tone step reads them together;
        // the first failure leaves the remaining ones uncorrected.
        OrvErrorPtr status = flare->apply(record.analysisImage);
        if (status == orvNoError) status = flare->apply(work.shasta1);
        if (status == orvNoError) status = flare->apply(work.shasta2);
        return status;
      });
      steps.step({"getResults", "flare"}, [&]() -> OrvErrorPtr {
        FlareResults results;
        if (OrvErrorPtr status = flare->getResults(results); status != orvNoError) return status;
        // The black points follow the images through the flare table. A value for which lutEntry
        // gives null keeps its former number; otherwise the entry is cut toward zero, so 243.8
        // becomes 243.
        for (std::int16_t *value : {&black.black[0], &black.black[1], &black.black[2], &black.noisyBlack[0],
                                    &black.noisyBlack[1], &black.noisyBlack[2]})
          if (const float *entry = results.lutEntry(*value); entry != nullptr)
            *value = static_cast<std::int16_t>(std::trunc(*entry));
        return orvNoError;
      });
    }
    // These are the final black points, after Fugc and flare where those are enabled, each set
    // reduced to one number for the tone step.
    const std::int32_t blackN = meanOfTwoLargest(black.black[0], black.black[1], black.black[2]);
    const std::int32_t noisyBlackN = meanOfTwoLargest(black.noisyBlack[0], black.noisyBlack[1], black.noisyBlack[2]);
    steps.step({"analyzeWithShastaTriage", std::to_string(blackN) + " " + std::to_string(noisyBlackN)},
               cnReported([&](OrvErrorPtr &error) {
                 analyzeWithShastaTriage(error, scene, static_cast<std::int16_t>(blackN),
                                         static_cast<std::int16_t>(noisyBlackN), params.white,
                                         record.balance.exposureLevel, shasta, toneHelper, contrast,
                                         &record.analysisImage, &work.shasta1, &work.shasta2, 0, 0);
               }));
    if (!steps.failed() && manualBalanceTwo && manualBalanceTwo->isAnalysisEnabled)
      steps.step({"analyze", "manualBalanceTwo"}, [&] {
        // The inputs are set to zero before the analysis, so it starts from no manual correction;
        // a refusal here skips analyze.
        OrvErrorPtr status = manualBalanceTwo->setInputValues(0, 0, 0);
        return status == orvNoError ? manualBalanceTwo->analyze(scene) : status;
      });
    steps.analyzeSharpening(record);
    steps.analyzeDefects(record);
    return steps.result(site);
  });
}
