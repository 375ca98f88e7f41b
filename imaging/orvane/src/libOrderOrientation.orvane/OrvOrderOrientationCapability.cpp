/*
 * Loads the order orientation tunings into the engine cache and forwards a scene's calls to the
 * implementation that uses them. initialize has to run before a facade is built, because the
 * implementation takes its tuning from the cache in its constructor. A failure there stays in the
 * status, and analyze checks that status before it touches the implementation.
 */
#include "OrvOrderOrientationCapability.h"

#include <new>
#include <vector>

#include "OrvCache.h"
#include "OrvOrderOrientationDPI.h"
#include "orvAcquireSceneCapability.h"
#include "orvConstructFacade.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvListFolder.h"
#include "orvNoError.h"
#include "orvParameterFileName.h"

namespace orv_order_orientation_capability {

const char *const kOrvOrderOrientationCapabilityFile = "src\\libOrderOrientation.orvane\\OrvOrderOrientationCapability";
const char *const kPrefix = "orderOrientation-srcType-";

}  // namespace orv_order_orientation_capability

using orv_order_orientation_capability::kOrvOrderOrientationCapabilityFile;

OrvErrorPtr OrvOrderOrientationCapability::initialize() {
  const char *const spelt = "OrvOrderOrientationCapabilty::initialize";
  const char *const function = "OrvOrderOrientationCapability::initialize";
  return orvGuard({function, kOrvOrderOrientationCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    // The folder and the cache are checked before any file is read, so neither failure leaves a
    // partly filled cache.
    if (orvInstallFolder().empty())
      return OrvError::create(8, spelt, "Can't find install directory.", kOrvOrderOrientationCapabilityFile, __LINE__);
    if (orvEngineCache == nullptr)
      return OrvError::create(8, spelt, "Orvane cache does not exist.", kOrvOrderOrientationCapabilityFile, __LINE__);
    const std::string folder = orvParameterFolder("orderOrientation");
    std::vector<std::string> names;
    if (orvListFolder(folder, names) != 0)
      return OrvError::create(301, function, "Error opening directory", kOrvOrderOrientationCapabilityFile, __LINE__);
    for (const std::string &name : names) {
      if (name.rfind(orv_order_orientation_capability::kPrefix, 0) != 0) continue;
      OrvOrderOrientationDPI dpi(folder + name);
      // The first unreadable file ends the load with its error. Tunings installed before it stay
      // in the cache and the files after it are not read.
      if (OrvErrorPtr status = dpi.getError(); status != orvNoError) return status;
      OrvCacheToken token = OrvInvalidToken;
      // The key is the file name with its ".dpi", exactly as the implementation puts it together
      // for its lookup; a shortened key would not be found.
      if (OrvErrorPtr error = orvEngineCache->putByKey(token, name, dpi); error != orvNoError) return error;
    }
    return orvNoError;
  });
}

OrvErrorPtr OrvOrderOrientationCapability::acquire(OrvErrorPtr &error, const OrvScenePtr &scene,
                                                   const std::string &key,
                                                   DroskSmartPtr<OrvOrderOrientationCapability> &capability) {
  // The same error is both stored in the argument and returned, so a caller may check either one.
  error = orvAcquireSceneCapability(
      scene, key, capability,
      {"OrvOrderOrientationCapability::acquire", kOrvOrderOrientationCapabilityFile, "OrvOrderOrientationCapability"},
      [&] { return new (std::nothrow) OrvOrderOrientationCapability(scene, key); });
  return error;
}

OrvOrderOrientationCapability::OrvOrderOrientationCapability(const OrvScenePtr &scene, const std::string &key) {
  // The nothrow form gives null instead of an exception when memory runs out, and the helper
  // receives that null.
  orvConstructFacade(*this,
                     {"OrvOrderOrientationCapability::OrvOrderOrientationCapability",
                      kOrvOrderOrientationCapabilityFile, "OrvOrderOrientationCapabilityImpl"},
                     OrvFacadeCatch::catchAll,
                     [&] { return new (std::nothrow) OrvOrderOrientationCapabilityImpl(scene, key); });
  // The back pointer is set only when there is an implementation; a failed construction may leave
  // none.
  if (body() != nullptr) body()->owner = this;
}

OrvOrderOrientationCapability::~OrvOrderOrientationCapability() = default;

OrvErrorPtr OrvOrderOrientationCapability::exportPack(OrvCapabilityParameterPackPtr &) { return orvNoError; }

void OrvOrderOrientationCapability::analyze(OrvErrorPtr &error, const OrvScenePtr &scene, const OrvImageData &image,
                                            bool skip) {
  const char *const function = "OrvOrderOrientationCapability::analyze";
  error = orvGuard({function, kOrvOrderOrientationCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    // The status comes first, so a failed construction reports its own cause; the null check below
    // only speaks when the status shows no error.
    if (getError() != orvNoError) return getError();
    if (body() == nullptr)
      return OrvError::create(1, function, "OrderOrientation Capability implementation is NULL",
                              kOrvOrderOrientationCapabilityFile, __LINE__);
    OrvErrorPtr result;
    body()->analyze(result, scene, image, skip);
    return result;
  });
  // Stands outside the guard, so it also runs after a refusal or an error. Read the error, not
  // this flag, to learn whether the analysis worked.
  isAnalysisComplete = true;
}

std::ostream &OrvOrderOrientationCapability::print(std::ostream &stream) {
  stream << "#Begin OrvOrderOrientationCapability Version = 01.02\n";
  // Without an implementation the dump is just its first and last lines.
  if (body() != nullptr) body()->print(stream);
  return stream << "#End OrvOrderOrientationCapability\n";
}
