/*
 * Runs the tone-scale analysis of a scene and prepares the settings and images around it. The
 * central function runs Shasta, may run it again or limit the slope of its table depending on
 * strategy and triage, passes the table through the contrast analysis and stores the outcome in
 * Shasta again. The Shasta capability holds the current table between these steps, while a local
 * copy is refreshed from it where needed, so their order matters. The other functions read the
 * tone settings, allocate a flare plane, generate Shasta's two input images and rename a parameter
 * pack. Results are handed over after the steps that can fail, and image buffers given out belong
 * to the caller.
 */
#include "shastaMethods.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "IemTImage.h"
#include "OrvCapabilityParameterPack.h"
#include "makeShastaAnalysisImages.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathWithSceneContext.h"

namespace shasta_methods {

const char *const kShastaMethodsFile = "orvane/src/libPaths.orvane/shastaMethods";

// An owned, band-interleaved copy of a generated image (its planes need
// not lie in one block).
OrvErrorPtr ownedCopy(const IemImage &generated, OrvImageData &target) {
  // A typed view gives access to the 16-bit rows, plane by plane.
  const IemTImage<short> planes(generated);
  OrvImageData copy{ORV_METRIC_UNKNOWN, ORV_BAND_INTERLEAVED, ORV_SINGLE_16, planes.getCols(), planes.getRows(),
                    planes.getNumPlanes(), 12, 0, nullptr};
  if (OrvErrorPtr status = copy.allocateMemory(); status != orvNoError) return status;
  const std::size_t row = static_cast<std::size_t>(copy.width);
  // Rows are packed without padding, plane after plane. With 100 columns and 50 rows, row 3 of
  // band 2 starts at (2 * 50 + 3) * 100 = 10300. Widening b first keeps the product out of 32-bit
  // arithmetic.
  for (std::int32_t b = 0; b < copy.nBands; ++b)
    for (std::int32_t y = 0; y < copy.height; ++y)
      std::copy(planes.getTPlane(b).getRow(y), planes.getTPlane(b).getRow(y) + row,
                copy.image + (static_cast<std::size_t>(b) * copy.height + y) * row);
  // The target is set after the copy is complete; from here the caller has to release the samples.
  target = copy;
  return orvNoError;
}

}  // namespace shasta_methods

void getToneStrategy(OrvErrorPtr &error, const DroskSmartPtr<OrvSceneContext> *context, int *strategy,
                     int *aggrSetting, bool *recalculateLut, bool *limitLut) {
  namespace here = shasta_methods;
  const char *const function = "getToneStrategy";
  const char *const file = here::kShastaMethodsFile;
  error = orvGuard({function, file, 58}, [&]() -> OrvErrorPtr {
    // The pointer is tested before the smart pointer it leads to, so the order of these tests
    // matters.
    if (context == nullptr || !*context || strategy == nullptr || aggrSetting == nullptr ||
        recalculateLut == nullptr || limitLut == nullptr)
      return OrvError::create(105, function, "Parameter context or setting is null.", file, 61);
    OrvSceneContext &c = **context;
    // Defaults for settings the context does not hold. A context with just a strategy of 3 yields
    // 3, 50, true and true.
    std::int32_t values[2] = {2, 50};
    bool flags[2] = {true, true};
    const char *const words[2] = {"_OrvaneToneStrategy_", "_OrvaneToneAggrSetting_"};
    const char *const switches[2] = {"_OrvaneToneRecalculateLut_", "_OrvaneToneLimitLut_"};
    for (int i = 0; i < 2; ++i) {
      std::int32_t value = 0;
      // The lookup gets the address of this pointer and may change it: a null pointer afterwards
      // counts as a missing entry, and the default stays.
      void *buffer = &value;
      if (OrvErrorPtr status = c.find(words[i], &buffer, 4, true); status != orvNoError)
        return orvPropagateError(status, function, file, 71);
      if (buffer != nullptr) values[i] = value;
    }
    // The switches are stored as one byte, not four, so they need a loop with a bool buffer of
    // their own.
    for (int i = 0; i < 2; ++i) {
      bool value = false;
      void *buffer = &value;
      if (OrvErrorPtr status = c.find(switches[i], &buffer, 1, true); status != orvNoError)
        return orvPropagateError(status, function, file, 78);
      if (buffer != nullptr) flags[i] = value;
    }
    *strategy = values[0];
    *aggrSetting = values[1];
    *recalculateLut = flags[0];
    *limitLut = flags[1];
    return orvNoError;
  });
}

void genFlarePlane(OrvErrorPtr &error, const OrvImageData &source, OrvImageData *plane) {
  namespace here = shasta_methods;
  const char *const function = "genFlarePlane";
  const char *const file = here::kShastaMethodsFile;
  error = orvGuard({function, file, 93}, [&]() -> OrvErrorPtr {
    if (plane == nullptr) return OrvError::create(105, function, "Parameter plane is null.", file, 94);
    // Just the width and height come from the source; its samples, layout and band count play no
    // part.
    OrvImageData made{ORV_METRIC_UNKNOWN, ORV_BAND_INTERLEAVED, ORV_SINGLE_16, source.width, source.height,
                      1,                  12,                   0,             nullptr};
    if (OrvErrorPtr status = made.allocateMemory(); status != orvNoError)
      return orvPropagateError(status, function, file, 98);
    // The flare analysis reads every sample of the plane: it starts at 0
    // rather than at whatever the allocation held, so that the analysis
    // gives the same result on every run and in every build.
    std::fill_n(made.image, made.bufferSamples(), orvPixel_t{0});
    *plane = made;
    return orvNoError;
  });
}

void genShastaImages(OrvErrorPtr &error, const OrvImageData &source, const OrvShastaParams &params,
                     OrvImageData *imageA, OrvImageData *imageB) {
  namespace here = shasta_methods;
  const char *const function = "genShastaImages";
  const char *const file = here::kShastaMethodsFile;
  error = orvGuard({function, file, 108}, [&]() -> OrvErrorPtr {
    if (imageA == nullptr || imageB == nullptr)
      return OrvError::create(105, function, "Parameter image is null.", file, 110);
    IemTImage<short> shared;
    // The cast is needed because sharing is not a const operation on the record. A failed call and
    // an invalid image are both reported as error 202.
    if (const_cast<OrvImageData &>(source).shareToIemImage(shared) != orvNoError || !shared.isValid())
      return OrvError::create(202, function, "Couldn't create IemImage.", file, 113);
    IemImage a, b;
    makeShastaAnalysisImages(shared, params, a, b);
    // Both copies are built in local records, so the caller's two images are set together or not
    // at all.
    OrvImageData madeA, madeB;
    if (OrvErrorPtr status = here::ownedCopy(b, madeB); status != orvNoError)
      return orvPropagateError(status, function, file, 118);
    if (OrvErrorPtr status = here::ownedCopy(a, madeA); status != orvNoError) {
      // The first copy has no other owner yet, so it must be released here when the second one
      // fails.
      madeB.releaseMemory();
      return orvPropagateError(status, function, file, 121);
    }
    *imageB = madeB;
    *imageA = madeA;
    return orvNoError;
  });
}

void analyzeWithShastaTriage(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, std::int16_t value1,
                             std::int16_t value2, std::int32_t value3, float exposureLevel,
                             DroskSmartPtr<OrvShastaCapability> shasta, DroskSmartPtr<OrvToneHelperCapability> toneHelper,
                             DroskSmartPtr<OrvContrastAdjustCapability> contrast, const OrvImageData *analysisImage,
                             OrvImageData *imageA, OrvImageData *imageB, std::int32_t /*value4*/, std::int32_t value5) {
  namespace here = shasta_methods;
  const char *const function = "analyzeWithShastaTriage";
  const char *const file = here::kShastaMethodsFile;
  error = orvGuard({function, file, 137}, [&]() -> OrvErrorPtr {
    if (!scene || !shasta || !toneHelper || !contrast || analysisImage == nullptr || imageA == nullptr ||
        imageB == nullptr)
      return OrvError::create(105, function, "Parameter scene, capability or image is null.", file, 140);
    // This pointer keeps referring to the scene's own context, also while a modified copy is
    // installed for the second Shasta run.
    OrvSceneContextPtr context;
    if (OrvErrorPtr s = scene->getSceneContext(context); s != orvNoError) return orvPropagateError(s, function, file, 142);
    OrvShastaParams params;
    if (OrvErrorPtr s = OrvShastaCapability::selectParams(context, params); s != orvNoError)
      return orvPropagateError(s, function, file, 145);
    std::vector<std::int16_t> lut;
    // Analyzes the scene and then refreshes the local table from Shasta, so that later steps see
    // the latest run. The line argument tells the first run from the second in a reported error.
    const auto runShasta = [&](std::int32_t line) -> OrvErrorPtr {
      // The paths hand in black, noisy black and white; the frame arrives
      // balanced, so its neutral sits on the parameter set's grey. The
      // fourth value is a debug slot that the analysis never reads.
      if (OrvErrorPtr s = shasta->analyze(scene, imageA, imageB, params.metricGray, value1, value2, value3, value5);
          s != orvNoError)
        return orvPropagateError(s, function, file, line);
      return orvPropagateError(shasta->getToneLut(lut), function, file, line);
    };
    // Shasta also runs when just the contrast analysis is enabled. In that case the triage, the
    // recomputation and the slope limit are skipped, and the contrast analysis gets no input
    // table.
    const bool shastaOn = shasta->isAnalysisEnabled;
    const bool contrastOn = contrast->isAnalysisEnabled;
    if (shastaOn || contrastOn)
      if (OrvErrorPtr s = runShasta(154); s != orvNoError) return s;

    int strategy = 2, aggrSetting = 50;
    bool recalculate = true, limit = true;
    // A separate error variable is used because the outer one receives its value when this guarded
    // body returns.
    OrvErrorPtr read;
    getToneStrategy(read, &context, &strategy, &aggrSetting, &recalculate, &limit);
    if (read != orvNoError) return orvPropagateError(read, function, file, 161);
    // This value stands unless the tone helper runs. With strategy 2 and the helper disabled,
    // there is therefore no second run and no slope limit, and the filter flag ends up on.
    std::int32_t triage = ORV_TONE_TRIAGE_FD;

    if (shastaOn) {
      // Strategies 1 and 4 do not depend on the triage, so the helper is not asked for them.
      if ((strategy == 2 || strategy == 3) && toneHelper->isAnalysisEnabled) {
        if (OrvErrorPtr s = toneHelper->analyze(scene, *analysisImage, &exposureLevel, lut.empty() ? nullptr : lut.data());
            s != orvNoError)
          return orvPropagateError(s, function, file, 168);
        OrvToneHelperResults results;
        if (OrvErrorPtr s = toneHelper->getResults(results); s != orvNoError)
          return orvPropagateError(s, function, file, 171);
        triage = results.triageResult;
      }
      // Strategy 3 uses the triage for the filter flag alone and does not lead to a second run.
      if (triage == ORV_TONE_TRIAGE_NO_FD_TIMING && strategy == 2 && recalculate) {
        // Shasta reads its strategy from the scene's context: it runs once
        // more over a copy that asks for strategy 1.
        OrvSceneContextPtr copy(new OrvSceneContext(*context));
        // The entry is four bytes wide, matching the size that getToneStrategy asks for.
        const std::int32_t one = 1;
        if (OrvErrorPtr s = copy->insert("_OrvaneToneStrategy_", 4, &one, true); s != orvNoError)
          return orvPropagateError(s, function, file, 180);
        // The second run replaces the local table. The local strategy stays 2, and the decisions
        // below rely on that.
        if (OrvErrorPtr s = pathWithSceneContext(*scene, copy, [&] { return runShasta(185); }); s != orvNoError)
          return orvPropagateError(s, function, file, 186);
      }
      // With strategy 2 this depends on the triage and not on a second run: if recalculation is
      // switched off, the table of the first run is limited instead.
      if ((strategy == 1 || (strategy == 2 && triage == ORV_TONE_TRIAGE_NO_FD_TIMING)) && limit) {
        // The call receives no length, so the output must be as large as the input table.
        std::vector<std::int16_t> limited(lut.size(), 0);
        if (OrvErrorPtr s = contrast->constrainSlope(1, 0, lut.empty() ? nullptr : lut.data(), limited.data());
            s != orvNoError)
          return orvPropagateError(s, function, file, 191);
        // Only Shasta receives the limited table; the local one still holds the unlimited values.
        if (OrvErrorPtr s = shasta->setToneLut(limited); s != orvNoError)
          return orvPropagateError(s, function, file, 193);
      }
    }

    if (contrastOn) {
      OrvContrastAdjustParams contrastParams;
      if (OrvErrorPtr s = OrvContrastAdjustCapability::selectParams(context, contrastParams); s != orvNoError)
        return orvPropagateError(s, function, file, 200);
      // Replaces the selected setting, so the contrast analysis is not asked to constrain the
      // slope itself, whatever the limit switch says.
      contrastParams.bConstrainSlope = false;
      const std::int16_t *input = nullptr;
      if (shastaOn) {
        // Read again because the slope limit above may have changed Shasta's table without
        // touching the local one.
        if (OrvErrorPtr s = shasta->getToneLut(lut); s != orvNoError) return orvPropagateError(s, function, file, 204);
        input = lut.empty() ? nullptr : lut.data();
      } else if (contrastParams.userInputMode == 0 || contrastParams.userInputMode == COMBINE_WITH_SLOPE) {
        // Without Shasta's table there is no input to work from, so these modes are switched to
        // their overriding counterparts; other modes stay as selected.
        contrastParams.userInputMode = OVERRIDE_WITH_SLOPE;
      } else if (contrastParams.userInputMode == 2) {
        contrastParams.userInputMode = OVERRIDE_WITH_POINT;
      }
      if (OrvErrorPtr s = contrast->analyze(scene, contrastParams, 1, 0, input); s != orvNoError)
        return orvPropagateError(s, function, file, 212);
      OrvContrastAdjustResults results;
      if (OrvErrorPtr s = contrast->getResults(results); s != orvNoError)
        return orvPropagateError(s, function, file, 215);
      // A null table or a size below 1 makes the range empty, so the local table is cleared
      // instead of being read from an invalid range.
      lut.assign(results.OutToneLut, results.OutToneLut + (results.OutToneLut != nullptr && results.lutSize > 0
                                                               ? results.lutSize
                                                               : 0));
      // Done even when Shasta's own analysis is off, since the final table is kept in Shasta
      // either way.
      if (OrvErrorPtr s = shasta->setToneLut(lut); s != orvNoError) return orvPropagateError(s, function, file, 219);
    }

    if (shastaOn || contrastOn) {
      // Runs after the final table is in place, so it follows the slope limit and the contrast
      // step.
      if (shasta->isDiagnosticsEnabled)
        if (OrvErrorPtr s = shasta->generateOtherLuts(scene); s != orvNoError)
          return orvPropagateError(s, function, file, 225);
      // Shasta takes its three flags together: the other two are read first so that they can be
      // handed back unchanged.
      bool filter = false, ast = false, ata = false;
      if (OrvErrorPtr s = shasta->getApplyFlags(filter, ast, ata); s != orvNoError)
        return orvPropagateError(s, function, file, 228);
      // Strategy 4 turns the filter on for any triage, strategy 3 unless the triage is
      // NO_FD_QUALITY, and strategy 2 for FD alone; strategy 1 leaves it off. After a second run
      // the strategy here is still 2 with NO_FD_TIMING, which gives off.
      filter = strategy == 4 || (strategy == 3 && triage != ORV_TONE_TRIAGE_NO_FD_QUALITY) ||
               (strategy == 2 && triage == ORV_TONE_TRIAGE_FD);
      if (OrvErrorPtr s = shasta->setApplyFlags(filter, ast, ata); s != orvNoError)
        return orvPropagateError(s, function, file, 232);
    }
    return orvNoError;
  });
}

void changeLastLabel(OrvErrorPtr &error, DroskSmartPtr<OrvParameterPack> &pack, const char *oldLabel,
                     const char *newLabel) {
  namespace here = shasta_methods;
  const char *const function = "changeLastLabel";
  const char *const file = here::kShastaMethodsFile;
  error = orvGuard({function, file, 243}, [&]() -> OrvErrorPtr {
    if (!pack || oldLabel == nullptr || newLabel == nullptr)
      return OrvError::create(105, function, "Parameter pack or label is null.", file, 245);
    const std::int32_t count = pack->getNumberOfCapabilityParameterPacks();
    // An empty pack counts as success, and returning here keeps the index below from becoming -1.
    if (count <= 0) return orvNoError;
    OrvCapabilityParameterPackPtr last;
    // Indices start at 0: with three capability packs the last one is number 2.
    if (OrvErrorPtr s = pack->getNthCapabilityParameterPack(count - 1, last); s != orvNoError)
      return orvPropagateError(s, function, file, 250);
    if (!last || last->getName() != oldLabel) return orvNoError;
    // The pack is renamed before its operand is looked up, so an error from that lookup is
    // reported with the new pack name already set.
    last->setName(newLabel);
    OrvOperandPtr first;
    if (OrvErrorPtr s = last->getNthOperand(0, first); s != orvNoError) return orvPropagateError(s, function, file, 254);
    // A null first operand is accepted, and the rename of the pack alone then counts as success.
    if (first) first->setName(newLabel);
    return orvNoError;
  });
}
