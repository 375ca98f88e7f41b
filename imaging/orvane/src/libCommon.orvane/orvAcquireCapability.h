// How a facade's `acquire` finds its capability in a scene (or order) by
// name, or makes it and registers it there. A name may already hold a
// capability of another class (two paths that give one name to different
// capabilities): it is refused with code 102 instead of being handed out
// as the facade's class.
#pragma once

#include <cstdint>
#include <new>
#include <string>

#include "OrvCapability.h"
#include "orvGuard.h"
#include "orvNoError.h"

struct OrvAcquireSite {
  // "<Class>::acquire", the source path, and the facade's class name.
  const char *function;
  const char *file;
  const char *className;
};

// `found` handed out as the facade's class; a capability of another class
// under the name is refused (102) and nothing handed out.
template <class Facade>
OrvErrorPtr orvHandOutCapability(const OrvCapabilityPtr &found, const std::string &name, const OrvAcquireSite &site,
                                 DroskSmartPtr<Facade> &capability) {
  Facade *typed = dynamic_cast<Facade *>(found.get());
  if (typed == nullptr)
    return OrvError::createFromString(
        102, site.function,
        "Key '" + name + "' is already registered for capability that is not of type " + site.className, site.file,
        __LINE__);
  capability = DroskSmartPtr<Facade>(typed);
  return orvNoError;
}

// How a facade's acquire differs from the common one: whether a thrown
// allocation failure is named (202 "Caught bad_alloc.") instead of being
// one more "Caught exception.", what becomes of an error of the
// registration (passed on unchanged without a wrapper), and, for the tone
// facades, the code under which a thrown allocation failure names the
// facade ("Failed in 'new <Facade>'. Caught bad_alloc."; 0: not named so).
struct OrvAcquireForm {
  bool namesBadAlloc = false;
  OrvErrorPtr (*wrapRegistration)(OrvErrorPtr error, const char *function) = nullptr;
  std::uint32_t facadeBadAllocCode = 0;
  OrvErrorPtr (*wrapLookup)(OrvErrorPtr error, const char *function) = nullptr;
  // The engine's four handlers (orvGuard) instead of the catch-all.
  bool guarded = false;
  // The text of a facade that could not be allocated, where the facade's
  // own differs from "Failed in 'new <Facade>'.".
  const char *newFailure = nullptr;
};

// `owner` has findCapability and registerOrFind (a scene or an order);
// `make` answers a new facade (null when it cannot be allocated), which
// holds its construction failure in its status.
template <class Facade, class Owner, class Make>
OrvErrorPtr orvAcquireCapability(Owner *owner, const std::string &name, DroskSmartPtr<Facade> &capability,
                                 const OrvAcquireSite &site, Make &&make, OrvAcquireForm form = {}) noexcept {
  capability = DroskSmartPtr<Facade>();
  const auto body = [&]() -> OrvErrorPtr {
    if (owner == nullptr)
      return OrvError::create(105, site.function, "The scene or order is NULL.", site.file, __LINE__);
    OrvCapabilityPtr found;
    if (OrvErrorPtr error = owner->findCapability(name, found); error != orvNoError)
      return form.wrapLookup != nullptr ? form.wrapLookup(error, site.function) : error;
    if (found) return orvHandOutCapability(found, name, site, capability);
    const DroskSmartPtr<Facade> made(make());
    if (!made)
      return OrvError::createFromString(
          202, site.function,
          form.newFailure != nullptr ? std::string(form.newFailure)
                                     : std::string("Failed in 'new ") + site.className + "'.",
          site.file, __LINE__);
    if (OrvErrorPtr status = made->getError(); status != orvNoError) return status;
    // Registered under one hold of the owner's lock: a caller that lost the
    // race to register gets the capability registered first, never an
    // unregistered twin.
    OrvCapabilityPtr registered(made.get());
    if (OrvErrorPtr error = owner->registerOrFind(name, registered); error != orvNoError)
      return form.wrapRegistration != nullptr ? form.wrapRegistration(error, site.function) : error;
    return orvHandOutCapability(registered, name, site, capability);
  };
  if (form.guarded) return orvGuard({site.function, site.file, __LINE__}, body);
  if (form.facadeBadAllocCode == 0)
    return orvGuardPlain({site.function, site.file, __LINE__}, form.namesBadAlloc, body);
  return orvGuardPlain({site.function, site.file, __LINE__}, false, [&]() -> OrvErrorPtr {
    try {
      return body();
    } catch (const std::bad_alloc &) {
      return OrvError::createFromString(form.facadeBadAllocCode, site.function,
                                        std::string("Failed in 'new ") + site.className + "'. Caught bad_alloc.",
                                        site.file, __LINE__);
    }
  });
}
