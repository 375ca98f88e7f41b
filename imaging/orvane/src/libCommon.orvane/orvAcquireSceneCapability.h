// The plain `acquire` of a scene facade, made whole: the capability found
// under the name, else a new one registered there; a caller that lost the
// race to register gets the capability registered first, never an
// unregistered twin. A new facade whose construction failed is dropped
// and its error returned; lookup and registration errors pass unchanged.
#pragma once

#include <new>
#include <string>

#include "OrvScene.h"
#include "orvAcquireCapability.h"
#include "orvNoError.h"

// `make` answers a new facade (null when it cannot be allocated; a thrown
// allocation failure is caught here).
template <class Facade, class Make>
OrvErrorPtr orvAcquireSceneCapability(const OrvScenePtr &scene, const std::string &name,
                                      DroskSmartPtr<Facade> &capability, const OrvAcquireSite &site,
                                      Make &&make) noexcept {
  capability = DroskSmartPtr<Facade>();
  const std::string failed = std::string("Failed in 'new ") + site.className + "'.";
  try {
    if (!scene) return OrvError::create(105, site.function, "The scene is NULL.", site.file, __LINE__);
    OrvCapabilityPtr found;
    if (OrvErrorPtr error = scene->findCapability(name, found); error != orvNoError) return error;
    if (!found) {
      const DroskSmartPtr<Facade> made(make());
      if (!made) return OrvError::createFromString(202, site.function, failed, site.file, __LINE__);
      if (OrvErrorPtr status = made->getError(); status != orvNoError) return status;
      found = OrvCapabilityPtr(made.get());
      if (OrvErrorPtr error = scene->registerOrFind(name, found); error != orvNoError) return error;
    }
    return orvHandOutCapability(found, name, site, capability);
  } catch (const std::bad_alloc &) {
    return OrvError::createFromString(202, site.function, failed + " Caught bad_alloc.", site.file, __LINE__);
  } catch (...) {
    return OrvError::create(1, site.function, "Caught exception.", site.file, __LINE__);
  }
}
