/*
 * Puts a thin per-scene layer over the implementation object: a call that needs the body first
 * checks the stored status and that the body exists, then forwards. The constructor makes sure the
 * parameter folder is installed before it builds the body, because the body picks its parameter
 * set from the cache that the installation fills. A failure at either step becomes the status and
 * comes back from later calls. analyze must succeed before getResults means anything; until the
 * first analysis the result is the body's initial 0.
 */
#include "OrvSharpenAdjustCapability.h"

#include <new>

#include "OrvSharpenAdjustCapabilityImpl.h"
#include "OrvSharpenAdjustDPI.h"
#include "orvAcquireSceneCapability.h"
#include "orvConstructFacade.h"
#include "orvGuard.h"
#include "orvInstallPlainFolder.h"
#include "orvNoError.h"

namespace orv_sharpen_adjust_capability {

const char *const kOrvSharpenAdjustCapabilityFile = "src\\libSharpenAdjust.orvane\\OrvSharpenAdjustCapability";

// Shared by initialize and the constructor, so a failed installation names
// OrvSharpenAdjustCapability::initialize in its error even when a constructor set it off.
OrvErrorPtr installFolder() {
  return orvInstallPlainFolder<OrvSharpenAdjustDPI>(
      "sharpenAdjust", "sharpenAdjust",
      orvWholePatternSite("OrvSharpenAdjustCapability::initialize", kOrvSharpenAdjustCapabilityFile));
}

}  // namespace orv_sharpen_adjust_capability

using orv_sharpen_adjust_capability::kOrvSharpenAdjustCapabilityFile;

OrvInitializedFlag OrvSharpenAdjustCapability::initialized;

OrvErrorPtr OrvSharpenAdjustCapability::initialize() {
  // run scans the folder on every call, even with the flag already set; the constructor uses
  // ensure, which skips the scan once an installation has succeeded.
  return initialized.run(orv_sharpen_adjust_capability::installFolder);
}

OrvErrorPtr OrvSharpenAdjustCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                                DroskSmartPtr<OrvSharpenAdjustCapability> &capability) {
  return orvAcquireSceneCapability(
      scene, name, capability,
      {"OrvSharpenAdjustCapability::acquire", kOrvSharpenAdjustCapabilityFile, "OrvSharpenAdjustCapability"},
      [&] { return new (std::nothrow) OrvSharpenAdjustCapability(scene, name); });
}

OrvSharpenAdjustCapability::OrvSharpenAdjustCapability(const OrvScenePtr &scene, const std::string &) {
  // Must come before the body is built. On failure impl stays null and the error is the status, so
  // the next facade tries the installation again.
  if (OrvErrorPtr error = initialized.ensure(orv_sharpen_adjust_capability::installFolder); error != orvNoError) {
    setStatus(error);
    return;
  }
  orvConstructFacade(*this,
                     {"OrvSharpenAdjustCapability::OrvSharpenAdjustCapability", kOrvSharpenAdjustCapabilityFile,
                      "OrvSharpenAdjustCapabilityImpl"},
                     OrvFacadeCatch::catchAll,
                     [&] { return new (std::nothrow) OrvSharpenAdjustCapabilityImpl(scene, nullptr); });
}

OrvSharpenAdjustCapability::~OrvSharpenAdjustCapability() = default;

OrvSharpenAdjustCapabilityImpl *OrvSharpenAdjustCapability::body() const {
  return static_cast<OrvSharpenAdjustCapabilityImpl *>(impl);
}

// The stored error is looked at first, so callers get the original cause and not the less telling
// NULL message of a body that was never built.
OrvErrorPtr OrvSharpenAdjustCapability::usable(const char *function) const {
  if (getError() != orvNoError) return getError();
  if (body() == nullptr)
    return OrvError::create(1, function, "SharpenAdjust Capability implementation is NULL",
                            kOrvSharpenAdjustCapabilityFile, __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvSharpenAdjustCapability::analyze(const OrvScenePtr &scene, float level, std::int32_t iso,
                                                float contrastValue, float noiseValue, float sharpeningValue,
                                                float fleshValue) {
  const char *const function = "OrvSharpenAdjustCapability::analyze";
  const OrvErrorPtr result = orvGuard({function, kOrvSharpenAdjustCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->analyze(scene, level, iso, contrastValue, noiseValue, sharpeningValue, fleshValue);
  });
  // Overwritten on every call: a failed analysis clears the flag that an earlier successful one
  // had set.
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvSharpenAdjustCapability::exportPack(OrvCapabilityParameterPackPtr &) { return orvNoError; }

OrvErrorPtr OrvSharpenAdjustCapability::getParams(OrvSharpenAdjustParams &params) {
  if (OrvErrorPtr error = usable("OrvSharpenAdjustCapability::getParams"); error != orvNoError) return error;
  params = body()->params;
  return orvNoError;
}

OrvErrorPtr OrvSharpenAdjustCapability::getResults(float &sharpenAdjust) {
  // On an error the caller's variable keeps its value.
  if (OrvErrorPtr error = usable("OrvSharpenAdjustCapability::getResults"); error != orvNoError) return error;
  sharpenAdjust = body()->sharpenAdjust;
  return orvNoError;
}

std::ostream &OrvSharpenAdjustCapability::print(std::ostream &stream) {
  stream << "#Begin OrvSharpenAdjustCapability Version = 03.01\n";
  // A new record already holds the zero weights, the -1000 and 1000
  // thresholds and the empty tables the dump starts from.
  OrvSharpenAdjustParams params;
  // The #Begin line is already out by now, so a failed facade prints that line and "Error!" with
  // no #End line.
  if (getParams(params) != orvNoError) return stream << "Error!\n";
  stream << params << "\n";
  OrvSharpenAdjustResults results;
  if (getResults(results.sharpenAdjust) != orvNoError) return stream << "Error!\n";
  return stream << results << "\n#End OrvSharpenAdjustCapability\n";
}
