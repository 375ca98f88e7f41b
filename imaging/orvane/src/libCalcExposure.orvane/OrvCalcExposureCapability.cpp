/*
 * Wraps an implementation object and passes calls on to it once the facade's own status and the
 * implementation pointer have been checked. Construction first makes sure the tables are
 * installed, then builds the implementation; a failure in either step is kept as the object's
 * status, because a constructor can't return it. analyze fills the implementation with results,
 * which the getters and print then read. The getters don't test whether an analysis has run, so
 * callers have to call analyze first.
 */
#include "OrvCalcExposureCapability.h"

#include <cstring>
#include <new>

#include "orvAcquireSceneCapability.h"
#include "orvConstructFacade.h"
#include "orvGuard.h"
#include "orvInstallPlainFolder.h"
#include "orvNoError.h"

namespace orv_calc_exposure_capability {

const char *const kOrvCalcExposureCapabilityFile = "src\\libCalcExposure.orvane\\OrvCalcExposureCapability";

// Shared by initialize and the constructor, so the tables are installed the same way whether or
// not initialize was called beforehand.
OrvErrorPtr installFolder() {
  return orvInstallPlainFolder<OrvCalcExposureDPI>(
      "exposure", "exposure",
      {"OrvCalcExposureCapabilty::initialize", kOrvCalcExposureCapabilityFile, "Can't find install directory!"});
}

}  // namespace orv_calc_exposure_capability

using orv_calc_exposure_capability::kOrvCalcExposureCapabilityFile;

OrvInitializedFlag OrvCalcExposureCapability::initialized;

OrvErrorPtr OrvCalcExposureCapability::initialize() {
  return initialized.run(orv_calc_exposure_capability::installFolder);
}

OrvErrorPtr OrvCalcExposureCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                               DroskSmartPtr<OrvCalcExposureCapability> &capability) {
  // The factory uses nothrow new, so lack of memory gives a null pointer rather than an exception.
  // A constructed object may still carry an error in its status.
  return orvAcquireSceneCapability(
      scene, name, capability,
      {"OrvCalcExposureCapability::acquire", kOrvCalcExposureCapabilityFile, "OrvCalcExposureCapability"},
      [&] { return new (std::nothrow) OrvCalcExposureCapability(scene, name); });
}

OrvCalcExposureCapability::OrvCalcExposureCapability(const OrvScenePtr &scene, const std::string &) {
  // Without installed tables the implementation is not built at all: impl stays unset and the
  // install error becomes the status that usable returns.
  if (OrvErrorPtr error = initialized.ensure(orv_calc_exposure_capability::installFolder); error != orvNoError) {
    setStatus(error);
    return;
  }
  orvConstructFacade(*this,
                     {"OrvCalcExposureCapability::OrvCalcExposureCapability", kOrvCalcExposureCapabilityFile,
                      "OrvCalcExposureCapabilityImpl"},
                     OrvFacadeCatch::catchAll, [&] { return new (std::nothrow) OrvCalcExposureCapabilityImpl(scene); });
  // body() is null if the implementation could not be made, so the link back to this facade is set
  // only when there is something to set it on.
  if (body() != nullptr) body()->owner = this;
}

OrvCalcExposureCapability::~OrvCalcExposureCapability() = default;

// The stored status comes first, so callers see the original cause; the NULL message is left for a
// facade that has no error and no implementation. The caller's function name goes into that new
// error.
OrvErrorPtr OrvCalcExposureCapability::usable(const char *function) const {
  if (getError() != orvNoError) return getError();
  if (body() == nullptr)
    return OrvError::create(1, function, "CalcExposure Capability implementation is NULL",
                            kOrvCalcExposureCapabilityFile, __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvCalcExposureCapability::analyze(const OrvScenePtr &scene, const OrvImageData &image) {
  const char *const function = "OrvCalcExposureCapability::analyze";
  const OrvErrorPtr result = orvGuard({function, kOrvCalcExposureCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->Analyze(scene, image);
  });
  // Written on failure too, so a failed repeat clears the flag left by an earlier success.
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvCalcExposureCapability::exportPack(OrvCapabilityParameterPackPtr &) { return orvNoError; }

OrvErrorPtr OrvCalcExposureCapability::getExposureLevel(float &level) {
  if (OrvErrorPtr error = usable("OrvCalcExposureCapability::getExposureLevel"); error != orvNoError) return error;
  return body()->getExposureLevel(level);
}

OrvErrorPtr OrvCalcExposureCapability::getExposureRecord(void *record) {
  if (OrvErrorPtr error = usable("OrvCalcExposureCapability::getExposureRecord"); error != orvNoError) return error;
  if (record == nullptr)
    return OrvError::create(105, "OrvCalcExposureCapability::getExposureRecord", "The record buffer is NULL.",
                            kOrvCalcExposureCapabilityFile, __LINE__);
  return body()->getExposureRecord(record);
}

std::ostream &OrvCalcExposureCapability::print(std::ostream &stream) {
  stream << "#Begin OrvCalcExposureCapability Version = 01.01\n";
  float level = 0;
  // A failure ends the output with "Error!" and no "#End" line.
  if (getExposureLevel(level) != orvNoError) return stream << "Error!\n";
  stream << "  exposureLevel = " << level << "\n";
  unsigned char record[OrvCalcExposureCapabilityImpl::kRecordSize];
  if (getExposureRecord(record) != orvNoError) return stream << "Error!\n";
  std::int32_t neutral = 0;
  // The record begins with the neutral average as a 32-bit integer. It is copied out because a
  // byte array need not be aligned for an integer.
  std::memcpy(&neutral, record, sizeof neutral);
  return stream << "  neutralAvg = " << neutral << "\n\n#End OrvCalcExposureCapability\n";
}
