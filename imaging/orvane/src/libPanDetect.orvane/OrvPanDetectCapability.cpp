/*
 * Installs the pan detection parameters in the engine cache and forwards a scene's analysis to an
 * implementation object. initialize() reads the parameter folder and stores each matching file
 * under a key cut from its name; it has to run before acquire() if a new object is to find those
 * parameters. The constructor builds the implementation, and the calls that use it ask usable()
 * first, so a failed construction is answered with an error instead of a null dereference. Results
 * mean something after analyze() has succeeded, which the analysed flag records.
 */
#include "OrvPanDetectCapability.h"

#include <new>
#include <vector>

#include "OrvCache.h"
#include "OrvPanDetectDPI.h"
#include "orvAcquireSceneCapability.h"
#include "orvConstructFacade.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvListFolder.h"
#include "orvNoError.h"

namespace orv_pan_detect_capability {

const char *const kOrvPanDetectCapabilityFile = "src\\libPanDetect.orvane\\OrvPanDetectCapability";

// The key of a name "...orvane...-...pan....dpi": from "pan" to its "."
// when "dpi" follows that "." and ends the name; false otherwise.
bool keyOf(const std::string &name, std::string &key) {
  // Each search starts where the last one matched, so the order of the parts matters. For
  // "orvane-pan-pden12.dpi" the matches are at 0, 6 ('-'), 7 ("pan") and 17 ('.'), and the key is
  // the 10 characters "pan-pden12". Case counts in each step.
  const auto orvane = name.find("orvane");
  if (orvane == std::string::npos) return false;
  const auto dash = name.find('-', orvane);
  if (dash == std::string::npos) return false;
  const auto pan = name.find("pan", dash);
  if (pan == std::string::npos) return false;
  const auto dot = name.find('.', pan);
  // Looks at the first '.' after "pan", and "dpi" must be all that follows: "orvane-pan-x.old.dpi"
  // is refused because "old.dpi" is not "dpi".
  if (dot == std::string::npos || name.compare(dot + 1, std::string::npos, "dpi") != 0) return false;
  key = name.substr(pan, dot - pan);
  return true;
}

}  // namespace orv_pan_detect_capability

using orv_pan_detect_capability::kOrvPanDetectCapabilityFile;

OrvErrorPtr OrvPanDetectCapability::initialize() {
  const char *const function = "OrvPanDetectCapabilty::initialize";
  return orvGuard({function, kOrvPanDetectCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (orvInstallFolder().empty())
      return OrvError::create(8, function, "Can't find install directory.", kOrvPanDetectCapabilityFile, __LINE__);
    if (orvEngineCache == nullptr)
      return OrvError::create(8, function, "Orvane cache does not exist.", kOrvPanDetectCapabilityFile, __LINE__);
    const std::string folder = orvParameterFolder("pan");
    std::vector<std::string> names;
    if (orvListFolder(folder, names) != 0)
      return OrvError::create(8, function, "Can't open install directory.", kOrvPanDetectCapabilityFile, __LINE__);
    for (const std::string &name : names) {
      std::string key;
      try {
        // Names of other files in the folder are skipped without an error.
        if (!orv_pan_detect_capability::keyOf(name, key)) continue;
      } catch (...) {
        // Caught here and not by the guard, so a failed string operation gives code 7, where the
        // guard would give 202 for bad_alloc.
        return OrvError::create(7, function, "Error in Standard Template Library.", kOrvPanDetectCapabilityFile,
                                __LINE__);
      }
      // Joined without a separator, so the folder has to end in one.
      OrvPanDetectDPI dpi(folder + name);
      // The first unusable file ends the installation; entries put in the cache before it stay
      // there.
      if (OrvErrorPtr status = dpi.getError(); status != orvNoError) return status;
      // Starts as invalid for each file, so no token is carried over from the one before.
      OrvCacheToken token = OrvInvalidToken;
      if (OrvErrorPtr error = orvEngineCache->putByKey(token, key, dpi); error != orvNoError) return error;
    }
    return orvNoError;
  });
}

// The outcome is given twice, through `error` and as the return value. The factory passes null
// parameters, which makes the implementation look them up from the scene, and the nothrow new
// answers null on lack of memory instead of throwing.
OrvErrorPtr OrvPanDetectCapability::acquire(OrvErrorPtr &error, const OrvScenePtr &scene, const std::string &key,
                                            DroskSmartPtr<OrvPanDetectCapability> &capability) {
  error = orvAcquireSceneCapability(
      scene, key, capability,
      {"OrvPanDetectCapability::acquire", kOrvPanDetectCapabilityFile, "OrvPanDetectCapability"},
      [&] { return new (std::nothrow) OrvPanDetectCapability(scene, key, nullptr); });
  return error;
}

OrvPanDetectCapability::OrvPanDetectCapability(const OrvScenePtr &scene, const std::string &key,
                                               const OrvPanDetectParams *params) {
  orvConstructFacade(
      *this,
      {"OrvPanDetectCapability::OrvPanDetectCapability", kOrvPanDetectCapabilityFile, "OrvPanDetectCapabilityImpl"},
      OrvFacadeCatch::catchAll,
      [&] { return new (std::nothrow) OrvPanDetectCapabilityImpl(scene, key.c_str(), params); });
  // The implementation may be missing after a failed construction. The link back is a plain
  // pointer and holds no reference to the facade.
  if (body() != nullptr) body()->owner = this;
}

OrvPanDetectCapability::~OrvPanDetectCapability() = default;

// The facade's own status goes first, because it tells why construction failed; the general "is
// NULL" error is for a missing body without such a status. `function` lets the error name the
// public call that was refused.
OrvErrorPtr OrvPanDetectCapability::usable(const char *function) const {
  if (getError() != orvNoError) return getError();
  if (body() == nullptr)
    return OrvError::create(1, function, "PanDetect Capability implementation is NULL", kOrvPanDetectCapabilityFile,
                            __LINE__);
  return orvNoError;
}

void OrvPanDetectCapability::analyze(OrvErrorPtr &error, const OrvScenePtr &scene, const OrvImageData &image) {
  const char *const function = "OrvPanDetectCapability::analyze";
  error = orvGuard({function, kOrvPanDetectCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr refused = usable(function); refused != orvNoError) return refused;
    OrvErrorPtr result;
    body()->analyze(result, scene, image);
    return result;
  });
  // Set after the guard has returned, so refusals and caught exceptions clear the flag as well; a
  // failed run also withdraws the success of an earlier one.
  isAnalysisComplete = error == orvNoError;
}

OrvErrorPtr OrvPanDetectCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvPanDetectCapability::export";
  return orvGuard({function, kOrvPanDetectCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    // When refused, `pack` is left as the caller passed it.
    if (OrvErrorPtr refused = usable(function); refused != orvNoError) return refused;
    OrvErrorPtr result;
    body()->exportPack(result, pack);
    return result;
  });
}

void OrvPanDetectCapability::getParams(OrvErrorPtr &error, OrvPanDetectParams &params) {
  error = usable("OrvPanDetectCapability::getParams");
  // Copies the parameters out, so later changes by the caller do not reach the implementation. On
  // an error the caller's object is not touched.
  if (error == orvNoError) params = body()->params;
}

void OrvPanDetectCapability::getResults(OrvErrorPtr &error, OrvPanDetectResults &results) {
  error = usable("OrvPanDetectCapability::getResults");
  if (error == orvNoError) results = body()->results;
}

void OrvPanDetectCapability::isPanoramic(OrvErrorPtr &error, bool &panoramic) {
  error = usable("OrvPanDetectCapability::isPanoramic");
  // The result is stored as a number, and any value but 0 counts as true.
  if (error == orvNoError) panoramic = body()->results.bIsPanoramic != 0;
}

std::ostream &OrvPanDetectCapability::print(std::ostream &stream) {
  // Written before the first check, so on an error the output is this line followed by "Error!",
  // without the closing line.
  stream << "#Begin OrvPanDetectCapability Version = 01.03\n";
  OrvErrorPtr error;
  OrvPanDetectParams params;
  getParams(error, params);
  if (error != orvNoError) return stream << "Error!\n";
  params.print(stream) << "\n";
  OrvPanDetectResults results;
  getResults(error, results);
  if (error != orvNoError) return stream << "Error!\n";
  results.print(stream) << "\n";
  return stream << "#End OrvPanDetectCapability\n";
}
