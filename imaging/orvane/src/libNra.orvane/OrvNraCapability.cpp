/*
 * Forwards the work on one scene to an OrvNraCapabilityImpl built in the constructor, and keeps
 * the analysed flag beside it. The parameter files have to be installed by initialize before a
 * capability is made without given parameters, since the implementation looks them up while it is
 * constructed. analyze fills the implementation's results, which exportPack and the getters then
 * read until invalidateAnalysis clears them. analyze and exportPack report a missing
 * implementation as an error, while the getters and the reset succeed with neutral values.
 */
#include "OrvNraCapability.h"

#include <new>

#include "OrvNraCapabilityImpl.h"
#include "OrvNraDPI.h"
#include "orvAcquireCapability.h"
#include "orvConstructFacade.h"
#include "orvGuard.h"
#include "orvInstallPrefixScan.h"
#include "orvNoError.h"
#include "orvPrintFacade.h"

namespace orv_nra_capability {

const char *const kOrvNraCapabilityFile = "src\\libNra.orvane\\OrvNraCapability";

}  // namespace orv_nra_capability

using orv_nra_capability::kOrvNraCapabilityFile;

// The file names that keysFor builds all begin with "nra", so this prefix and those names have to
// change together.
OrvErrorPtr OrvNraCapability::initialize() {
  return orvInstallPrefixScan<OrvNraDPI>("nra", {"OrvNraCapabilty::initialize", kOrvNraCapabilityFile});
}

OrvErrorPtr OrvNraCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                      DroskSmartPtr<OrvNraCapability> &capability) {
  return orvAcquireCapability(scene.get(), name, capability,
                              {"OrvNraCapability::acquire", kOrvNraCapabilityFile, "OrvNraCapability"},
                              [&] { return new (std::nothrow) OrvNraCapability(scene, name); });
}

// acquire passes no params, so a capability made there takes its parameters from an installed file
// chosen by the scene.
OrvNraCapability::OrvNraCapability(const OrvScenePtr &scene, const std::string &, const OrvNraParams *params) {
  orvConstructFacade(*this, {"OrvNraCapability::OrvNraCapability", kOrvNraCapabilityFile, "OrvNraCapabilityImpl"},
                     OrvFacadeCatch::catchAll,
                     [&] { return new (std::nothrow) OrvNraCapabilityImpl(scene, params); });
}

OrvNraCapability::~OrvNraCapability() = default;

OrvNraCapabilityImpl *OrvNraCapability::body() const { return static_cast<OrvNraCapabilityImpl *>(impl); }

OrvErrorPtr OrvNraCapability::usable(const char *function) const {
  // The facade's own status goes first, so a failed construction is reported with its cause and
  // not as a missing implementation.
  if (getError() != orvNoError) return getError();
  if (body() == nullptr)
    return OrvError::create(1, function, "Nra Capability implementation is NULL", kOrvNraCapabilityFile, __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvNraCapability::analyze(const OrvScenePtr &scene, const OrvNoiseTablePtr &noiseTable,
                                      float stopExposure, bool force) {
  const char *const function = "OrvNraCapability::analyze";
  const OrvErrorPtr result = orvGuard({function, kOrvNraCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->analyze(scene, noiseTable, stopExposure, force);
  });
  // Set on failure too: a repeat analysis that fails takes back the flag left by an earlier
  // success.
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvNraCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvNraCapability::export";
  return orvGuard({function, kOrvNraCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->exportPack(pack);
  });
}

OrvErrorPtr OrvNraCapability::invalidateAnalysis() {
  isAnalysisComplete = false;
  // Without an implementation there are no results to clear, so the reset still counts as done.
  return body() == nullptr ? orvNoError : body()->reset();
}

OrvErrorPtr OrvNraCapability::getReductionUsed(float &value) {
  value = 0.0f;
  return body() == nullptr ? orvNoError : body()->getPerformNra(value);
}

OrvErrorPtr OrvNraCapability::getReductionState(OrvNraReductionState &state) {
  // Cleared before the null test, so the caller's earlier contents do not survive when there is no
  // implementation.
  state = OrvNraReductionState();
  if (body() == nullptr) return orvNoError;
  state.noiseTable = body()->results.noiseTable;
  state.firstFlag = body()->results.userOverride;
  state.reductionUsed = body()->results.performNra;
  return orvNoError;
}

std::ostream &OrvNraCapability::print(std::ostream &stream) {
  return orvPrintStatusDump(stream, {"OrvNraCapability", "03.61"}, "Nra", *this,
                            [&](std::ostream &out) { body()->print(out); });
}
