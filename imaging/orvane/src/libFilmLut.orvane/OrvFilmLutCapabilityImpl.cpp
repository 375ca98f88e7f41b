#include "OrvFilmLutCapabilityImpl.h"

#include <new>
#include <string>

#include "OrvCommon3BandLutDPI.h"
#include "orvFetchFrameTable.h"
#include "orvGuard.h"
#include "orvInstallStartingWith.h"
#include "orvNoError.h"

namespace orv_film_lut_capability_impl {

const char *const kFile = "src\\libFilmLut.orvane\\OrvFilmLutCapabilityImpl";

}  // namespace orv_film_lut_capability_impl

using orv_film_lut_capability_impl::kFile;

OrvErrorPtr OrvFilmLutCapabilityImpl::initialize() {
  return orvInstallStartingWith<OrvCommon3BandLutDPI>({"OrvFilmLutCapabilityImpl::initialize()", kFile, "filmLut",
                                                       "filmLut-scanner-prod-gen-", "Unable to open dir ", true});
}

OrvFilmLutCapabilityImpl::OrvFilmLutCapabilityImpl(OrvScenePtr scene) {
  const char *const function = "OrvFilmLutCapabilityImpl::OrvFilmLutCapabilityImpl";
  setStatus(orvGuard({function, kFile, __LINE__}, [&]() -> OrvErrorPtr {
    m_pLutParams.reset(new (std::nothrow) Orv3BandLutParams());
    if (!m_pLutParams || !m_pLutParams->pLut)
      return OrvError::create(202, function, "Failed when allocating member Orv3BandLutParams object.", kFile,
                              __LINE__);
    OrvSceneContextPtr context;
    if (!scene || scene->getSceneContext(context) != orvNoError || !context)
      return OrvError::create(1, function, "Can't get scene context.", kFile, __LINE__);
    OrvCommon3BandLutDPI file;
    std::string key;
    if (OrvErrorPtr error = orvFetchFrameTable(context, "filmLut-scanner-prod-gen-", ".lut", file, key);
        error != orvNoError)
      return error;
    if (initLutParams(file) != orvNoError)
      return OrvError::create(1, function, "Unable to initialize OrvFilmLutParams object from OrvCommon3BandLutDPI.",
                              kFile, __LINE__);
    return orvNoError;
  }));
}

OrvFilmLutCapabilityImpl::~OrvFilmLutCapabilityImpl() = default;
