/*
 * Gathers what a scene's context says about the flash and the IX information into a CpContext.
 * getCpContext runs fillCpContext inside orvGuard and gives it its own function and file names, so
 * errors are reported under getCpContext. The steps stop at the first failure, and fields written
 * before it keep their new values.
 */
#include "cpMethods.h"
#include "ixFlashState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace get_cp_context {

const char *const kGetCpContextFile = "orvane/src/libPaths.orvane/getCpContext";

}  // namespace get_cp_context

OrvErrorPtr fillCpContext(const OrvScenePtr &scene, CpContext *context, const char *function, const char *file) {
  if (!scene) return OrvError::create(105, function, "Parameter scene is null.", file, __LINE__);
  if (context == nullptr) return OrvError::create(105, function, "Parameter context is null.", file, __LINE__);
  OrvSceneContextPtr sceneContext;
  if (OrvErrorPtr status = scene->getSceneContext(sceneContext); status != orvNoError)
    return orvPropagateError(status, function, file, __LINE__);
  // readFlashFire dereferences the context, so a null one has to be turned into an error first.
  if (!sceneContext) return OrvError::create(1, function, "Can't get scene context.", file, __LINE__);
  if (OrvErrorPtr status = readFlashFire(sceneContext, context->flashFire); status != orvNoError)
    return orvPropagateError(status, function, file, __LINE__);
  // A result of -1 returns before hasIxInfo is set; 0 makes it false and 1 makes it true.
  const int found = OrvCoreMisc::getIxInformation(sceneContext, context->ixInfo);
  if (found == -1) return OrvError::create(1, function, "Can't get IX information from scene context", file, __LINE__);
  context->hasIxInfo = found != 0;
  return orvNoError;
}

void getCpContext(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CpContext *context) {
  using get_cp_context::kGetCpContextFile;
  const char *const function = "getCpContext";
  error = orvGuard({function, kGetCpContextFile, __LINE__},
                   [&]() -> OrvErrorPtr { return fillCpContext(scene, context, function, kGetCpContextFile); });
}
