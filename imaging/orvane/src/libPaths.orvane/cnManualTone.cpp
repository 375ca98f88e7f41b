/*
 * Runs and exports the manual tone correction and settles how aggressive the scene's contrast is.
 * The contrast analysis goes first; its table is kept in the working record only when it moved a
 * slope, and is then the input of the pedestal filter and Citras. The export reads the stored
 * parameters and results again, so it has to follow the analysis, and picks a single capability to
 * write out. The aggressiveness is resolved from the analyses, the user's choice and a limit, and
 * left in the record, where the Dei step and the aggressive-tone question read it.
 */
#include <cstdint>

#include "OrvCitrasCapability.h"
#include "OrvCnaCapability.h"
#include "OrvCnaParams.h"
#include "OrvCnaResults.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvPfdCapability.h"
#include "OrvShastaCapability.h"
#include "OrvToneHelperCapability.h"
#include "cnMethods.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathFindCapability.h"
#include "pathUtils.h"

namespace cn_manual_tone {

const char *const kCnManualToneFile = "orvane/src/libPaths.orvane/cnMethods";

// A capability looked up where its absence is no error.
template <class Capability>
OrvErrorPtr findOptional(OrvScene &scene, const char *name, const PathSite &site, DroskSmartPtr<Capability> &found) {
  // Cleared first, so that the caller sees null after a failed lookup as well as after an absent
  // capability.
  found = DroskSmartPtr<Capability>();
  OrvCapabilityPtr any;
  if (OrvErrorPtr status = scene.findCapability(name, any); status != orvNoError)
    return orvPropagateError(status, site.function, site.file, site.line);
  // The cast gives null both for an absent capability and for one of another type, so a name
  // registered with a different class counts as absent and not as an error.
  if (auto *typed = dynamic_cast<Capability *>(any.get())) found = DroskSmartPtr<Capability>(typed);
  return orvNoError;
}

// The (size, table) a pedestal filter or Citras holds.
OrvErrorPtr toneTableOf(OrvPfdCapability &pfd, const std::int16_t *&table) {
  OrvPfdResults results;
  const OrvErrorPtr status = pfd.getResults(results);
  // Only the table is handed back, without its size, and it is assigned even when getResults
  // fails, so callers look at the status before the table.
  table = results.paToneLut;
  return status;
}
OrvErrorPtr toneTableOf(OrvCitrasCapability &citras, const std::int16_t *&table) {
  OrvCitrasResults results;
  const OrvErrorPtr status = citras.getResults(results);
  table = results.ToneLut;
  return status;
}

}  // namespace cn_manual_tone

bool ColorNegativePath::contrastSlopesChanged(const OrvContrastAdjustParams &params,
                                              const OrvContrastAdjustResults &results) {
  // The comparison is exact, with no tolerance, and one moved slope is enough: a low slope left at
  // 1.0 and a high slope going from 1.0 to 1.2 gives true.
  return !(results.lowSlope == params.lowInitialSlope) || !(results.highSlope == params.highInitialSlope);
}

void ColorNegativePath::analyzeManualTone(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnContext *ctx) {
  namespace here = cn_manual_tone;
  const char *const function = "ColorNegativePath::analyzeManualTone";
  const char *const file = here::kCnManualToneFile;
  error = orvGuard({function, file, 58}, [&]() -> OrvErrorPtr {
    if (!scene || ctx == nullptr) return OrvError::create(105, function, "Parameter scene or context is null.", file, 60);
    // Drops a table left by an earlier step. Null here matches the lutSize of 0 below, and the
    // pair tells the later analyses that there is no contrast table.
    ctx->setToneLut(nullptr, nullptr);
    std::int32_t lutSize = 0;
    DroskSmartPtr<OrvContrastAdjustCapability> contrast;
    if (OrvErrorPtr s = pathFindCapability(*scene, "contrast", "ContrastAdjust", {function, file, 64}, contrast);
        s != orvNoError)
      return s;
    if (contrast->isAnalysisEnabled) {
      OrvContrastAdjustParams params;
      OrvSceneContextPtr context;
      if (OrvErrorPtr s = scene->getSceneContext(context); s != orvNoError)
        return orvPropagateError(s, function, file, 71);
      if (OrvErrorPtr s = OrvContrastAdjustCapability::selectParams(context, params); s != orvNoError)
        return orvPropagateError(s, function, file, 73);
      // Has to come after selectParams, which fills the whole params object, and before setParams,
      // so that the stored copy carries the mode too. resolveContrastAggressiveNess reads that
      // stored mode and looks at the slopes only in the combine and override modes.
      params.userInputMode = OVERRIDE_WITH_SLOPE;
      if (OrvErrorPtr s = contrast->setParams(params); s != orvNoError) return orvPropagateError(s, function, file, 75);
      if (OrvErrorPtr s = contrast->analyze(scene, params, 0, 0, ctx->toneLut); s != orvNoError)
        return orvPropagateError(s, function, file, 77);
      OrvContrastAdjustResults results;
      if (OrvErrorPtr s = contrast->getResults(results); s != orvNoError)
        return orvPropagateError(s, function, file, 80);
      // With unmoved slopes the size stays 0 and the table null. Otherwise size and table are set
      // together, and the contrast capability is held as owner because the table lies in its data.
      if (contrastSlopesChanged(params, results)) {
        lutSize = results.lutSize;
        ctx->setToneLut(results.OutToneLut, OrvCapabilityPtr(contrast.get()));
      }
    }
    DroskSmartPtr<OrvPfdCapability> pfd;
    DroskSmartPtr<OrvCitrasCapability> citras;
    if (OrvErrorPtr s = pathFindCapability(*scene, "pfd", "Pfd", {function, file, 88}, pfd); s != orvNoError) return s;
    if (OrvErrorPtr s = pathFindCapability(*scene, "citras", "Citras", {function, file, 89}, citras); s != orvNoError)
      return s;
    // The two analyses are switched independently: both may run, each on the same contrast table,
    // and neither takes the other's output as input.
    if (pfd->isAnalysisEnabled)
      if (OrvErrorPtr s = pfd->analyze(scene, lutSize, ctx->toneLut); s != orvNoError)
        return orvPropagateError(s, function, file, 93);
    if (citras->isAnalysisEnabled)
      if (OrvErrorPtr s = citras->analyze(scene, lutSize, ctx->toneLut); s != orvNoError)
        return orvPropagateError(s, function, file, 96);
    return orvNoError;
  });
}

void ColorNegativePath::exportManualTone(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnContext *ctx,
                                         DroskSmartPtr<OrvParameterPack> *pack) {
  namespace here = cn_manual_tone;
  const char *const function = "ColorNegativePath::exportManualTone";
  const char *const file = here::kCnManualToneFile;
  error = orvGuard({function, file, 106}, [&]() -> OrvErrorPtr {
    if (!scene || ctx == nullptr)
      return OrvError::create(105, function, "Parameter scene or context is null.", file, 108);
    // Cleared before the early returns below, so that a scene with nothing to export leaves no old
    // table in the record.
    ctx->setToneLut(nullptr, nullptr);
    DroskSmartPtr<OrvContrastAdjustCapability> contrast;
    DroskSmartPtr<OrvPfdCapability> pfd;
    DroskSmartPtr<OrvCitrasCapability> citras;
    if (OrvErrorPtr s = pathFindCapability(*scene, "contrast", "ContrastAdjust", {function, file, 113}, contrast);
        s != orvNoError)
      return s;
    if (OrvErrorPtr s = pathFindCapability(*scene, "pfd", "Pfd", {function, file, 116}, pfd); s != orvNoError) return s;
    if (OrvErrorPtr s = pathFindCapability(*scene, "citras", "Citras", {function, file, 117}, citras); s != orvNoError)
      return s;
    if (!contrast->isAnalysisEnabled) return orvNoError;
    // The slopes are compared again from what the capability stored, not from a flag in the
    // record; the export therefore makes the same decision as the analysis did.
    OrvContrastAdjustParams params;
    OrvContrastAdjustResults results;
    if (OrvErrorPtr s = contrast->getParams(params); s != orvNoError) return orvPropagateError(s, function, file, 122);
    if (OrvErrorPtr s = contrast->getResults(results); s != orvNoError)
      return orvPropagateError(s, function, file, 124);
    if (!contrastSlopesChanged(params, results)) return orvNoError;
    DroskSmartPtr<OrvSceneCapability> exporter;
    const std::int16_t *table = nullptr;
    // One exporter at most, in the order pedestal filter, Citras, contrast. With the first two
    // both enabled, only the pedestal filter's table goes out; the contrast table goes out by
    // itself only when neither exports.
    if (pfd->isExportEnabled) {
      if (OrvErrorPtr s = here::toneTableOf(*pfd, table); s != orvNoError)
        return orvPropagateError(s, function, file, 130);
      exporter = DroskSmartPtr<OrvSceneCapability>(pfd.get());
    } else if (citras->isExportEnabled) {
      if (OrvErrorPtr s = here::toneTableOf(*citras, table); s != orvNoError)
        return orvPropagateError(s, function, file, 134);
      exporter = DroskSmartPtr<OrvSceneCapability>(citras.get());
    } else if (contrast->isExportEnabled) {
      table = results.OutToneLut;
      exporter = DroskSmartPtr<OrvSceneCapability>(contrast.get());
    }
    // No enabled exporter, like a missing table below, is a success that leaves the pack alone.
    if (!exporter) return orvNoError;
    ctx->setToneLut(table, OrvCapabilityPtr(exporter.get()));
    if (ctx->toneLut == nullptr) return orvNoError;
    OrvErrorPtr appended;
    opuAppendParamPack(appended, exporter, pack, false);
    return orvPropagateError(appended, function, file, 145);
  });
}

void ColorNegativePath::resolveContrastAggressiveNess(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene,
                                                      CnContext *ctx) {
  namespace here = cn_manual_tone;
  const char *const function = "ColorNegativePath::resolveContrastAggressiveNess";
  const char *const file = here::kCnManualToneFile;
  if (!scene || ctx == nullptr) {
    error = OrvError::create(105, function, "Parameter scene or context is null.", file, 155);
    return;
  }
  // Later stages override earlier ones: this low default, the tone helper's level, high for moved
  // contrast slopes, the user's choice, and last the Elmo limit. Changing the order changes which
  // source wins.
  ctx->contrastAggressiveness = ORV_LOW_TONE_AGGRESSIVENESS;
  DroskSmartPtr<OrvCnaCapability> cna;
  DroskSmartPtr<OrvContrastAdjustCapability> contrast;
  if ((error = here::findOptional(*scene, "cna", {function, file, 161}, cna)) != orvNoError) return;
  if ((error = here::findOptional(*scene, "contrast", {function, file, 162}, contrast)) != orvNoError) return;
  bool elmo = false;
  std::int32_t elmoLimit = 1;
  const auto failed = [&](const OrvErrorPtr &status, std::int32_t line) {
    error = orvPropagateError(status, function, file, line);
    return status != orvNoError;
  };
  if (cna) {
    if (cna->isAnalysisEnabled) {
      OrvCnaParams params;
      OrvCnaResults results = OrvCnaResults::fresh();
      if (failed(cna->getParams(params), 173) || failed(cna->getResults(results), 173)) return;
      elmo = results.bElmoOccured;
      elmoLimit = params.elmoAggressiveness;
    }
    // A scene with Cna must also have the tone helper: this lookup reports absence as an error,
    // unlike the optional ones above. Without Cna the helper is not consulted at all.
    DroskSmartPtr<OrvToneHelperCapability> helper;
    if ((error = pathFindCapability(*scene, "toneHelper", "ToneHelper", {function, file, 178}, helper)) != orvNoError)
      return;
    OrvToneHelperResults results;
    results.aggressiveness = ORV_NO_TONE_AGGRESSIVENESS;
    if (failed(helper->getResults(results), 182)) return;
    if (helper->isAnalysisEnabled) ctx->contrastAggressiveness = results.aggressiveness;
  }
  if (contrast) {
    OrvContrastAdjustParams params;
    OrvContrastAdjustResults results;
    if (failed(contrast->getParams(params), 188) || failed(contrast->getResults(results), 188)) return;
    // Moved slopes count only in the two modes that use slopes; in another mode the level found so
    // far stands.
    if ((params.userInputMode == COMBINE_WITH_SLOPE || params.userInputMode == OVERRIDE_WITH_SLOPE) &&
        contrastSlopesChanged(params, results))
      ctx->contrastAggressiveness = ORV_HIGH_TONE_AGGRESSIVENESS;
  }
  // The user's own choice overrides what the analyses found.
  if (ctx->userContrast == 1)
    ctx->contrastAggressiveness = ORV_NO_TONE_AGGRESSIVENESS;
  else if (ctx->userContrast == 2)
    ctx->contrastAggressiveness = ORV_LOW_TONE_AGGRESSIVENESS;
  else if (ctx->userContrast != 0)
    ctx->contrastAggressiveness = ORV_HIGH_TONE_AGGRESSIVENESS;
  // The limit comes last, so it holds even against the user's choice, and it can only lower the
  // level. With a limit of 1, a level of 2 becomes 1 and a level of 0 stays 0. It applies only if
  // Cna's analysis is on and reported Elmo.
  if (elmo && elmoLimit < ctx->contrastAggressiveness) ctx->contrastAggressiveness = elmoLimit;
  error = orvNoError;
}

// Answers whether the tone scale to be exported is a high-aggressiveness one. After a failed
// lookup or a failed read the answer may be left unset, so callers check error first.
void ColorNegativePath::exportsAggressiveToneScale(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnContext *ctx,
                                                   bool *aggressive) {
  namespace here = cn_manual_tone;
  const char *const function = "ColorNegativePath::exportsAggressiveToneScale";
  const char *const file = here::kCnManualToneFile;
  if (!scene || ctx == nullptr || aggressive == nullptr) {
    error = OrvError::create(105, function, "Parameter scene, context or answer is null.", file, 210);
    return;
  }
  DroskSmartPtr<OrvShastaCapability> shasta;
  if ((error = here::findOptional(*scene, "shasta", {function, file, 214}, shasta)) != orvNoError) return;
  // When Shasta is present its filter flag alone decides: the other capabilities are not looked at
  // and the record's aggressiveness stays unchanged. The lookup above has already left error at
  // success.
  if (shasta) {
    OrvShastaResults results;
    if (OrvErrorPtr s = shasta->getResults(results); s != orvNoError) {
      error = orvPropagateError(s, function, file, 219);
      return;
    }
    *aggressive = results.bFilterOn;
    return;
  }
  DroskSmartPtr<OrvCitrasCapability> citras;
  DroskSmartPtr<OrvPfdCapability> pfd;
  if ((error = here::findOptional(*scene, "citras", {function, file, 226}, citras)) != orvNoError) return;
  if ((error = here::findOptional(*scene, "pfd", {function, file, 227}, pfd)) != orvNoError) return;
  const std::int16_t *table = nullptr;
  bool candidate = false;
  // The pedestal filter goes before Citras, as in exportManualTone. A contrast capability
  // exporting its own table is no candidate here.
  if (pfd && pfd->isExportEnabled) {
    if (OrvErrorPtr s = here::toneTableOf(*pfd, table); s != orvNoError) {
      error = orvPropagateError(s, function, file, 232);
      return;
    }
    candidate = true;
  } else if (citras && citras->isExportEnabled) {
    if (OrvErrorPtr s = here::toneTableOf(*citras, table); s != orvNoError) {
      error = orvPropagateError(s, function, file, 238);
      return;
    }
    candidate = true;
  }
  *aggressive = false;
  // Without a table the answer is false and nothing is resolved. With one, the call below also
  // rewrites ctx->contrastAggressiveness, so asking this question can change the record.
  if (candidate && table != nullptr) {
    OrvErrorPtr resolved;
    resolveContrastAggressiveNess(resolved, scene, ctx);
    if (resolved != orvNoError) {
      error = orvPropagateError(resolved, function, file, 248);
      return;
    }
    *aggressive = ctx->contrastAggressiveness == ORV_HIGH_TONE_AGGRESSIVENESS;
  }
  error = orvNoError;
}
