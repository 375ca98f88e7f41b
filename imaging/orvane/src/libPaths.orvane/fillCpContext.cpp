/*
 * Fills a CpContext from a scene's context: the flash switch first, then the IX block and whether
 * there is one. Errors carry the caller's function and file names, and a failure on the IX block
 * leaves flashFire already written.
 */
#include "cpMethods.h"
#include "ixFlashState.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

OrvErrorPtr fillCpContext(const OrvScenePtr &scene, CpContext *context, const char *function, const char *file) {
  if (!scene) return OrvError::create(105, function, "Parameter scene is null.", file, __LINE__);
  if (context == nullptr) return OrvError::create(105, function, "Parameter context is null.", file, __LINE__);
  OrvSceneContextPtr sceneContext;
  if (OrvErrorPtr status = scene->getSceneContext(sceneContext); status != orvNoError)
    return orvPropagateError(status, function, file, __LINE__);
  if (OrvErrorPtr status = readFlashFire(sceneContext, context->flashFire); status != orvNoError)
    return orvPropagateError(status, function, file, __LINE__);
  // -1 is a failure, 0 means there is no block, and other values mean there is one.
  const int found = OrvCoreMisc::getIxInformation(sceneContext, context->ixInfo);
  if (found == -1) return OrvError::create(1, function, "Can't get IX information from scene context", file, __LINE__);
  context->hasIxInfo = found != 0;
  return orvNoError;
}
