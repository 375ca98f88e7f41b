#include "OrvFilmLutCapability.h"

#include <new>

#include "orvAcquireCapability.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_film_lut_capability {

const char *const kOrvFilmLutCapabilityFile = "src\\libFilmLut.orvane\\OrvFilmLutCapability";

}  // namespace orv_film_lut_capability

using orv_film_lut_capability::kOrvFilmLutCapabilityFile;

OrvInitializedFlag OrvFilmLutCapability::initialized;

OrvErrorPtr OrvFilmLutCapability::initialize() { return initialized.run(OrvFilmLutCapabilityImpl::initialize); }

void OrvFilmLutCapability::terminate() { initialized.clear(); }

OrvFilmLutCapability::OrvFilmLutCapability(OrvScenePtr scene) {
  const char *const function = "OrvFilmLutCapability::OrvFilmLutCapability";
  setStatus(orvGuardPlain({function, kOrvFilmLutCapabilityFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = initialized.ensure(OrvFilmLutCapabilityImpl::initialize); error != orvNoError) return error;
    auto *made = new (std::nothrow) OrvFilmLutCapabilityImpl(scene);
    if (made == nullptr)
      return OrvError::create(202, function, "Failed in 'new OrvFilmLutCapabilityImpl'.", kOrvFilmLutCapabilityFile,
                              __LINE__);
    impl = made;
    return made->getError();
  }));
}

OrvFilmLutCapability::~OrvFilmLutCapability() = default;

OrvErrorPtr OrvFilmLutCapability::acquire(OrvScenePtr scene, const std::string &name,
                                          DroskSmartPtr<OrvFilmLutCapability> &capability) {
  return orvAcquireCapability(scene.get(), name, capability,
                              {"OrvFilmLutCapability::acquire", kOrvFilmLutCapabilityFile, "OrvFilmLutCapability"},
                              [&] { return new (std::nothrow) OrvFilmLutCapability(scene); });
}
