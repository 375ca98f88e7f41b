/*
 * Connects a scene's lighting adjustment with the process-wide parameter mapping. Installing reads
 * the folder's rules and stores them in the shared mapping; the constructor makes sure of that
 * before it creates the implementation, which chooses its parameters through those rules. After
 * construction, errors live in the status, and the calls that need the implementation check it
 * through usable first. The normal order is setLighting, analyze, then getResults or exportPack,
 * with isAnalysisComplete telling whether the results belong to the current input.
 */
#include "OrvLightingAdjustCapability.h"

#include <new>

#include "OrvInitializeMapping.h"
#include "OrvLightingAdjustDPI.h"
#include "orvAcquireSceneCapability.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvLightingAdjustMapping.h"
#include "orvNoError.h"

namespace orv_lighting_adjust_capability {

const char *const kOrvLightingAdjustCapabilityFile = "src\\libLightingAdjust.orvane\\OrvLightingAdjustCapability";

// Installs the folder and hands the mapping's rules to the key selector.
OrvErrorPtr installFolder() {
  const char *const function = "OrvLightingAdjustCapabilty::initialize";
  return orvGuard({function, kOrvLightingAdjustCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (orvInstallFolder().empty())
      return OrvError::create(8, function, "Can't find install directory!", kOrvLightingAdjustCapabilityFile, __LINE__);
    OrvLightingAdjustMapping &mapping = orvLightingAdjustMapping();
    // The rules are read into a local selector first. A failed read thus leaves the shared
    // selector as it was, and the lock is not held while the files are read.
    OrvKeySelector rules;
    if (OrvErrorPtr error = OrvInitializeMapping<OrvLightingAdjustDPI>::initialize(orvParameterFolder("lighting"),
                                                                                  "lighting.map", "lighting", rules);
        error != orvNoError)
      return error;
    // selectDpi is given this same mutex together with the selector. The lock is needed here
    // because the assignment replaces the selector's whole body, which another thread may be using
    // to choose a key.
    DroskMutexLock held(&mapping.lock);
    mapping.keySelector = rules;
    return orvNoError;
  });
}

}  // namespace orv_lighting_adjust_capability

using orv_lighting_adjust_capability::kOrvLightingAdjustCapabilityFile;

// Sets the process's installed flag on success, so that the facades that
// follow do not install again.
OrvErrorPtr OrvLightingAdjustCapability::initialize() {
  return orvLightingAdjustMapping().installed.run(orv_lighting_adjust_capability::installFolder);
}

OrvErrorPtr OrvLightingAdjustCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                                 DroskSmartPtr<OrvLightingAdjustCapability> &capability) {
  // The nothrow form reports lack of memory as a null pointer. An object that was created can
  // still have failed, since the constructor puts its errors into the status.
  return orvAcquireSceneCapability(
      scene, name, capability,
      {"OrvLightingAdjustCapability::acquire", kOrvLightingAdjustCapabilityFile, "OrvLightingAdjustCapability"},
      [&] { return new (std::nothrow) OrvLightingAdjustCapability(scene); });
}

OrvLightingAdjustCapability::OrvLightingAdjustCapability(const OrvScenePtr &scene) {
  const char *const function = "OrvLightingAdjustCapability::OrvLightingAdjustCapability";
  try {
    // This has to come before the implementation is created: the implementation's constructor
    // already selects a key from the mapping's rules.
    if (OrvErrorPtr error = orvLightingAdjustMapping().installed.ensure(orv_lighting_adjust_capability::installFolder);
        error != orvNoError) {
      setStatus(error);
      return;
    }
    impl = new (std::nothrow) OrvLightingAdjustCapabilityImpl(scene);
    if (impl == nullptr) {
      setStatus(OrvError::create(202, function, "Failed in 'new OrvLightingAdjustCapabilityImpl'.",
                                 kOrvLightingAdjustCapabilityFile, __LINE__));
      return;
    }
    // The implementation stays attached even when it has failed. Its error is copied up, so usable
    // refuses later calls although body() is not null.
    if (OrvErrorPtr status = impl->getError(); status != orvNoError) setStatus(status);
  } catch (...) {
    setStatus(OrvError::create(1, function, "Caught exception.", kOrvLightingAdjustCapabilityFile, __LINE__));
  }
}

OrvErrorPtr OrvLightingAdjustCapability::usable(const char *function) const {
  // The stored status goes first because it names the real cause of a failed construction; the
  // null test alone would give only the general message.
  if (getError() != orvNoError) return getError();
  if (body() == nullptr)
    return OrvError::create(1, function, "Lighting Adjust Capability implementation is NULL",
                            kOrvLightingAdjustCapabilityFile, __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvLightingAdjustCapability::setLighting(std::int16_t red, std::int16_t green, std::int16_t blue) {
  if (OrvErrorPtr error = usable("OrvLightingAdjustCapability::setLighting"); error != orvNoError) return error;
  OrvLightingAdjustResults &results = body()->results;
  // Repeating the same shifts keeps a finished analysis valid. If one of them differs, the flag is
  // cleared, but the output shifts keep their old values until analyze runs again.
  if (red == results.inputRedShift && green == results.inputGreenShift && blue == results.inputBlueShift)
    return orvNoError;
  isAnalysisComplete = false;
  results.inputRedShift = red;
  results.inputGreenShift = green;
  results.inputBlueShift = blue;
  return orvNoError;
}

OrvErrorPtr OrvLightingAdjustCapability::analyze(const OrvScenePtr &scene, const OrvImageData &image,
                                                 std::int16_t lightingType) {
  const char *const function = "OrvLightingAdjustCapability::analyze";
  const OrvErrorPtr result = orvGuard({function, kOrvLightingAdjustCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->analyze(scene, image, lightingType);
  });
  // Set on failure as well, so a failed run after a good one clears the flag. The results may then
  // be mixed: with lightingType 3 the statistics are new and the output shifts are still the
  // earlier ones.
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvLightingAdjustCapability::getResults(std::int16_t &red, std::int16_t &green, std::int16_t &blue) {
  if (OrvErrorPtr error = usable("OrvLightingAdjustCapability::getResults"); error != orvNoError) return error;
  red = body()->results.outputRedShift;
  green = body()->results.outputGreenShift;
  blue = body()->results.outputBlueShift;
  return orvNoError;
}

OrvErrorPtr OrvLightingAdjustCapability::getParams(OrvLightingAdjustParams &record) {
  if (OrvErrorPtr error = usable("OrvLightingAdjustCapability::getParams"); error != orvNoError) return error;
  record = body()->params;
  return orvNoError;
}

OrvErrorPtr OrvLightingAdjustCapability::getResultsRecord(OrvLightingAdjustResults &record) {
  if (OrvErrorPtr error = usable("OrvLightingAdjustCapability::getResultsRecord"); error != orvNoError) return error;
  record = body()->results;
  return orvNoError;
}

std::ostream &OrvLightingAdjustCapability::print(std::ostream &stream) {
  stream << "#Begin OrvLightingAdjustCapability Version = 04.10\n";
  OrvLightingAdjustParams params;
  // The begin line is already written at this point, so an unusable capability prints that line
  // and "Error!" without the end line.
  if (getParams(params) != orvNoError) return stream << "Error!\n";
  stream << params;
  OrvLightingAdjustResults results;
  if (getResultsRecord(results) != orvNoError) return stream << "Error!\n";
  stream << results << "\n";
  return stream << "#End OrvLightingAdjustCapability\n";
}

OrvErrorPtr OrvLightingAdjustCapability::invalidateAnalysis() {
  isAnalysisComplete = false;
  if (body() == nullptr) return orvNoError;
  OrvLightingAdjustResults &results = body()->results;
  // The histogram is taken out before the reset so that its bins keep their storage and length.
  // The input shifts are not kept, so setLighting is needed again before the next analysis.
  OrvLightingAdjustHistogram histogram = std::move(results.histogram);
  results = OrvLightingAdjustResults();
  std::fill(histogram.bins.begin(), histogram.bins.end(), 0);
  // The bin count matters later: computeStatistics refuses a histogram size larger than the bins
  // already there.
  if (!histogram.bins.empty()) {
    histogram.numBins = 0;
    histogram.scale = 0;
    histogram.total = 0;
  }
  results.histogram = std::move(histogram);
  return orvNoError;
}

OrvErrorPtr OrvLightingAdjustCapability::resetAdjustments() {
  if (body() != nullptr) {
    body()->results.inputRedShift = 0;
    body()->results.inputGreenShift = 0;
    body()->results.inputBlueShift = 0;
  }
  return orvNoError;
}

OrvErrorPtr OrvLightingAdjustCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvLightingAdjustCapability::export";
  return orvGuard({function, kOrvLightingAdjustCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    // When this check fails the caller's pack is left alone; it is emptied only inside the
    // implementation's exportPack.
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->exportPack(pack);
  });
}
