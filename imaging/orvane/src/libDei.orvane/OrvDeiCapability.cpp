/*
 * Loads Dei's parameter file from the install folder into the engine cache and gives scenes the
 * facade that holds their Dei data. initialize should come before the first acquire, since a
 * scene's implementation takes its parameters from the cache once, when it is built; without them
 * it starts empty. The setters hand their data to that implementation, or return the unusable()
 * error when there is none.
 */
#include "OrvDeiCapability.h"

#include "OrvInit.h"
#include "orvAcquireCapability.h"
#include "orvNoError.h"
#include "orvWarning.h"
#include "orvWrapError.h"

namespace orv_dei_capability {

const char *const kOrvDeiCapabilityFile = "src\\libDei.orvane\\OrvDeiCapability";

// The name must be in the table, as the result is dereferenced at once.
const OrvToneCapabilityRow &deiRow() { return *orvToneCapability("OrvDeiCapability"); }

// Installs a read file under its own key; a key other than the one the
// implementation looks for is said, since the file then looks installed
// but is never used.
OrvErrorPtr install(OrvDeiDPI &dpi, const std::string &path, const char *fileName) {
  // A file that failed to read is left out here, as its key may not have been set; installDpi
  // returns its error instead. The comparison is exact, so 'deiDPI' draws the warning.
  if (dpi.getError() == orvNoError && dpi.deiKey != OrvDeiCapabilityImpl::kParametersKey)
    orvWarning("Dei parameter file '" + path + "' has the key '" + dpi.deiKey + "'; Dei looks for '" +
               OrvDeiCapabilityImpl::kParametersKey + "' and will run without parameters");
  return OrvDeiCapabilityImpl::installDpi(dpi, dpi.deiKey, fileName);
}

}  // namespace orv_dei_capability

OrvErrorPtr OrvDeiCapability::initialize() {
  namespace here = orv_dei_capability;
  const std::string installPath = OrvInit::installPath();
  // An empty path would otherwise give a folder that starts at \dataPathItems.
  if (installPath.empty())
    return OrvError::create(8, "OrvDeiCapabilty::initialize", "Can't find install directory!",
                            here::kOrvDeiCapabilityFile, __LINE__);
  const std::string folder = installPath + "\\dataPathItems\\" + here::deiRow().folder;
  const std::string customPath = folder + "\\dei-custom.dpi";
  OrvDeiDPI custom(customPath);
  OrvErrorPtr error;
  // Any reading error, not just a missing file, drops the custom file whole and turns to the
  // default; no values are merged.
  if (custom.getError() == orvNoError) {
    error = here::install(custom, customPath, "dei-custom.dpi");
  } else {
    const std::string defaultPath = folder + "\\dei-default.dpi";
    OrvDeiDPI fallback(defaultPath);
    error = here::install(fallback, defaultPath, "dei-default.dpi");
  }
  // A reading error was wrapped once by installDpi, so here it gets a second layer.
  if (error != orvNoError) return orvWrapError(error, "OrvDeiCapability::initialize");
  return orvNoError;
}

OrvErrorPtr OrvDeiCapability::acquire(OrvScenePtr scene, const std::string &name,
                                      DroskSmartPtr<OrvDeiCapability> &capability) {
  // The null params make the implementation look in the cache.
  return orvAcquireCapability(
      scene.get(), name, capability,
      {"OrvDeiCapability::acquire", orv_dei_capability::kOrvDeiCapabilityFile, "OrvDeiCapability"},
      [&] { return new (std::nothrow) OrvDeiCapability(scene, name, nullptr); }, OrvAcquireForm{true, orvWrapError});
}

OrvDeiCapability::OrvDeiCapability(OrvScenePtr scene, const std::string &name, const OrvDeiParams *params)
    : OrvToneCapability(orv_dei_capability::deiRow(), scene, name, params) {}

OrvDeiCapability::~OrvDeiCapability() = default;

OrvErrorPtr OrvDeiCapability::setMetricData(const OrvDeiMetricData &metrics) {
  return implementation() != nullptr ? implementation()->setMetricData(metrics) : unusable();
}

OrvErrorPtr OrvDeiCapability::setResults(const OrvDeiResults &results) {
  return implementation() != nullptr ? implementation()->setResults(results) : unusable();
}

OrvErrorPtr OrvDeiCapability::exportPack(OrvCapabilityParameterPackPtr &) { return orvNoError; }
