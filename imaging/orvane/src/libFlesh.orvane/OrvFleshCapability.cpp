/*
 * Loads the flesh parameter files into the engine cache and offers the flesh analysis of a scene
 * as a capability. initialize must have a known install folder and an existing cache; it installs
 * the probability tables before the flesh settings that refer to them. Each capability creates its
 * implementation object in the constructor and passes analysis, export and result queries on to it
 * through body(). If that object could not be made, the status kept from construction is what
 * these calls return.
 */
#include "OrvFleshCapability.h"

#include <new>
#include <vector>

#include "OrvCache.h"
#include "OrvCondProbTableDPI.h"
#include "OrvFleshDPI.h"
#include "OrvFleshRegistry.h"
#include "orvAcquireCapability.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvListFolder.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_flesh_capability {

const char *const kOrvFleshCapabilityFile = "src\\libFlesh.orvane\\OrvFleshCapability";
const char *const kInitialize = "OrvFleshCapability::initialize";

// Reads every file of the folder whose name begins with the prefix into a
// D, lets `check` look at it, and puts it in the cache under its name.
template <class D, class Check>
OrvErrorPtr installFolder(const char *folderName, const char *prefix, const char *cannotList, Check &&check) {
  // The first error ends the installation; entries put in the cache before it stay there.
  std::vector<std::string> names;
  const std::string folder = orvParameterFolder(folderName);
  if (orvListFolder(folder, names) != 0)
    return OrvError::create(301, kInitialize, cannotList, kOrvFleshCapabilityFile, __LINE__);
  for (const std::string &name : names) {
    // rfind with position 0 tests just the start of the name, so files with other names are
    // skipped.
    if (name.rfind(prefix, 0) != 0) continue;
    // The two strings are joined as they are, so the folder has to end with its separator.
    D dpi(folder + name);
    if (OrvErrorPtr status = dpi.getError(); status != orvNoError)
      return orvPropagateError(status, kInitialize, kOrvFleshCapabilityFile, __LINE__);
    // The check runs before the put, so a refused file is not cached. Its error is returned as it
    // is, without the propagation step used for the others.
    if (OrvErrorPtr error = check(dpi); error != orvNoError) return error;
    OrvCacheToken token = OrvInvalidToken;
    // The key is the bare file name without the folder, which is what the keys inside the flesh
    // settings have to match.
    if (OrvErrorPtr error = orvEngineCache->putByKey(token, name, dpi); error != orvNoError)
      return orvPropagateError(error, kInitialize, kOrvFleshCapabilityFile, __LINE__);
  }
  return orvNoError;
}

}  // namespace orv_flesh_capability

using orv_flesh_capability::kInitialize;
using orv_flesh_capability::kOrvFleshCapabilityFile;

OrvErrorPtr OrvFleshCapability::initialize() {
  return orvGuard({kInitialize, kOrvFleshCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (orvInstallFolder().empty())
      return OrvError::create(8, kInitialize, "Can't find install directory.", kOrvFleshCapabilityFile, __LINE__);
    if (orvEngineCache == nullptr)
      return OrvError::create(8, kInitialize, "Orvane cache does not exist.", kOrvFleshCapabilityFile, __LINE__);
    using orv_flesh_capability::installFolder;
    // This folder has to come first, because the check on the flesh settings below looks for these
    // tables in the cache. The tables themselves need no check beyond being read.
    if (OrvErrorPtr error = installFolder<OrvCondProbTableDPI>(
            "flesh\\CondProbTables", "condProbTbl", "Error opening the flesh CondProbTables directory ",
            [](OrvCondProbTableDPI &) { return orvNoError; });
        error != orvNoError)
      return error;
    return installFolder<OrvFleshDPI>(
        "flesh\\FleshDPI", "flesh-srcType-metric", "Error opening the fleshDPI directory ",
        [](OrvFleshDPI &dpi) -> OrvErrorPtr {
          // All three axis tables must be present, or the settings are refused and initialize
          // fails naming the first key not found.
          for (const char *key : {dpi.model.params.lCondProbKey, dpi.model.params.sCondProbKey,
                                  dpi.model.params.tCondProbKey}) {
            // Reset for each key, so that a token from an earlier hit cannot pass for this one.
            OrvCacheToken token = OrvInvalidToken;
            if (orvEngineCache->lookup(token, key) != orvNoError || token == OrvInvalidToken)
              return OrvError::createFromString(1, kInitialize,
                                                std::string("Can't find condProbTbl key ") + key + " in cache.",
                                                kOrvFleshCapabilityFile, __LINE__);
          }
          return orvNoError;
        });
  });
}

// The shared helper receives a callback that builds a new capability on this scene; with nothrow,
// running out of memory gives it a null pointer instead of an exception.
OrvErrorPtr OrvFleshCapability::acquire(OrvScenePtr scene, const std::string &name,
                                        DroskSmartPtr<OrvFleshCapability> &capability) {
  return orvAcquireCapability(scene.get(), name, capability,
                              {"OrvFleshCapability::acquire", kOrvFleshCapabilityFile, "OrvFleshCapability"},
                              [&] { return new (std::nothrow) OrvFleshCapability(scene); });
}

void OrvFleshCapability::releaseFleshRegistries() { OrvFleshRegistry::instance().clear(); }

OrvFleshCapability::OrvFleshCapability(OrvScenePtr scene) {
  const char *const function = "OrvFleshCapability::OrvFleshCapability";
  setStatus(orvGuardPlain({function, kOrvFleshCapabilityFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    auto *made = new (std::nothrow) OrvFleshCapabilityImpl(scene);
    if (made == nullptr)
      return OrvError::create(202, function, "Failed in 'new OrvFleshCapabilityImpl'.", kOrvFleshCapabilityFile,
                              __LINE__);
    // Stored before its status is looked at, so an implementation that failed to set up is still
    // held. That is why getShifts and getMaxProb test the status as well as body().
    impl = made;
    return made->getError();
  }));
}

OrvFleshCapability::~OrvFleshCapability() = default;

bool OrvFleshCapability::getCapabilityFlag() { return false; }

std::ostream &OrvFleshCapability::print(std::ostream &stream) {
  stream << "#Begin OrvFleshCapability Version = 04.00\n";
  // Without an implementation just the two marker lines are written.
  if (body() != nullptr) body()->print(stream);
  return stream << "#End OrvFleshCapability\n";
}

OrvErrorPtr OrvFleshCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  return orvGuard({"OrvFleshCapability::export", kOrvFleshCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (body() == nullptr) return getError();
    return body()->exportPack(pack);
  });
}

OrvErrorPtr OrvFleshCapability::analyze(OrvScenePtr scene, OrvImageData *detection, OrvImageData *measurement,
                                        const std::int16_t *shifts, float exposure, bool clipDetectionImage,
                                        bool wantBeliefMap) {
  // The construction status is returned only when there is no implementation; otherwise the result
  // of the analysis replaces it.
  OrvErrorPtr status = getError();
  if (body() != nullptr)
    status = body()->analyze(scene, detection, measurement, shifts, exposure, clipDetectionImage, wantBeliefMap);
  // Records that analyze has run, whatever its status, and opens the gate in getFleshAdjMagnitude.
  isAnalysisComplete = true;
  return status;
}

// The caller's array must have room for three values; on an error it is left untouched.
OrvErrorPtr OrvFleshCapability::getShifts(std::int16_t *shifts) {
  if (shifts == nullptr)
    return OrvError::create(105, "OrvFleshCapability::getShifts", "paShifts parameter is NULL", kOrvFleshCapabilityFile,
                            __LINE__);
  if (getError() != orvNoError || body() == nullptr) return getError();
  for (int i = 0; i < 3; ++i) shifts[i] = body()->fleshShift[i];
  return orvNoError;
}

OrvErrorPtr OrvFleshCapability::getMaxProb(double &value) {
  // Set before the checks, so the caller reads 0.0 and not an old value when an error is returned.
  value = 0.0;
  if (getError() != orvNoError || body() == nullptr) return getError();
  return body()->getMaxProb(value);
}

OrvErrorPtr OrvFleshCapability::getFleshAdjMagnitude(float &value) {
  value = 0.0f;
  // Asking before any analysis is no error: the answer is 0 with a good status. getMaxProb has no
  // such gate and passes the question on.
  if (!isAnalysisComplete) return orvNoError;
  if (body() == nullptr) return getError();
  return body()->getFleshAdjMagnitude(value);
}
