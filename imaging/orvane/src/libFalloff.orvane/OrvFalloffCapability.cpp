/*
 * Loads the falloff settings files into the engine cache and gives each scene a facade over
 * OrvFalloffCapabilityImpl. The implementation looks its settings up in that cache by file name,
 * so initialize has to fill it before a capability is acquired. Analysis, correction and export
 * are forwarded through guarded, while the facade keeps the analysis flag that the implementation
 * reads back when it writes tags.
 */
#include "OrvFalloffCapability.h"

#include <vector>

#include "OrvCache.h"
#include "OrvFalloffDPI.h"
#include "orvAcquireCapability.h"
#include "orvEngineState.h"
#include "orvListFolder.h"
#include "orvPropagateError.h"

namespace orv_falloff_capability {

const char *const kOrvFalloffCapabilityFile = "src\\libFalloff.orvane\\OrvFalloffCapability";

// Dereferenced directly, so the capability table must contain a row under this name.
const OrvToneCapabilityRow &falloffRow() { return *orvToneCapability("OrvFalloffCapability"); }

OrvErrorPtr installFolder() {
  // The first two texts name the function as the engine always spelt it.
  const char *const misspelt = "OrvFalloffCapabilty::initialize";
  const char *const function = "OrvFalloffCapability::initialize";
  if (orvInstallFolder().empty())
    return OrvError::create(8, misspelt, "Can't find install directory.", kOrvFalloffCapabilityFile, __LINE__);
  if (orvEngineCache == nullptr)
    return OrvError::create(8, misspelt, "Orvane cache does not exist.", kOrvFalloffCapabilityFile, __LINE__);
  const std::string folder = orvInstallFolder() + "\\" + orvParameterRoot + "\\falloff";
  std::vector<std::string> names;
  if (orvListFolder(folder, names) != 0)
    return OrvError::create(301, function, "Error opening directory", kOrvFalloffCapabilityFile, __LINE__);
  if (names.empty())
    return OrvError::create(301, function, "Error reading first file from directory", kOrvFalloffCapabilityFile,
                            __LINE__);
  for (const std::string &name : names) {
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test. Other files are skipped, and a folder holding nothing but such files still succeeds.
    if (name.rfind("falloff", 0) != 0) continue;
    OrvFalloffDPI dpi(folder + "\\" + name);
    if (OrvErrorPtr status = dpi.getError(); status != orvNoError)
      return orvPropagateError(status, function, kOrvFalloffCapabilityFile, __LINE__);
    OrvCacheToken token = OrvInvalidToken;
    // The key is the bare file name, extension included, because the implementation rebuilds
    // exactly that name. Files stored before a later one fails stay in the cache.
    if (OrvErrorPtr error = orvEngineCache->putByKey(token, name, dpi); error != orvNoError)
      return orvPropagateError(error, function, kOrvFalloffCapabilityFile, __LINE__);
  }
  return orvNoError;
}

}  // namespace orv_falloff_capability

OrvErrorPtr OrvFalloffCapability::initialize() {
  return orvGuard({"OrvFalloffCapability::initialize", orv_falloff_capability::kOrvFalloffCapabilityFile, __LINE__},
                  [] { return orv_falloff_capability::installFolder(); });
}

OrvErrorPtr OrvFalloffCapability::acquire(OrvScenePtr scene, const std::string &name,
                                          DroskSmartPtr<OrvFalloffCapability> &capability) {
  // The null params make the implementation choose its settings from the scene instead of copying
  // given ones.
  return orvAcquireCapability(
      scene.get(), name, capability,
      {"OrvFalloffCapability::acquire", orv_falloff_capability::kOrvFalloffCapabilityFile, "OrvFalloffCapability"},
      [&] { return new (std::nothrow) OrvFalloffCapability(scene, name, nullptr); },
      orvToneAcquireForm("OrvFalloffCapability"));
}

OrvFalloffCapability::OrvFalloffCapability(OrvScenePtr scene, const std::string &name, const OrvFalloffParams *params)
    : OrvToneCapability(orv_falloff_capability::falloffRow(), scene, name, params) {
  // A back pointer, not ownership: the implementation uses it to read and restore this object's
  // three flags in its tags.
  if (implementation() != nullptr) implementation()->tagHeader = this;
}

OrvFalloffCapability::~OrvFalloffCapability() = default;

OrvErrorPtr OrvFalloffCapability::analyze(const OrvSceneContextPtr &context, float exposureLevel) {
  const OrvErrorPtr error = guarded("analyze", [&] { return implementation()->analyze(context, exposureLevel); });
  // Assigned on failure too, so a failed analysis clears the mark left by an earlier success.
  isAnalysisComplete = error == orvNoError;
  return error;
}

OrvErrorPtr OrvFalloffCapability::applyFalloff(OrvImageData &image) {
  return guarded("applyFalloff", [&] { return implementation()->applyFalloff(image); });
}

OrvErrorPtr OrvFalloffCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  // Cleared before the guarded call, so the caller does not keep an old pack if the call fails.
  pack = OrvCapabilityParameterPackPtr();
  return guarded("export", [&] { return implementation()->exportPack(pack); });
}

bool OrvFalloffCapability::runFalloff() const { return implementation() != nullptr && implementation()->runFalloff(); }

std::ostream &OrvFalloffCapability::print(std::ostream &stream) {
  stream << orvToneBeginLine(row()) << "\n";
  OrvFalloffParams params;
  // On failure the output stops after the error word, without the closing line.
  if (getParams(params) != orvNoError) return stream << "Error!\n";
  stream << params << "\n";
  stream << "  runFalloff = " << (runFalloff() ? 1 : 0) << "\n\n";
  return stream << "#End " << row().facade << "\n";
}
