/*
 * Fronts the dye-fade implementation: the constructor builds it, and the analysis, export and read
 * calls pass through to it. Errors met in construction are kept in the object, so usable is asked
 * before the implementation is touched. The expected order is initialize, which installs the
 * parameter files, then acquire, analyze and exportPack. Parameters and results live in the
 * implementation and are handed out through getParams and getResults, which print uses too.
 */
#include "OrvDyefadeCapability.h"

#include <new>

#include "OrvDyefadeCapabilityImpl.h"
#include "OrvDyefadeDpi.h"
#include "orvAcquireCapability.h"
#include "orvConstructFacade.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvInstallPlainFolder.h"

namespace orv_dyefade_capability {

const char *const kOrvDyefadeCapabilityFile = "src\\libDyefade.orvane\\OrvDyefadeCapability";

}  // namespace orv_dyefade_capability

using orv_dyefade_capability::kOrvDyefadeCapabilityFile;

OrvErrorPtr OrvDyefadeCapability::initialize() {
  return orvInstallPlainFolder<OrvDyefadeDpi>(
      "dyefade", "dyefade",
      {"OrvDyefadeCapabilty::initialize", kOrvDyefadeCapabilityFile, "Can't find install directory.",
       "Can't open install directory."});
}

OrvErrorPtr OrvDyefadeCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                          DroskSmartPtr<OrvDyefadeCapability> &capability) {
  return orvAcquireCapability(scene.get(), name, capability,
                              {"OrvDyefadeCapability::acquire", kOrvDyefadeCapabilityFile, "OrvDyefadeCapability"},
                              [&] { return new (std::nothrow) OrvDyefadeCapability(scene, name); });
}

OrvDyefadeCapability::OrvDyefadeCapability(const OrvScenePtr &scene, const std::string &) {
  // A constructor cannot return an error, so a failure has to be found afterwards through
  // getError. The nothrow new yields null when memory runs out, instead of throwing.
  orvConstructFacade(
      *this, {"OrvDyefadeCapability::OrvDyefadeCapability", kOrvDyefadeCapabilityFile, "OrvDyefadeCapabilityImpl"},
      OrvFacadeCatch::catchAll, [&] { return new (std::nothrow) OrvDyefadeCapabilityImpl(scene); });
}

OrvDyefadeCapability::~OrvDyefadeCapability() = default;

// The cast relies on the constructor above building this implementation type; a null pointer stays
// null and is caught by usable.
OrvDyefadeCapabilityImpl *OrvDyefadeCapability::body() const { return static_cast<OrvDyefadeCapabilityImpl *>(impl); }

// Returns the stored construction error first, as it tells more than the plain null message, which
// is left for an object that has no error and no implementation.
OrvErrorPtr OrvDyefadeCapability::usable(const char *function) const {
  if (getError() != orvNoError) return getError();
  if (body() == nullptr)
    return OrvError::create(1, function, "Dyefade Capability implementation is NULL", kOrvDyefadeCapabilityFile,
                            __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvDyefadeCapability::analyze(const OrvScenePtr &scene, const OrvImageData &image) {
  const char *const function = "OrvDyefadeCapability::analyze";
  const OrvErrorPtr result = orvGuard({function, kOrvDyefadeCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->analyze(scene, image);
  });
  // Set after both outcomes, so a failed second analysis clears the flag left by an earlier
  // success.
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvDyefadeCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvDyefadeCapability::export";
  return orvGuard({function, kOrvDyefadeCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->exportPack(pack);
  });
}

OrvErrorPtr OrvDyefadeCapability::getParams(OrvDyefadeParams &params) {
  // On an error the caller's params are left as they were.
  if (OrvErrorPtr error = usable("OrvDyefadeCapability::getParams"); error != orvNoError) return error;
  params = body()->params;
  return orvNoError;
}

OrvErrorPtr OrvDyefadeCapability::getResults(OrvDyefadeResults &results) {
  if (OrvErrorPtr error = usable("OrvDyefadeCapability::getResults"); error != orvNoError) return error;
  results = body()->results;
  return orvNoError;
}

std::ostream &OrvDyefadeCapability::print(std::ostream &stream) {
  stream << "#Begin OrvDyefadeCapability Version = 01.01\n";
  OrvDyefadeParams params;
  // Reading through getParams makes a facade that failed to construct print the error line instead
  // of reaching into a null implementation.
  if (getParams(params) != orvNoError) return stream << "Error!\n";
  stream << params << "\n";
  OrvDyefadeResults results;
  if (getResults(results) != orvNoError) return stream << "Error!\n";
  return stream << results << "\n#End OrvDyefadeCapability\n";
}
