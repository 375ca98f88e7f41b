/*
 * Puts contrast adjustment behind a capability object that passes its work on to an implementation
 * object and remembers whether the latest analysis succeeded. One table row, looked up by name,
 * configures both construction and the loading of parameter files. Analysis, slope limiting and
 * export run inside guarded, which gets the operation's name and a lambda; setting parameters and
 * resetting test for a missing implementation themselves and return unusable() then. New
 * parameters clear the analysis flag, and each analysis sets it again from its own result.
 */
#include "OrvContrastAdjustCapability.h"

#include "OrvContrastAdjustDPI.h"
#include "orvAcquireCapability.h"
#include "orvContrastAdjustMapping.h"

namespace orv_contrast_adjust_capability {

const char *const kOrvContrastAdjustCapabilityFile = "src\\libContrastAdjust.orvane\\OrvContrastAdjustCapability";

// The name is the lookup key and must match a table row, since the result is dereferenced at once.
const OrvToneCapabilityRow &contrastRow() { return *orvToneCapability("OrvContrastAdjustCapability"); }

}  // namespace orv_contrast_adjust_capability

using orv_contrast_adjust_capability::contrastRow;
using orv_contrast_adjust_capability::kOrvContrastAdjustCapabilityFile;

OrvErrorPtr OrvContrastAdjustCapability::initialize() {
  return installFiles<OrvContrastAdjustDPI>(contrastRow(), orvContrastAdjustMapping().mappingKeySelector);
}

OrvErrorPtr OrvContrastAdjustCapability::acquire(OrvScenePtr scene, const std::string &name,
                                                 DroskSmartPtr<OrvContrastAdjustCapability> &capability) {
  return orvAcquireCapability(
      scene.get(), name, capability,
      {"OrvContrastAdjustCapability::acquire", kOrvContrastAdjustCapabilityFile, "OrvContrastAdjustCapability"},
      [&] { return new (std::nothrow) OrvContrastAdjustCapability(scene, name, nullptr); },
      orvToneAcquireForm("OrvContrastAdjustCapability"));
}

OrvErrorPtr OrvContrastAdjustCapability::selectParams(const OrvSceneContextPtr &context,
                                                      OrvContrastAdjustParams &params) {
  return OrvContrastAdjustCapabilityImpl::selectParams(context, params);
}

OrvContrastAdjustCapability::OrvContrastAdjustCapability(OrvScenePtr scene, const std::string &name,
                                                         const OrvContrastAdjustParams *params)
    : OrvToneCapability(contrastRow(), scene, name, params) {}

OrvContrastAdjustCapability::~OrvContrastAdjustCapability() = default;

OrvErrorPtr OrvContrastAdjustCapability::setParams(const OrvContrastAdjustParams &params) {
  // Cleared before the implementation is checked, so the flag is false even when the call returns
  // unusable() or the parameters are refused.
  isAnalysisComplete = false;
  return implementation() != nullptr ? implementation()->setParams(params) : unusable();
}

OrvErrorPtr OrvContrastAdjustCapability::analyze(OrvScenePtr scene, const OrvContrastAdjustParams &params,
                                                 std::int32_t userContrast, std::int32_t aggressiveness,
                                                 const std::int16_t *inLut) {
  const OrvErrorPtr error = guarded("analyze", [&] {
    return implementation()->analyze(scene, isDiagnosticsEnabled, params, userContrast, aggressiveness, inLut);
  });
  // Written on failure too: a failed repeat analysis takes back the success of an earlier one.
  isAnalysisComplete = error == orvNoError;
  return error;
}

OrvErrorPtr OrvContrastAdjustCapability::analyze(OrvScenePtr scene, std::int32_t userContrast,
                                                 std::int32_t aggressiveness, const std::int16_t *inLut) {
  // Passes no parameters, which leaves their choice to the implementation; the flag follows the
  // same rule as in the other overload.
  const OrvErrorPtr error = guarded("analyze", [&] {
    return implementation()->analyze(scene, isDiagnosticsEnabled, userContrast, aggressiveness, inLut);
  });
  isAnalysisComplete = error == orvNoError;
  return error;
}

OrvErrorPtr OrvContrastAdjustCapability::constrainSlope(std::int32_t userContrast, std::int32_t aggressiveness,
                                                        const std::int16_t *inLut, std::int16_t *outLut) {
  return guarded("constrainSlope", [&] {
    // The implementation reports through its first argument rather than a return value, so the
    // lambda hands that error back to guarded. The analysis flag is left alone.
    OrvErrorPtr error;
    implementation()->constrainSlope(error, userContrast, aggressiveness, inLut, outLut);
    return error;
  });
}

OrvErrorPtr OrvContrastAdjustCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  return guarded("export", [&] { return implementation()->exportPack(pack); });
}

OrvErrorPtr OrvContrastAdjustCapability::resetAdjustments() {
  // Unlike setParams, this leaves isAnalysisComplete as it was.
  return implementation() != nullptr ? implementation()->resetContrast() : unusable();
}
