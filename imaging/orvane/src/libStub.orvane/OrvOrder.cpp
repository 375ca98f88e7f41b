/*
 * An order gathers scenes, has its processing path analyse them and then reports each scene to an
 * optional callback. The work is delegated to a body that exists only if an engine was present at
 * construction; without one, calls answer with the construction error or an empty value. The
 * expected sequence is setProcessingPath, addScene for each scene, endOfOrder, then analyzeOrder:
 * the body refuses scenes while it has no path, and analysis is refused before endOfOrder.
 */
#include "OrvOrder.h"

#include <new>

#include "orvEngineState.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_order {

const char *const kOrvOrderFile = "src/libStub.orvane/OrvOrder";

}  // namespace orv_order

using orv_order::kOrvOrderFile;

// Does not throw for a missing engine: the order then exists without a body, and the caller has to
// check the status.
OrvOrder::OrvOrder(std::int32_t identifier) {
  if (orvPathMgr == nullptr) {
    setStatus(OrvError::create(3, "OrvOrder::OrvOrder", "Orvane framework is not initialized. (No OrvInit object)",
                               kOrvOrderFile, __LINE__));
    return;
  }
  impl.reset(new (std::nothrow) OrvOrderImpl(identifier));
  if (!impl) setStatus(OrvError::create(202, "OrvOrder::OrvOrder", "Caught bad_alloc.", kOrvOrderFile, __LINE__));
}

OrvOrder::~OrvOrder() {
  // A scene that someone still holds must not reach this order any more.
  if (impl)
    for (const OrvScenePtr &scene : impl->scenes)
      if (scene->getOwningOrder() == this) scene->setOwningOrder(nullptr);
}

// A result of 0 does not prove a failed order, since 0 can also be the identifier it was given.
std::int32_t OrvOrder::getId() const { return impl ? impl->identifier : 0; }
std::string OrvOrder::getName() const { return impl ? impl->name : std::string(); }
std::int32_t OrvOrder::getSceneCount() const { return impl ? static_cast<std::int32_t>(impl->scenes.size()) : 0; }
OrvProcessingPathPtr OrvOrder::getProcessingPath() const { return impl ? impl->path : OrvProcessingPathPtr(); }

OrvErrorPtr OrvOrder::setProcessingPath(const std::string &pathName) {
  // An order built without an engine reports the missing manager while there is still no engine;
  // if one has started since, it reports its own construction error.
  if (!impl && orvPathMgr == nullptr)
    return OrvError::create(8, "OrvOrderImpl::setProcessingPath", "Processing path manager not found.", kOrvOrderFile,
                            __LINE__);
  return impl ? impl->setProcessingPath(pathName) : failed();
}

OrvErrorPtr OrvOrder::addScene(OrvScenePtr scene) { return impl ? impl->addScene(this, scene) : failed(); }

OrvErrorPtr OrvOrder::endOfOrder() {
  if (!impl) return failed();
  impl->ended = true;
  return orvNoError;
}

OrvErrorPtr OrvOrder::analyzeOrder() { return analyzeOrder(nullptr, nullptr); }

// Failures inside the path, exceptions included, come back as an error. The callbacks run outside
// the try block, so an exception thrown by one reaches the caller.
OrvErrorPtr OrvOrder::analyzeOrder(AnalysisCallback callback, void *userValue) {
  const char *const function = "OrvOrder::analyzeOrder";
  if (!impl) return failed();
  if (!impl->ended)
    return OrvError::create(1, function, "Can't call OrvOrder::analyzeOrder before endOfOrder.", kOrvOrderFile,
                            __LINE__);
  // Keeps the order alive while the path works and the callbacks run, even
  // when every other holder lets it go meanwhile.
  const OrvOrderPtr self(this);
  OrvErrorPtr result;
  try {
    if (!impl->path) {
      result = OrvError::create(1, function, "This order does not have a processing path!", kOrvOrderFile, __LINE__);
    } else {
      result = impl->path->analyzeOrder(self);
      if (result != orvNoError) result = orvPropagateError(result, function, kOrvOrderFile, __LINE__);
    }
  } catch (...) {
    result = OrvError::create(1, function, "Error caught during analysis.", kOrvOrderFile, __LINE__);
  }
  if (callback != nullptr)
    for (const OrvScenePtr &scene : impl->scenes) {
      // The result no longer changes here, so either all scenes are reported or none. Order 7 with
      // scenes 1 and 2 gives (7, 1) and then (7, 2).
      if (result != orvNoError) break;
      callback(impl->identifier, scene->getId(), userValue);
    }
  return result;
}

// Without a body both ends are value-initialised iterators, which compare equal, so a loop over
// the scenes does nothing.
OrvOrder::SceneIterator OrvOrder::beginScenes() { return impl ? impl->scenes.begin() : SceneIterator(); }
OrvOrder::SceneIterator OrvOrder::endScenes() { return impl ? impl->scenes.end() : SceneIterator(); }

// An unknown identifier is not an error: the call succeeds and sets `scene` to null, so callers
// must test the pointer too. The search uses a local, which leaves `scene` untouched if a look-up
// throws.
OrvErrorPtr OrvOrder::findScene(std::int32_t sceneId, OrvScenePtr &scene) {
  if (!impl) return failed();
  try {
    OrvScenePtr found;
    for (const OrvScenePtr &candidate : impl->scenes)
      if (candidate->getId() == sceneId) {
        found = candidate;
        break;
      }
    scene = found;
    return orvNoError;
  } catch (...) {
    return OrvError::create(7, "OrvOrder::findScene", "Error in Standard Template Library.", kOrvOrderFile, __LINE__);
  }
}

OrvErrorPtr OrvOrder::findCapability(const std::string &name, OrvCapabilityPtr &capability) {
  return impl ? impl->capabilities.findCapability(name, capability) : failed();
}

OrvErrorPtr OrvOrder::registerCapability(const std::string &name, OrvCapabilityPtr capability) {
  return impl ? impl->capabilities.registerCapability(name, capability) : failed();
}

OrvErrorPtr OrvOrder::registerOrFind(const std::string &name, OrvCapabilityPtr &capability) {
  return impl ? impl->capabilities.registerOrFind(name, capability) : failed();
}
