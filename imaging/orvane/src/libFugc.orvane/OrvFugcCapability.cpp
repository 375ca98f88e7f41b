/*
 * Puts the tone capability's public calls in front of an implementation object, passing most of
 * them through guarded under the operation's name. The calls share one flag: analyze sets it from
 * its own outcome, and calcFugcMetrics and getWorkTotal consult it before doing any work. A
 * successful analyze must therefore precede those two, while exportPack and applyLut don't test
 * the flag here.
 */
#include "OrvFugcCapability.h"

#include "orvAcquireCapability.h"

namespace orv_fugc_capability {

const char *const kOrvFugcCapabilityFile = "src\\libFugc.orvane\\OrvFugcCapability";

// The lookup result is dereferenced unchecked, so a row must be registered under exactly this
// name.
const OrvToneCapabilityRow &fugcRow() { return *orvToneCapability("OrvFugcCapability"); }

}  // namespace orv_fugc_capability

OrvErrorPtr OrvFugcCapability::initialize() { return OrvFugcCapabilityImpl::initialize(); }

OrvErrorPtr OrvFugcCapability::acquire(OrvScenePtr scene, const std::string &name,
                                       DroskSmartPtr<OrvFugcCapability> &capability) {
  // The lambda builds the object without parameters, and its nothrow new yields null instead of
  // throwing when the allocation fails.
  return orvAcquireCapability(
      scene.get(), name, capability,
      {"OrvFugcCapability::acquire", orv_fugc_capability::kOrvFugcCapabilityFile, "OrvFugcCapability"},
      [&] { return new (std::nothrow) OrvFugcCapability(scene, name, nullptr); },
      orvToneAcquireForm("OrvFugcCapability"));
}

OrvFugcCapability::OrvFugcCapability(OrvScenePtr scene, const std::string &name, const OrvFugcParams *params)
    : OrvToneCapability(orv_fugc_capability::fugcRow(), scene, name, params) {}

OrvFugcCapability::~OrvFugcCapability() = default;

OrvErrorPtr OrvFugcCapability::analyze(OrvScenePtr scene, const OrvImageData *imageData,
                                       const std::int16_t *aShiftValue, const std::int16_t *frameDmin,
                                       std::int32_t mode) {
  const OrvErrorPtr error =
      guarded("analyze", [&] { return implementation()->analyze(scene, imageData, aShiftValue, frameDmin, mode); });
  // The flag follows the latest run, so a failed analysis after a good one closes the metrics
  // again.
  isAnalysisComplete = error == orvNoError;
  return error;
}

OrvErrorPtr OrvFugcCapability::calcFugcMetrics(const OrvImageData *imageData, const std::int16_t *aShiftValue) {
  if (!isAnalysisComplete)
    return OrvError::create(1, "OrvFugcCapability::calcFugcMetrics", "Called function before analysis completed.",
                            orv_fugc_capability::kOrvFugcCapabilityFile, __LINE__);
  return guarded("calcFugcMetrics", [&] { return implementation()->calcFugcMetrics(imageData, aShiftValue); });
}

// Asking before an analysis is no error here, unlike in calcFugcMetrics: the caller gets success
// and a total of 0.
OrvErrorPtr OrvFugcCapability::getWorkTotal(const OrvImageData *imageData, const std::int16_t *aShiftValue,
                                            float &total) {
  total = 0.0f;
  if (!isAnalysisComplete) return orvNoError;
  return guarded("getWorkTotal", [&] { return implementation()->getWorkTotal(imageData, aShiftValue, total); });
}

OrvErrorPtr OrvFugcCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  return guarded("export", [&] { return implementation()->exportPack(pack); });
}

OrvErrorPtr OrvFugcCapability::applyLut(OrvImageData &imageData) {
  return guarded("applyLut", [&] { return implementation()->applyLut(imageData); });
}

// This returns a pointer and has no error to hand back, so a missing implementation shows up as
// null, which callers must check for.
const std::int16_t *OrvFugcCapability::getOutputLut() const {
  return implementation() != nullptr ? implementation()->getOutputLut() : nullptr;
}
