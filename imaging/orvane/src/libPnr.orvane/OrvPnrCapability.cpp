/*
 * Stands between the scene's callers and the implementation object, so that a failure reaches them
 * as an error value. The constructor makes the implementation, and analyze and exportPack first
 * ask usable whether there is one to call. The analysed flag lives here, while the parameters and
 * results live in the implementation. An analysis has to come before an export that is to carry
 * noise reduction.
 */
#include "OrvPnrCapability.h"

#include <new>

#include "OrvPnrCapabilityImpl.h"
#include "orvAcquireCapability.h"
#include "orvConstructFacade.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPrintFacade.h"

namespace orv_pnr_capability {

const char *const kOrvPnrCapabilityFile = "src\\libPnr.orvane\\OrvPnrCapability";

}  // namespace orv_pnr_capability

using orv_pnr_capability::kOrvPnrCapabilityFile;

OrvErrorPtr OrvPnrCapability::initialize() {
  return orvGuardPlain({"OrvPnrCapability::initialize(void)", kOrvPnrCapabilityFile, __LINE__}, false,
                       [] { return OrvPnrCapabilityImpl::initialize(orvInstallFolder()); });
}

OrvErrorPtr OrvPnrCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                      DroskSmartPtr<OrvPnrCapability> &capability) {
  return orvAcquireCapability(scene.get(), name, capability,
                              {"OrvPnrCapability::acquire", kOrvPnrCapabilityFile, "OrvPnrCapability"},
                              [&] { return new (std::nothrow) OrvPnrCapability(scene, name); });
}

OrvPnrCapability::OrvPnrCapability(const OrvScenePtr &scene, const std::string &, const OrvPnrParams *params) {
  orvConstructFacade(*this, {"OrvPnrCapabilty::OrvPnrCapabilty", kOrvPnrCapabilityFile, "OrvPnrCapabilityImpl"},
                     OrvFacadeCatch::catchAll,
                     [&] { return new (std::nothrow) OrvPnrCapabilityImpl(scene, params); });
}

OrvPnrCapability::~OrvPnrCapability() = default;

OrvPnrCapabilityImpl *OrvPnrCapability::body() const { return static_cast<OrvPnrCapabilityImpl *>(impl); }

OrvErrorPtr OrvPnrCapability::usable(const char *function) const {
  // The facade's own status comes first, so a failed construction reports its real cause and not
  // just the missing implementation.
  if (getError() != orvNoError) return getError();
  if (body() == nullptr)
    return OrvError::create(1, function, "Pnr Capability implementation is NULL", kOrvPnrCapabilityFile, __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvPnrCapability::analyze(const OrvScenePtr &scene, const OrvNoiseTablePtr &noiseTable,
                                      float stopExposure, bool force, std::int32_t levelOffset) {
  const char *const function = "OrvPnrCapability::analyze";
  const OrvErrorPtr result = orvGuard({function, kOrvPnrCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->analyze(scene, noiseTable, stopExposure, force, levelOffset);
  });
  // Set outside the guard, so an exception that the guard turned into an error clears the flag
  // too. A failed repeat also takes back the flag of an earlier success.
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvPnrCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvPnrCapability::export";
  return orvGuard({function, kOrvPnrCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->exportPack(pack);
  });
}

OrvErrorPtr OrvPnrCapability::invalidateAnalysis() {
  // Cleared before the implementation is looked at, so the flag drops even without one. That case
  // counts as success, since there are no results to clear.
  isAnalysisComplete = false;
  return body() == nullptr ? orvNoError : body()->reset();
}

OrvErrorPtr OrvPnrCapability::getReductionUsed(float &value) {
  // Written first so that the caller reads 0.0 when there is no implementation to ask.
  value = 0.0f;
  return body() == nullptr ? orvNoError : body()->getPerformPnr(value);
}

std::ostream &OrvPnrCapability::print(std::ostream &stream) {
  return orvPrintStatusDump(stream, {"OrvPnrCapability", orvPnrVersion()}, "Pnr", *this,
                            [&](std::ostream &out) { body()->print(out); });
}
