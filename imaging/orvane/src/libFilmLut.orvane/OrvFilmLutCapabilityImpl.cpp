#include "OrvFilmLutCapabilityImpl.h"

#include <string>

#include "OrvCommon3BandLutDPI.h"
#include "orvFetchFrameTable.h"
#include "orvGuard.h"
#include "orvInstallStartingWith.h"
#include "orvNoError.h"

namespace orv_film_lut_capability_impl {

const char *const kOrvFilmLutCapabilityImplFile = "src\\libFilmLut.orvane\\OrvFilmLutCapabilityImpl";

}  // namespace orv_film_lut_capability_impl

using orv_film_lut_capability_impl::kOrvFilmLutCapabilityImplFile;

OrvErrorPtr OrvFilmLutCapabilityImpl::initialize() {
  return orvInstallStartingWith<OrvCommon3BandLutDPI>({"OrvFilmLutCapabilityImpl::initialize()",
                                                       kOrvFilmLutCapabilityImplFile, "filmLut",
                                                       "filmLut-scanner-prod-gen-", "Unable to open dir ", true});
}

OrvFilmLutCapabilityImpl::OrvFilmLutCapabilityImpl(OrvScenePtr scene) {
  const char *const function = "OrvFilmLutCapabilityImpl::OrvFilmLutCapabilityImpl";
  setStatus(orvGuard({function, kOrvFilmLutCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvSceneContextPtr context;
    if (OrvErrorPtr error = startFrameTable(scene, function, kOrvFilmLutCapabilityImplFile, context);
        error != orvNoError)
      return error;
    OrvCommon3BandLutDPI file;
    std::string key;
    if (OrvErrorPtr error = orvFetchFrameTable(context, "filmLut-scanner-prod-gen-", ".lut", file, key);
        error != orvNoError)
      return error;
    if (initLutParams(file) != orvNoError)
      return OrvError::create(1, function, "Unable to initialize OrvFilmLutParams object from OrvCommon3BandLutDPI.",
                              kOrvFilmLutCapabilityImplFile, __LINE__);
    return orvNoError;
  }));
}

OrvFilmLutCapabilityImpl::~OrvFilmLutCapabilityImpl() = default;
