// How a facade's constructor makes its implementation: `make` answers the
// new implementation (null when it cannot be allocated), whose own status
// becomes the facade's when it is an error. The constructor always
// completes; what went wrong stands in the facade's status.
#pragma once

#include <cstdint>
#include <new>
#include <string>

#include "OrvCapability.h"
#include "orvGuard.h"

// How the constructor catches exceptions: the engine's four handlers, one
// catch-all (code 1 "Caught exception."), or a failed allocation with the
// allocation text before that catch-all.
enum class OrvFacadeCatch { guarded, catchAll, badAllocThenCatchAll };

struct OrvFacadeConstructSite {
  // "<Class>::<Class>", the facade's source path and the implementation's
  // class name.
  const char *function;
  const char *file;
  const char *implementation;
  // The code of a thrown allocation failure (one facade reports it as 1).
  std::uint32_t badAllocCode = 202;
};

template <class Make>
void orvConstructFacade(OrvCapability &facade, const OrvFacadeConstructSite &site, OrvFacadeCatch form,
                        Make &&make) noexcept {
  const auto build = [&]() -> OrvErrorPtr {
    OrvObject *made = make();
    if (made == nullptr)
      return OrvError::createFromString(202, site.function, std::string("Failed in 'new ") + site.implementation + "'.",
                                        site.file, __LINE__);
    facade.impl = made;
    return made->getError();
  };
  OrvErrorPtr status;
  switch (form) {
    case OrvFacadeCatch::guarded:
      status = orvGuard({site.function, site.file, __LINE__}, build);
      break;
    case OrvFacadeCatch::catchAll:
      status = orvGuardPlain({site.function, site.file, __LINE__}, false, build);
      break;
    case OrvFacadeCatch::badAllocThenCatchAll:
      try {
        status = build();
      } catch (const std::bad_alloc &) {
        try {
          status = OrvError::createFromString(
              site.badAllocCode, site.function, std::string("Failed in 'new ") + site.implementation + "'. Caught bad_alloc.",
              site.file, __LINE__);
        } catch (...) {
          status = OrvError::create(1, site.function, "Caught exception.", site.file, __LINE__);
        }
      } catch (...) {
        status = OrvError::create(1, site.function, "Caught exception.", site.file, __LINE__);
      }
      break;
  }
  if (status) facade.setStatus(status);
}
