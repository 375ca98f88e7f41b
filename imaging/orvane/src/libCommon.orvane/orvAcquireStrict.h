// The strict `acquire` of a facade, for a scene or an order: the
// capability found under the name, else a new one, registered there when
// its construction succeeded. A capability whose status is an error is
// handed out all the same, and that error returned with the facade's
// context; a new one in that state is not registered, so a later acquire
// tries again. Lookup and registration are one step under the storage's
// lock, so two callers acquiring a new name at once both get the
// capability registered first, never an unregistered twin. A lookup that
// fails, or a facade that cannot be made, answers 202 "Failed in
// 'new <Facade>'.".
#pragma once

#include <new>
#include <string>

#include "OrvCapability.h"
#include "orvAcquireCapability.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

// `owner` has findCapability and registerOrFind (a scene or an order);
// `make` answers a new facade or null. `guarded` chooses the engine's four
// handlers for exceptions, else one catch-all (code 1 "Caught
// exception.").
template <class Facade, class Owner, class Make>
OrvErrorPtr orvAcquireStrict(Owner *owner, const std::string &name, DroskSmartPtr<Facade> &capability,
                             const OrvAcquireSite &site, bool guarded, Make &&make) noexcept {
  capability = DroskSmartPtr<Facade>();
  const auto body = [&]() -> OrvErrorPtr {
    OrvCapabilityPtr found;
    OrvErrorPtr result =
        owner != nullptr ? owner->findCapability(name, found)
                         : OrvError::create(105, site.function, "The scene or order is NULL.", site.file, __LINE__);
    if (result == orvNoError) {
      if (!found) found = OrvCapabilityPtr(make());
      if (found) {
        result = found->getError();
        if (result == orvNoError) result = owner->registerOrFind(name, found);
      }
    }
    if (!found)
      return OrvError::createFromString(202, site.function, std::string("Failed in 'new ") + site.className + "'.",
                                        site.file, __LINE__);
    if (OrvErrorPtr refused = orvHandOutCapability(found, name, site, capability); refused != orvNoError)
      return refused;
    return orvPropagateError(result, site.function, site.file, __LINE__);
  };
  if (guarded) return orvGuard({site.function, site.file, __LINE__}, body);
  return orvGuardPlain({site.function, site.file, __LINE__}, false, body);
}
