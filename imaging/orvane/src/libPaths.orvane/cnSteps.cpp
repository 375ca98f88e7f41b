/*
 * Runs single steps of the colour-negative analysis and export, most of which look up one
 * capability by its key and call it when its switch is on. The steps answer through the error
 * reference in their first argument, and a switched-off capability counts as success. The
 * orientation, falloff and FUGC analyses read balance results from the CnContext, so these must be
 * filled in beforehand; the FUGC step also writes its outcome back there. The exports share one
 * template that finds the capability and appends its parameters to the caller's pack.
 */
#include <cstdint>
#include <string>

#include "OrvAdaptSharpCapability.h"
#include "OrvAneOrderCapability.h"
#include "OrvAseaCapability.h"
#include "OrvFalloffCapability.h"
#include "OrvFugcCapability.h"
#include "OrvOrderOrientationCapability.h"
#include "cnMethods.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathFindCapability.h"
#include "pathUtils.h"

namespace cn_steps {

// Goes into errors together with literal line numbers, so the reported positions stay the same
// when code in this file moves.
const char *const kCnStepsFile = "orvane/src/libPaths.orvane/cnMethods";

// Appends the capability's export when it is switched on.
OrvErrorPtr exportIfEnabled(OrvSceneCapability &capability, DroskSmartPtr<OrvParameterPack> *pack, bool allowEmpty,
                            const PathSite &site) {
  // A switched-off export leaves the pack untouched and is a success, so callers need not test the
  // switch themselves.
  if (!capability.isExportEnabled) return orvNoError;
  OrvErrorPtr appended;
  opuAppendParamPack(appended, DroskSmartPtr<OrvSceneCapability>(&capability), pack, allowEmpty);
  // The site is the caller's, so an error names the export step that failed and not this shared
  // helper.
  return orvPropagateError(appended, site.function, site.file, site.line);
}

// The scene's capability under `key` exported when it is switched on.
template <class Capability>
OrvErrorPtr exportFound(const DroskSmartPtr<OrvScene> &scene, const char *key, const char *kind,
                        DroskSmartPtr<OrvParameterPack> *pack, bool allowEmpty, const PathSite &site) {
  // The lookup below dereferences the scene, so a null one has to be answered first.
  if (!scene) return OrvError::create(105, site.function, "Parameter scene is null.", site.file, site.line);
  DroskSmartPtr<Capability> capability;
  // The lookup has already put the site into its error, so the status goes back without a second
  // context.
  if (OrvErrorPtr status = pathFindCapability(*scene, key, kind, site, capability); status != orvNoError)
    return status;
  return exportIfEnabled(*capability, pack, allowEmpty, site);
}

}  // namespace cn_steps

// Works on the whole order rather than one scene. The capability is optional here: a failed lookup
// is an error, but a lookup that succeeds without a usable object ends the step quietly.
void ColorNegativePath::analyzeAneOrder(OrvErrorPtr &error, DroskSmartPtr<OrvOrder> order) {
  namespace here = cn_steps;
  const char *const function = "ColorNegativePath::analyzeAneOrder";
  error = orvNoError;
  if (!order) {
    error = OrvError::create(105, function, "Parameter order is null.", here::kCnStepsFile, 38);
    return;
  }
  OrvCapabilityPtr found;
  if (OrvErrorPtr status = order->findCapability("aneOrder", found); status != orvNoError) {
    error = orvPropagateError(status, function, here::kCnStepsFile, 43);
    return;
  }
  // A path without the roll's noise estimate has nothing to run.
  auto *estimate = dynamic_cast<OrvAneOrderCapability *>(found.get());
  // The cast gives null both for an empty result and for a capability of another class. The error
  // still holds orvNoError in either case.
  if (estimate == nullptr || !estimate->isAnalysisEnabled) return;
  // The status is handed on as it came, without this step's position added, unlike in the other
  // analyses here.
  error = estimate->analyze(order);
}

// The capability is required: when the lookup fails, its error ends the step even if no analysis
// was wanted.
void ColorNegativePath::analyzeAsea(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene) {
  namespace here = cn_steps;
  const char *const function = "ColorNegativePath::analyzeAsea";
  if (!scene) {
    error = OrvError::create(105, function, "Parameter scene is null.", here::kCnStepsFile, 56);
    return;
  }
  DroskSmartPtr<OrvAseaCapability> asea;
  // The assignment also clears an error left from an earlier step, so a switched-off analysis
  // returns with orvNoError.
  if ((error = pathFindCapability(*scene, "asea", "Asea", {function, here::kCnStepsFile, 60}, asea)) != orvNoError)
    return;
  if (asea->isAnalysisEnabled) error = orvPropagateError(asea->analyze(scene, 4096), function, here::kCnStepsFile, 62);
}

// Needs the balance step's panDetected in the context before it is called; the value is passed on
// as it stands.
void ColorNegativePath::analyzeAttributes(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, OrvImageData *image,
                                          CnContext *ctx) {
  namespace here = cn_steps;
  const char *const function = "ColorNegativePath::analyzeAttributes";
  if (!scene || image == nullptr || ctx == nullptr) {
    error = OrvError::create(105, function, "Parameter scene, image or context is null.", here::kCnStepsFile, 70);
    return;
  }
  DroskSmartPtr<OrvOrderOrientationCapability> orientation;
  if ((error = pathFindCapability(*scene, "orderOrientation", "OrderOrientation", {function, here::kCnStepsFile, 74},
                                  orientation)) != orvNoError)
    return;
  // The successful lookup has already set the error to orvNoError, so returning here reports
  // success.
  if (!orientation->isAnalysisEnabled) return;
  OrvErrorPtr status;
  orientation->analyze(status, scene, *image, ctx->balance.panDetected);
  error = orvPropagateError(status, function, here::kCnStepsFile, 80);
}

// Three calls have to succeed in turn: fetching the scene context, analysing with the balance's
// exposure level, and applying the result to the image. A failure in the first two returns before
// the image is handed to applyFalloff.
void ColorNegativePath::analyzeFalloff(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, OrvImageData *image,
                                       CnContext *ctx) {
  namespace here = cn_steps;
  const char *const function = "ColorNegativePath::analyzeFalloff";
  if (!scene || image == nullptr || ctx == nullptr) {
    error = OrvError::create(105, function, "Parameter scene, image or context is null.", here::kCnStepsFile, 88);
    return;
  }
  DroskSmartPtr<OrvFalloffCapability> falloff;
  if ((error = pathFindCapability(*scene, "falloff", "Falloff", {function, here::kCnStepsFile, 92}, falloff)) !=
      orvNoError)
    return;
  if (!falloff->isAnalysisEnabled) return;
  OrvSceneContextPtr context;
  if (OrvErrorPtr status = scene->getSceneContext(context); status != orvNoError) {
    error = orvPropagateError(status, function, here::kCnStepsFile, 98);
    return;
  }
  if (OrvErrorPtr status = falloff->analyze(context, ctx->balance.exposureLevel); status != orvNoError) {
    error = orvPropagateError(status, function, here::kCnStepsFile, 102);
    return;
  }
  // Success and failure both leave through this line, as propagating orvNoError yields orvNoError.
  error = orvPropagateError(falloff->applyFalloff(*image), function, here::kCnStepsFile, 105);
}

// Keeps a rule for fugcAnalyzed: it is true only after a run in which the analysis, and the table
// if asked for, went through. Callers can therefore read it without looking at the switches.
void ColorNegativePath::analyzeFugc(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, OrvImageData *image,
                                    CnContext *ctx) {
  namespace here = cn_steps;
  const char *const function = "ColorNegativePath::analyzeFugc";
  if (!scene || image == nullptr || ctx == nullptr) {
    error = OrvError::create(105, function, "Parameter scene, image or context is null.", here::kCnStepsFile, 113);
    return;
  }
  // Reset ahead of the switches and the lookup, so no early return leaves a true value from a
  // previous run.
  ctx->fugcAnalyzed = false;
  error = orvNoError;
  if (!ctx->useFugc) return;
  DroskSmartPtr<OrvFugcCapability> fugc;
  if ((error = pathFindCapability(*scene, "fugc", "Fugc", {function, here::kCnStepsFile, 120}, fugc)) != orvNoError)
    return;
  // Stored before the analysis switch is looked at, so the context holds the capability even when
  // nothing is analysed. With useFugc off, the field keeps whatever it held.
  ctx->fugcCapability = fugc;
  if (!fugc->isAnalysisEnabled) return;
  if (OrvErrorPtr status = fugc->analyze(scene, image, ctx->balance.shifts, ctx->dmin, ctx->fugcMode);
      status != orvNoError) {
    error = orvPropagateError(status, function, here::kCnStepsFile, 126);
    return;
  }
  // Applying the table is a separate choice. With the switch off the image is not handed to
  // applyLut, yet the analysis still counts as done below.
  if (ctx->applyFugcAnalysis)
    if (OrvErrorPtr status = fugc->applyLut(*image); status != orvNoError) {
      error = orvPropagateError(status, function, here::kCnStepsFile, 131);
      return;
    }
  ctx->fugcAnalyzed = true;
}

// Passes false for allowEmpty, whereas the falloff export passes true.
void ColorNegativePath::exportAsea(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene,
                                   DroskSmartPtr<OrvParameterPack> *pack) {
  error = cn_steps::exportFound<OrvAseaCapability>(
      scene, "asea", "Asea", pack, false, {"ColorNegativePath::exportAsea", cn_steps::kCnStepsFile, 146});
}

void ColorNegativePath::exportFalloff(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene,
                                      DroskSmartPtr<OrvParameterPack> *pack) {
  // A falloff that has nothing to export adds nothing.
  error = cn_steps::exportFound<OrvFalloffCapability>(
      scene, "falloff", "Falloff", pack, true, {"ColorNegativePath::exportFalloff", cn_steps::kCnStepsFile, 160});
}

void ColorNegativePath::exportFugc(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const CnContext *ctx,
                                   DroskSmartPtr<OrvParameterPack> *pack) {
  error = orvNoError;
  // A null context is treated like a switched-off feature here, not as error 105 as in
  // analyzeFugc. The scene is checked only after this, so a null scene goes unreported when the
  // feature is off.
  if (ctx == nullptr || !ctx->useFugc) return;
  error = cn_steps::exportFound<OrvFugcCapability>(scene, "fugc", "Fugc", pack, false,
                                                   {"ColorNegativePath::exportFugc", cn_steps::kCnStepsFile, 177});
}

void ColorNegativePath::exportSharpening(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const CnContext *ctx,
                                         DroskSmartPtr<OrvParameterPack> *pack) {
  namespace here = cn_steps;
  const char *const function = "ColorNegativePath::exportSharpening";
  // The lookup and the append both run inside the guard, so an exception from either becomes an
  // error carrying this step's position.
  error = orvGuard({function, here::kCnStepsFile, 186}, [&]() -> OrvErrorPtr {
    if (ctx == nullptr || !ctx->useAdaptSharp) return orvNoError;
    return here::exportFound<OrvAdaptSharpCapability>(scene, "adaptSharp", "AdaptSharp", pack, false,
                                                      {function, here::kCnStepsFile, 191});
  });
}

void ColorNegativePath::verifyImage(OrvErrorPtr &error, const OrvImageData *image) {
  namespace here = cn_steps;
  const char *const function = "ColorNegativePath::verifyImage";
  if (image == nullptr) {
    error = OrvError::create(105, function, "Parameter image is null.", here::kCnStepsFile, 202);
    return;
  }
  // The missing samples keep an error position of their own.
  OrvAcceptedImageFormat format = kImageFormat;
  // Changes the local copy only; kImageFormat keeps its own setting for other users.
  format.needsSamples = false;
  error = orvVerifyImageFormat(*image, format, kImageRefusal, {function, here::kCnStepsFile, 215});
  // Runs only when the format was accepted, so an image with both a wrong format and no samples is
  // reported for its format.
  if (error == orvNoError && image->image == nullptr)
    error = OrvError::create(1, function, "No image data (m_pImage pointer is NULL).", here::kCnStepsFile, 219);
}
