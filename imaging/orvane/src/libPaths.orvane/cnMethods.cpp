/*
 * Prepares a scene for the colour-negative steps: it fills the working record from the scene
 * context and attaches the capabilities that later steps look up by name. getCnContext gives each
 * entry missing from the context a fixed default, so later steps need not ask whether it was
 * there. The declare methods all go through pathAcquire, and the names they use must match those
 * of the lookups. The switches useFugc and useAdaptSharp are not read from the context here; they
 * have to be set before the declarations that test them.
 */
#include "cnMethods.h"

#include <string>

#include "OrvAdaptSharpCapability.h"
#include "OrvAseaCapability.h"
#include "OrvAstCapability.h"
#include "OrvCitrasCapability.h"
#include "OrvCnaCapability.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvCoreMisc.h"
#include "OrvDeiCapability.h"
#include "OrvDraCapability.h"
#include "OrvDttCapability.h"
#include "OrvFalloffCapability.h"
#include "OrvFugcCapability.h"
#include "OrvOrderOrientationCapability.h"
#include "OrvPfdCapability.h"
#include "OrvSharpenAdjustCapability.h"
#include "OrvToneHelperCapability.h"
#include "ixFlashState.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathAcquire.h"

namespace cn_methods {

const char *const kCnMethodsFile = "orvane/src/libPaths.orvane/cnMethods";

// Reads `name` of exactly `size` bytes into `into`; `found` tells whether
// it was there.
OrvErrorPtr read(OrvSceneContext &context, const char *name, void *into, std::uint32_t size, bool &found) {
  // find takes the address of a pointer and may change it, so it gets a local copy. A success with
  // a null pointer means that the entry is absent, which is why found needs both tests.
  void *buffer = into;
  const OrvErrorPtr status = context.find(name, &buffer, size, true);
  found = status == orvNoError && buffer != nullptr;
  return status;
}

}  // namespace cn_methods

void ColorNegativePath::getCnContext(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnContext *ctx) {
  using cn_methods::kCnMethodsFile;
  const char *const function = "ColorNegativePath::getCnContext";
  const auto fail = [&](const OrvErrorPtr &status, std::int32_t line) {
    error = orvPropagateError(status, function, kCnMethodsFile, line);
  };
  if (!scene || ctx == nullptr) {
    error = OrvError::create(105, function, "Parameter scene or context is null.", kCnMethodsFile, 61);
    return;
  }
  OrvSceneContextPtr context;
  if (OrvErrorPtr status = scene->getSceneContext(context); status != orvNoError) return fail(status, 66);
  if (!context) {
    error = OrvError::create(1, function, "Can't get scene context.", kCnMethodsFile, 68);
    return;
  }
  bool found = false;
  // word, half and flag are reused from read to read, so a field may take them only when found is
  // true. If sourceType was 3 and userContrast is absent, word still holds 3, and without the test
  // the user's contrast would become 3.
  std::int32_t word = 0;
  std::int16_t half = 0;
  // The size passed must equal the size of the variable read into: 4 for word, 2 for half, 1 for
  // flag.
  if (OrvErrorPtr s = cn_methods::read(*context, "sourceType", &word, 4, found); s != orvNoError) return fail(s, 73);
  ctx->sourceType = found ? word : 0;
  if (OrvErrorPtr s = cn_methods::read(*context, "productCode", &half, 2, found); s != orvNoError) return fail(s, 76);
  // Absent codes become -1, so that they stay distinct from a stored 0.
  ctx->productCode = found ? half : -1;
  if (OrvErrorPtr s = cn_methods::read(*context, "genCode", &half, 2, found); s != orvNoError) return fail(s, 79);
  ctx->genCode = found ? half : -1;
  std::int32_t iso = 0;
  if (OrvErrorPtr s = OrvCoreMisc::getFilmIsoString(context, iso); s != orvNoError) return fail(s, 83);
  ctx->filmIso = iso;
  // Only the presence of the entry matters here: the record keeps the ISO worked out above, and
  // that value is added to the context when the entry is missing.
  if (OrvErrorPtr s = cn_methods::read(*context, "filmIso", &word, 4, found); s != orvNoError) return fail(s, 86);
  if (!found)
    if (OrvErrorPtr s = context->insert("filmIso", 4, &ctx->filmIso, true); s != orvNoError) return fail(s, 88);
  std::int16_t dmin[3] = {0, 0, 0};
  if (OrvErrorPtr s = cn_methods::read(*context, "dmin", dmin, 6, found); s != orvNoError) return fail(s, 91);
  // The three values stand or fall together: an absent entry sets all of them to 0, also in a
  // record that is being used again.
  for (int c = 0; c < 3; ++c) ctx->dmin[c] = found ? dmin[c] : 0;
  if (OrvErrorPtr s = cn_methods::read(*context, "userContrast", &word, 4, found); s != orvNoError) return fail(s, 94);
  ctx->userContrast = found ? word : 0;
  if (OrvErrorPtr s = cn_methods::read(*context, "_OrvaneFugcMode_", &word, 4, found); s != orvNoError)
    return fail(s, 97);
  ctx->fugcMode = found ? word : 0;
  bool flag = false;
  if (OrvErrorPtr s = cn_methods::read(*context, "_OrvaneApplyFugcAnalysis_", &flag, 1, found); s != orvNoError)
    return fail(s, 101);
  ctx->applyFugcAnalysis = found ? flag : true;
  if (OrvErrorPtr s = readFlashFire(context, ctx->flashFire); s != orvNoError) return fail(s, 105);
  // A negative answer is a failure, 1 means that ixInfo was filled, and any other answer is a
  // scene without IX information, which is no error.
  const int ix = OrvCoreMisc::getIxInformation(context, ctx->ixInfo);
  if (ix < 0) {
    error = OrvError::create(1, function, "Can't get IX information from scene context", kCnMethodsFile, 110);
    return;
  }
  ctx->hasIxInfo = ix == 1;
  if (OrvErrorPtr s = cn_methods::read(*context, "_OrvaneToneStrategy_", &word, 4, found); s != orvNoError)
    return fail(s, 115);
  // This default and the three after it equal the initial values in CnContext, so the two places
  // have to be changed together.
  ctx->toneStrategy = found ? word : 2;
  if (OrvErrorPtr s = cn_methods::read(*context, "_OrvaneToneAggrSetting_", &word, 4, found); s != orvNoError)
    return fail(s, 118);
  ctx->toneAggrSetting = found ? word : 50;
  if (OrvErrorPtr s = cn_methods::read(*context, "_OrvaneToneRecalculateLut_", &flag, 1, found); s != orvNoError)
    return fail(s, 121);
  ctx->toneRecalculateLut = found ? flag : true;
  if (OrvErrorPtr s = cn_methods::read(*context, "_OrvaneToneLimitLut_", &flag, 1, found); s != orvNoError)
    return fail(s, 124);
  ctx->toneLimitLut = found ? flag : true;
  error = orvNoError;
}

void ColorNegativePath::fillAreaInfo(CnAreaInfo *info, const CnContext *ctx) {
  // With a null argument nothing is reported and info keeps what it held.
  if (info == nullptr || ctx == nullptr) return;
  // Combines the flash and IX fields that getCnContext set, while the fields below come from the
  // balance; both have to be filled before this call.
  info->flashState = flashStateOf(ctx->flashFire, ctx->hasIxInfo, ctx->ixInfo);
  info->sbaFlag = ctx->balance.sbaFlag;
  info->fleshValue = ctx->balance.fleshValue;
  info->exposureLevel = ctx->balance.exposureLevel;
  info->fleshShift = ctx->balance.fleshShift;
  info->sbaExposureValue = ctx->balance.sbaExposureValue;
}

void ColorNegativePath::declareAsea(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene) {
  error = pathAcquire<OrvAseaCapability>(scene, "asea", false,
                                         {"ColorNegativePath::declareAsea", cn_methods::kCnMethodsFile, 148});
}

void ColorNegativePath::declareAttributes(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene) {
  error = pathAcquire<OrvOrderOrientationCapability>(
      scene, "orderOrientation", true, {"ColorNegativePath::declareAttributes", cn_methods::kCnMethodsFile, 153});
}

void ColorNegativePath::declareAutoTone(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene) {
  // One site serves the whole chain, so a failure reports the same position whichever capability
  // caused it; the ones acquired before it stay with the scene.
  const PathSite site{"ColorNegativePath::declareAutoTone", cn_methods::kCnMethodsFile, 158};
  // Each acquire only once the one before it succeeded.
  OrvErrorPtr status = pathAcquire<OrvCnaCapability>(scene, "cna", true, site);
  if (status == orvNoError) status = pathAcquire<OrvDraCapability>(scene, "dra", true, site);
  if (status == orvNoError) status = pathAcquire<OrvToneHelperCapability>(scene, "toneHelper", true, site);
  if (status == orvNoError) status = pathAcquire<OrvContrastAdjustCapability>(scene, "contrast", true, site);
  if (status == orvNoError) status = pathAcquire<OrvAstCapability>(scene, "ast", true, site);
  if (status == orvNoError) status = pathAcquire<OrvCitrasCapability>(scene, "citras", true, site);
  // The last flag is false for this capability here, while declareManualTone passes true for the
  // same name.
  if (status == orvNoError) status = pathAcquire<OrvPfdCapability>(scene, "pfd", false, site);
  error = status;
}

// CalcDei looks this capability up by the same name and type and fails without it, even for a
// scene whose Dei analysis is switched off.
void ColorNegativePath::declareDei(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene) {
  error = pathAcquire<OrvDeiCapability>(scene, "dei", true,
                                        {"ColorNegativePath::declareDei", cn_methods::kCnMethodsFile, 173});
}

void ColorNegativePath::declareDtt(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene) {
  error = pathAcquire<OrvDttCapability>(scene, "dtt", true,
                                        {"ColorNegativePath::declareDtt", cn_methods::kCnMethodsFile, 178});
}

void ColorNegativePath::declareFalloff(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene) {
  error = pathAcquire<OrvFalloffCapability>(scene, "falloff", true,
                                            {"ColorNegativePath::declareFalloff", cn_methods::kCnMethodsFile, 183});
}

void ColorNegativePath::declareFugc(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const CnContext *ctx) {
  error = orvNoError;
  // A null record counts as Fugc switched off and is a success, unlike in getCnContext, where it
  // is an error.
  if (ctx == nullptr || !ctx->useFugc) return;
  error = pathAcquire<OrvFugcCapability>(scene, "fugc", true,
                                         {"ColorNegativePath::declareFugc", cn_methods::kCnMethodsFile, 190});
}

// Attaches the three capabilities that analyzeManualTone and exportManualTone look up as required,
// so it has to run before either of them.
void ColorNegativePath::declareManualTone(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene) {
  const PathSite site{"ColorNegativePath::declareManualTone", cn_methods::kCnMethodsFile, 195};
  OrvErrorPtr status = pathAcquire<OrvContrastAdjustCapability>(scene, "contrast", true, site);
  if (status == orvNoError) status = pathAcquire<OrvCitrasCapability>(scene, "citras", true, site);
  if (status == orvNoError) status = pathAcquire<OrvPfdCapability>(scene, "pfd", true, site);
  error = status;
}

void ColorNegativePath::declareSharpening(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const CnContext *ctx) {
  const PathSite site{"ColorNegativePath::declareSharpening", cn_methods::kCnMethodsFile, 203};
  OrvErrorPtr status = pathAcquire<OrvSharpenAdjustCapability>(scene, "sharpenAdjust", true, site);
  // A null record or a cleared switch leaves out only the adaptive sharpening; the sharpening
  // adjustment above is acquired in any case.
  if (status == orvNoError && ctx != nullptr && ctx->useAdaptSharp)
    status = pathAcquire<OrvAdaptSharpCapability>(scene, "adaptSharp", false, site);
  error = status;
}
