/*
 * Stands between a scene and the object that decides on deblocking: the facade makes sure the
 * parameter files are installed, builds an implementation and passes calls on to it once usable()
 * has found no error. The implementation holds the parameters and the results, so collectData()
 * has to run before analyze() for the size to count, and analyze() before exportPack() for the
 * decision to be current. The installation flag is static, so facades of different scenes share
 * it.
 */
#include "OrvJpegDeblockCapability.h"

#include <new>

#include "OrvJpegDeblockCapabilityImpl.h"
#include "OrvJpegDeblockDPI.h"
#include "orvAcquireCapability.h"
#include "orvConstructFacade.h"
#include "orvGuard.h"
#include "orvInstallPlainFolder.h"
#include "orvNoError.h"

namespace orv_jpeg_deblock_capability {

const char *const kOrvJpegDeblockCapabilityFile = "src\\libJpegDeblock.orvane\\OrvJpegDeblockCapability";

// Shared by initialize() and the constructor, so an explicit installation and one made on demand
// load the same folder and report under the same site.
OrvErrorPtr installFolder() {
  return orvInstallPlainFolder<OrvJpegDeblockDPI>(
      "jpegDeblock", "jpegDeblock",
      orvWholePatternSite("OrvJpegDeblockCapability::initialize", kOrvJpegDeblockCapabilityFile));
}

}  // namespace orv_jpeg_deblock_capability

using orv_jpeg_deblock_capability::kOrvJpegDeblockCapabilityFile;

// initialize() installs on every call, a constructor only while this flag is unset. A failed first
// attempt leaves it unset, so the next facade tries again.
OrvInitializedFlag OrvJpegDeblockCapability::initialized;

OrvErrorPtr OrvJpegDeblockCapability::initialize() {
  return initialized.run(orv_jpeg_deblock_capability::installFolder);
}

OrvErrorPtr OrvJpegDeblockCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                              DroskSmartPtr<OrvJpegDeblockCapability> &capability) {
  // The new facade gets no parameters, so its implementation picks a record from the cache.
  return orvAcquireCapability(
      scene.get(), name, capability,
      {"OrvJpegDeblockCapability::acquire", kOrvJpegDeblockCapabilityFile, "OrvJpegDeblockCapability"},
      [&] { return new (std::nothrow) OrvJpegDeblockCapability(scene, name); });
}

OrvJpegDeblockCapability::OrvJpegDeblockCapability(const OrvScenePtr &scene, const std::string &,
                                                   const OrvJpegDeblockParams *params) {
  // Has to come before the implementation is built, because that reads its record from the cache
  // the installation fills. On failure impl stays null and the error becomes the status, even when
  // params was given.
  if (OrvErrorPtr error = initialized.ensure(orv_jpeg_deblock_capability::installFolder); error != orvNoError) {
    setStatus(error);
    return;
  }
  orvConstructFacade(*this,
                     {"OrvJpegDeblockCapability::OrvJpegDeblockCapability", kOrvJpegDeblockCapabilityFile,
                      "OrvJpegDeblockCapabilityImpl"},
                     OrvFacadeCatch::catchAll,
                     [&] { return new (std::nothrow) OrvJpegDeblockCapabilityImpl(scene, params); });
}

OrvJpegDeblockCapability::~OrvJpegDeblockCapability() = default;

OrvJpegDeblockCapabilityImpl *OrvJpegDeblockCapability::body() const {
  return static_cast<OrvJpegDeblockCapabilityImpl *>(impl);
}

// The status is tested before the pointer, so a failed construction answers with its own error;
// code 1 is left for a facade with a good status but no implementation.
OrvErrorPtr OrvJpegDeblockCapability::usable(const char *function) const {
  if (getError() != orvNoError) return getError();
  if (body() == nullptr)
    return OrvError::create(1, function, "JpegDeblock Capability implementation is NULL",
                            kOrvJpegDeblockCapabilityFile, __LINE__);
  return orvNoError;
}

// The portfolio is not looked at; only the image list reaches the implementation.
OrvErrorPtr OrvJpegDeblockCapability::collectData(OrvSceneImpl::ImageList &images, OrvSceneImpl::Portfolio &) {
  const char *const function = "OrvJpegDeblockCapability::collectData";
  return orvGuard({function, kOrvJpegDeblockCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->collectData(images);
  });
}

OrvErrorPtr OrvJpegDeblockCapability::analyze(const OrvScenePtr &scene) {
  const char *const function = "OrvJpegDeblockCapability::analyze";
  const OrvErrorPtr result = orvGuard({function, kOrvJpegDeblockCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->analyze(scene);
  });
  // Set from the result after the guarded call, so a refusal by usable() also clears a flag left
  // by an earlier success.
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvJpegDeblockCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvJpegDeblockCapability::export";
  return orvGuard({function, kOrvJpegDeblockCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->exportPack(pack);
  });
}

OrvErrorPtr OrvJpegDeblockCapability::getParameters(OrvJpegDeblockParams &params) {
  // The copy comes after the check, so on an error the caller's record stays as it was.
  if (OrvErrorPtr error = usable("OrvJpegDeblockCapability::getParameters"); error != orvNoError) return error;
  params = body()->params;
  return orvNoError;
}

OrvErrorPtr OrvJpegDeblockCapability::getResults(OrvJpegDeblockResults &results) {
  if (OrvErrorPtr error = usable("OrvJpegDeblockCapability::getResults"); error != orvNoError) return error;
  results = body()->results;
  return orvNoError;
}

std::ostream &OrvJpegDeblockCapability::print(std::ostream &stream) {
  stream << "#Begin OrvJpegDeblockCapability Version = 04.00\n";
  // A new record holds the defaults the dump starts from.
  OrvJpegDeblockParams params;
  if (OrvErrorPtr error = getParameters(params); error != orvNoError) return stream << error->getMessage() << "\n";
  stream << params;
  OrvJpegDeblockResults results;
  results.imageWidth = 1;
  results.imageHeight = 1;
  results.compLevel = 1.0f;
  if (OrvErrorPtr error = getResults(results); error != orvNoError) return stream << error->getMessage() << "\n";
  return stream << results << "#End OrvJpegDeblockCapability\n";
}
