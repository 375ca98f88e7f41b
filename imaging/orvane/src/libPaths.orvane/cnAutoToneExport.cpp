/*
 * Picks the one capability whose tone table is to be exported, records that table in the context
 * and appends the capability to a parameter pack. The contrast aggressiveness decides whether the
 * filter or AST is preferred, and contrast adjustment, DRA and CNA follow as fallbacks in that
 * order. The sharpening analysis is separate: it derives an aggressive or not aggressive tone flag
 * and passes it to the sharpening capabilities. It also reads the context's tone table, so
 * whatever was last stored there shapes its result.
 */
#include <cstdint>

#include "OrvAdaptSharpCapability.h"
#include "OrvAstCapability.h"
#include "OrvCitrasCapability.h"
#include "OrvCnaCapability.h"
#include "OrvCnaResults.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvDraCapability.h"
#include "OrvDraResults.h"
#include "OrvPfdCapability.h"
#include "OrvSharpenAdjustCapability.h"
#include "cnMethods.h"
#include "noiseMethods.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathFindCapability.h"
#include "pathUtils.h"

namespace cn_auto_tone_export {

const char *const kCnAutoToneExportFile = "orvane/src/libPaths.orvane/cnMethods";

}  // namespace cn_auto_tone_export

// Success does not mean that something was appended: several paths return without error and leave
// the pack as it was. The context then has a null tone table.
void ColorNegativePath::exportAutoTone(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnContext *ctx,
                                       DroskSmartPtr<OrvParameterPack> *pack) {
  namespace here = cn_auto_tone_export;
  const char *const function = "ColorNegativePath::exportAutoTone";
  const char *const file = here::kCnAutoToneExportFile;
  error = orvGuard({function, file, 28}, [&]() -> OrvErrorPtr {
    if (!scene || ctx == nullptr)
      return OrvError::create(105, function, "Parameter scene or context is null.", file, 30);
    ctx->setToneLut(nullptr, nullptr);
    DroskSmartPtr<OrvCnaCapability> cna;
    DroskSmartPtr<OrvDraCapability> dra;
    DroskSmartPtr<OrvContrastAdjustCapability> contrast;
    if (OrvErrorPtr s = pathFindCapability(*scene, "cna", "Cna", {function, file, 35}, cna); s != orvNoError) return s;
    if (OrvErrorPtr s = pathFindCapability(*scene, "dra", "Dra", {function, file, 36}, dra); s != orvNoError) return s;
    if (OrvErrorPtr s = pathFindCapability(*scene, "contrast", "ContrastAdjust", {function, file, 37}, contrast);
        s != orvNoError)
      return s;
    OrvErrorPtr resolved;
    // Has to run before the tests below, which read the contrastAggressiveness it settles in the
    // context.
    resolveContrastAggressiveNess(resolved, scene, ctx);
    if (resolved != orvNoError) return orvPropagateError(resolved, function, file, 42);
    if (ctx->userContrast == 1 || ctx->contrastAggressiveness == ORV_NO_TONE_AGGRESSIVENESS) return orvNoError;

    DroskSmartPtr<OrvAstCapability> ast;
    DroskSmartPtr<OrvPfdCapability> pfd;
    DroskSmartPtr<OrvCitrasCapability> citras;
    if (OrvErrorPtr s = pathFindCapability(*scene, "ast", "Ast", {function, file, 48}, ast); s != orvNoError) return s;
    if (OrvErrorPtr s = pathFindCapability(*scene, "pfd", "Pfd", {function, file, 49}, pfd); s != orvNoError) return s;
    if (OrvErrorPtr s = pathFindCapability(*scene, "citras", "Citras", {function, file, 50}, citras); s != orvNoError)
      return s;

    // The pedestal filter's table when it exports, else Citras'.
    DroskSmartPtr<OrvSceneCapability> filter;
    const std::int16_t *filterTable = nullptr;
    if (pfd->isExportEnabled) {
      OrvPfdResults results;
      if (OrvErrorPtr s = pfd->getResults(results); s != orvNoError) return orvPropagateError(s, function, file, 57);
      filter = DroskSmartPtr<OrvSceneCapability>(pfd.get());
      filterTable = results.paToneLut;
    } else {
      // Citras becomes the filter even when its own export is off. That is harmless, because the
      // filter's isExportEnabled is tested again before it is chosen.
      OrvCitrasResults results;
      if (OrvErrorPtr s = citras->getResults(results); s != orvNoError)
        return orvPropagateError(s, function, file, 63);
      filter = DroskSmartPtr<OrvSceneCapability>(citras.get());
      filterTable = results.ToneLut;
    }
    DroskSmartPtr<OrvSceneCapability> exporter;
    const std::int16_t *table = nullptr;
    // AST results are fetched only once AST is chosen, so a failure to read them can't spoil an
    // export that uses the filter.
    const auto chooseAst = [&]() -> OrvErrorPtr {
      OrvAstResults results;
      if (OrvErrorPtr s = ast->getResults(results); s != orvNoError) return orvPropagateError(s, function, file, 71);
      exporter = DroskSmartPtr<OrvSceneCapability>(ast.get());
      table = results.ToneLut;
      return orvNoError;
    };
    const auto chooseFilter = [&]() {
      exporter = filter;
      table = filterTable;
    };
    // High prefers the filter and low prefers AST, each taking the other when its first choice
    // doesn't export. With both exporting, high gives the filter's table and low gives AST's. With
    // neither, exporter stays null and the fallbacks below are tried.
    if (ctx->contrastAggressiveness == ORV_HIGH_TONE_AGGRESSIVENESS) {
      if (filter->isExportEnabled)
        chooseFilter();
      else if (ast->isExportEnabled)
        if (OrvErrorPtr s = chooseAst(); s != orvNoError) return s;
    } else if (ctx->contrastAggressiveness == ORV_LOW_TONE_AGGRESSIVENESS) {
      if (ast->isExportEnabled) {
        if (OrvErrorPtr s = chooseAst(); s != orvNoError) return s;
      } else if (filter->isExportEnabled) {
        chooseFilter();
      }
    } else {
      // Any other level exports nothing, not even a fallback.
      return orvNoError;
    }
    // The fallbacks run from the latest tone stage to the earliest, since contrast adjustment
    // builds on DRA's table and DRA on CNA's. The first one that exports wins.
    if (!exporter) {
      if (contrast->isExportEnabled) {
        OrvContrastAdjustResults results;
        if (OrvErrorPtr s = contrast->getResults(results); s != orvNoError)
          return orvPropagateError(s, function, file, 98);
        exporter = DroskSmartPtr<OrvSceneCapability>(contrast.get());
        table = results.OutToneLut;
      } else if (dra->isExportEnabled) {
        OrvDraResults results{};
        if (OrvErrorPtr s = dra->getResults(results); s != orvNoError) return orvPropagateError(s, function, file, 103);
        exporter = DroskSmartPtr<OrvSceneCapability>(dra.get());
        table = results.DraLut;
      } else if (cna->isExportEnabled) {
        OrvCnaResults results = OrvCnaResults::fresh();
        if (OrvErrorPtr s = cna->getResults(results); s != orvNoError) return orvPropagateError(s, function, file, 108);
        exporter = DroskSmartPtr<OrvSceneCapability>(cna.get());
        table = results.ToneScaleLut;
      } else {
        return orvNoError;
      }
    }
    ctx->setToneLut(table, OrvCapabilityPtr(exporter.get()));
    // A chosen capability may still have delivered no table; it is then kept out of the pack.
    if (ctx->toneLut == nullptr) return orvNoError;
    OrvErrorPtr appended;
    opuAppendParamPack(appended, exporter, pack, false);
    return orvPropagateError(appended, function, file, 119);
  });
}

// Runs the sharpening adjustment and then, if the context asks for it, adaptive sharpening. Either
// can be disabled without stopping the other.
void ColorNegativePath::analyzeSharpening(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnContext *ctx) {
  namespace here = cn_auto_tone_export;
  const char *const function = "ColorNegativePath::analyzeSharpening";
  const char *const file = here::kCnAutoToneExportFile;
  if (!scene || ctx == nullptr) {
    error = OrvError::create(105, function, "Parameter scene or context is null.", file, 128);
    return;
  }
  bool aggressive = false;
  // Marks the tone flag as not worked out yet. The adjustment replaces it with 1 or 0, so a later
  // -1 means that aggressive still holds only its initial value.
  float toneValue = -1.0f;
  // Writes error on success too, so error always reflects the latest step checked.
  const auto failed = [&](const OrvErrorPtr &status, std::int32_t line) {
    error = orvPropagateError(status, function, file, line);
    return status != orvNoError;
  };
  DroskSmartPtr<OrvSharpenAdjustCapability> adjust;
  if ((error = pathFindCapability(*scene, "sharpenAdjust", "SharpenAdjust", {function, file, 138}, adjust)) !=
      orvNoError)
    return;
  if (adjust->isAnalysisEnabled) {
    OrvErrorPtr resolved;
    exportsAggressiveToneScale(resolved, scene, ctx, &aggressive);
    if (failed(resolved, 144)) return;
    toneValue = aggressive ? 1.0f : 0.0f;
    if (failed(adjust->analyze(scene, ctx->balance.exposureLevel, ctx->filmIso, toneValue, 0.0f, 0.0f, 0.0f), 146))
      return;
  }
  // Set before the early returns below, which count as success.
  error = orvNoError;
  if (!ctx->useAdaptSharp) return;
  DroskSmartPtr<OrvAdaptSharpCapability> sharp;
  if ((error = pathFindCapability(*scene, "adaptSharp", "AdaptSharp", {function, file, 152}, sharp)) != orvNoError)
    return;
  if (!sharp->isAnalysisEnabled) return;
  DroskSmartPtr<OrvNoiseTable> table;
  OrvErrorPtr found;
  NoiseMethods::getNoiseTable(found, scene, &table);
  if (failed(found, 158)) return;
  // Not yet known when the sharpening adjustment did not run.
  if (toneValue == -1.0f) {
    OrvErrorPtr resolved;
    exportsAggressiveToneScale(resolved, scene, ctx, &aggressive);
    if (failed(resolved, 163)) return;
  }
  std::int16_t shifts[3] = {ctx->balance.shifts[0], ctx->balance.shifts[1], ctx->balance.shifts[2]};
  // The answer of failed is not needed at the last step, because error already carries the status.
  // The tone table passed here may be null.
  failed(sharp->analyze(scene, table, shifts, ctx->toneLut, aggressive), 166);
}
