/*
 * Puts a scene's tone helper behind calls that run under the base class's guard and hand the work
 * to the implementation it holds. Both analyze forms store their outcome in isAnalysisComplete,
 * and getDeiValue looks at that flag before it asks the implementation for anything. An analysis
 * therefore has to succeed first for the Dei value to come from the tree.
 */
#include "OrvToneHelperCapability.h"

#include "OrvToneHelperDpi.h"
#include "orvAcquireCapability.h"
#include "orvToneHelperMapping.h"

namespace orv_tone_helper_capability {

const char *const kOrvToneHelperCapabilityFile = "src\\libToneHelper.orvane\\OrvToneHelperCapability";

// The pointer is dereferenced at once, so the capability table must hold a row under exactly this
// name.
const OrvToneCapabilityRow &toneHelperRow() { return *orvToneCapability("OrvToneHelperCapability"); }

}  // namespace orv_tone_helper_capability

OrvErrorPtr OrvToneHelperCapability::initialize() {
  return installFiles<OrvToneHelperDpi>(orv_tone_helper_capability::toneHelperRow(),
                                        orvToneHelperMapping().mappingKeySelector);
}

OrvErrorPtr OrvToneHelperCapability::acquire(OrvScenePtr scene, const std::string &name,
                                             DroskSmartPtr<OrvToneHelperCapability> &capability) {
  // The factory uses the nothrow form, so running out of memory for the object gives a null
  // pointer here and not an exception.
  return orvAcquireCapability(
      scene.get(), name, capability,
      {"OrvToneHelperCapability::acquire", orv_tone_helper_capability::kOrvToneHelperCapabilityFile,
       "OrvToneHelperCapability"},
      [&] { return new (std::nothrow) OrvToneHelperCapability(scene, name, nullptr); },
      orvToneAcquireForm("OrvToneHelperCapability"));
}

OrvToneHelperCapability::OrvToneHelperCapability(OrvScenePtr scene, const std::string &name,
                                                 const OrvToneHelperParams *params)
    : OrvToneCapability(orv_tone_helper_capability::toneHelperRow(), scene, name, params) {}

OrvToneHelperCapability::~OrvToneHelperCapability() = default;

// The scene argument holds the scene for the call; the analysis does not
// read it.
OrvErrorPtr OrvToneHelperCapability::analyze(OrvScenePtr, const OrvImageData &image,
                                             const float *exposureLevel, const std::int16_t *toneLut) {
  const OrvErrorPtr error = guarded("analyze", [&] {
    return implementation()->analyze(image, exposureLevel, toneLut, isDiagnosticsEnabled);
  });
  // Written on failure too: a failed analysis after a good one clears the flag, and the Dei value
  // falls back to 0.0.
  isAnalysisComplete = error == orvNoError;
  return error;
}

OrvErrorPtr OrvToneHelperCapability::analyze(OrvScenePtr, const std::int32_t *luminanceHist,
                                             const std::int32_t *edgeHist, const float *exposureLevel,
                                             const std::int16_t *toneLut) {
  const OrvErrorPtr error = guarded("analyze", [&] {
    return implementation()->analyze(luminanceHist, edgeHist, exposureLevel, toneLut, isDiagnosticsEnabled);
  });
  isAnalysisComplete = error == orvNoError;
  return error;
}

OrvErrorPtr OrvToneHelperCapability::getDeiValue(float &value) {
  // Having no analysis is not an error. The caller gets 0.0 with success, which looks the same as
  // a tree whose leaf holds 0.
  if (!isAnalysisComplete) {
    value = 0.0f;
    return orvNoError;
  }
  return guarded("getDeiValue", [&] { return implementation()->evaluateDeiDecisionTree(value); });
}

OrvErrorPtr OrvToneHelperCapability::exportPack(OrvCapabilityParameterPackPtr &) { return orvNoError; }
