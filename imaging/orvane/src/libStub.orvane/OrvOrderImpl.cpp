/*
 * Ties scenes to the order's processing path: the path is looked up by name in the engine's
 * manager, its name is written into each scene's context, and new scenes are declared to it. A
 * path must therefore be set before the first scene is added. Setting another one later rewrites
 * the entry in the scenes already held.
 */
#include "OrvOrderImpl.h"

#include "OrvProcessingPathMgr.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_order_impl {

const char *const kOrvOrderImplFile = "src/libStub.orvane/OrvOrderImpl";
const char kPathEntry[] = "_OrvanePath_";

}  // namespace orv_order_impl

using orv_order_impl::kOrvOrderImplFile;

// A failed look-up leaves the current path in place. Once found, the new path is stored before the
// loop, because putPathInSceneContext takes the name from `path`.
OrvErrorPtr OrvOrderImpl::setProcessingPath(const std::string &pathName) {
  const char *const function = "OrvOrderImpl::setProcessingPath";
  if (orvPathMgr == nullptr)
    return OrvError::create(8, function, "Processing path manager not found.", kOrvOrderImplFile, __LINE__);
  OrvProcessingPathPtr found;
  if (orvPathMgr->findPath(pathName, found) != orvNoError || !found)
    return OrvError::createFromString(1, function, "Can't find processing path named '" + pathName + "'.",
                                      kOrvOrderImplFile, __LINE__);
  path = found;
  OrvErrorPtr result;
  for (const OrvScenePtr &scene : scenes) {
    if (result != orvNoError) break;
    result = putPathInSceneContext(scene);
  }
  return result;
}

// Requires `path` to be set; both callers see to that. The entry's size includes the terminating
// zero, so "OrvDcFastrayPath", 16 characters long, is stored as 17 bytes.
OrvErrorPtr OrvOrderImpl::putPathInSceneContext(const OrvScenePtr &scene) {
  const std::string pathName = path->getName();
  OrvSceneContextPtr context;
  OrvErrorPtr error = scene->getSceneContext(context);
  if (error == orvNoError) {
    // An empty context pointer is the scene's fault, not a crash here.
    error = context ? context->insert(orv_order_impl::kPathEntry, static_cast<std::uint32_t>(pathName.size() + 1),
                                      pathName.c_str(), true)
                    : OrvError::create(1, "OrvScene::getSceneContext", "Scene has no context.", kOrvOrderImplFile,
                                       __LINE__);
  }
  if (error == orvNoError) return orvNoError;
  // The original code is kept and its message wrapped, so callers can still tell failures apart by
  // code.
  return OrvError::createFromString(error->getCode(), "OrvOrderImpl::putPathInSceneContext",
                                    std::string("Failed in {") + error->getMessage() + " }", kOrvOrderImplFile,
                                    __LINE__);
}

OrvErrorPtr OrvOrderImpl::addScene(OrvOrder *order, OrvScenePtr scene) {
  const char *const function = "OrvOrderImpl::addScene";
  if (!scene) return OrvError::create(1, function, "Scene is null.", kOrvOrderImplFile, __LINE__);
  // A scene that failed to construct has nothing to add.
  if (scene->body == nullptr) return orvPropagateError(scene->getError(), function, kOrvOrderImplFile, __LINE__);
  // The owner link also stops the same scene from being added twice, to this order or to another.
  if (scene->getOwningOrder() != nullptr)
    return OrvError::create(1, function, "Scene already belongs to an order.", kOrvOrderImplFile, __LINE__);
  if (!path) return OrvError::create(1, function, "Can't get processing path.", kOrvOrderImplFile, __LINE__);
  try {
    // By the time the path's declare() runs, the scene is linked to its order, listed in it and
    // carries the path entry in its context.
    scene->setOwningOrder(order);
    scenes.push_back(scene);
    if (OrvErrorPtr error = putPathInSceneContext(scene); error != orvNoError)
      return orvPropagateError(error, function, kOrvOrderImplFile, __LINE__);
    if (OrvErrorPtr error = path->declare(scene); error != orvNoError)
      return orvPropagateError(error, function, kOrvOrderImplFile, __LINE__);
    // The image list is emptied only after declare() has succeeded, so the path can still find the
    // images there during the call.
    scene->getImageList().clear();
    return orvNoError;
  } catch (...) {
    return OrvError::create(1, function, "Exception occurred in OrvOrder::addScene.", kOrvOrderImplFile, __LINE__);
  }
}
