/*
 * Forwards a scene's balance calls to an OrvSbaCapabilityImpl after checking that the facade is
 * usable. Construction makes the implementation, which loads the scene's parameters, and then uses
 * those parameters to acquire the order statistics. The two passes must run in order before the
 * getters and exportPack, which read the exposure and preference records that the passes leave in
 * the implementation. Results travel through output arguments, errors through the returned
 * pointer.
 */
#include "OrvSbaCapability.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "OrvOrder.h"
#include "orvAcquireCapability.h"
#include "orvEngineState.h"
#include "orvExportLut.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "sbaFosParamsOf.h"
#include "selectSbaDpi.h"

namespace orv_sba_capability {

const char *const kOrvSbaCapabilityFile = "src\\libSba.orvane\\OrvSbaCapability";

OrvErrorPtr installFolder() { return OrvSbaCapabilityImpl::initialize(orvParameterFolder("sba")); }

}  // namespace orv_sba_capability

using orv_sba_capability::kOrvSbaCapabilityFile;

OrvInitializedFlag OrvSbaCapability::initialized;

OrvErrorPtr OrvSbaCapability::initialize() { return initialized.run(orv_sba_capability::installFolder); }

bool OrvSbaCapability::isInitialized() { return initialized.isSet(); }

OrvErrorPtr OrvSbaCapability::selectDpi(const OrvSceneContextPtr &context, OrvSbaDPI &dpi) {
  return selectSbaDpi(context, dpi);
}

std::string OrvSbaCapability::fosNameFor(const std::string &sbaName) {
  return sbaName == "afterSCPLutSba" ? "afterSCPLutFos" : "fos";
}

OrvErrorPtr OrvSbaCapability::acquire(OrvScenePtr scene, const std::string &name,
                                      DroskSmartPtr<OrvSbaCapability> &capability) {
  // The nothrow new hands an allocation failure to orvAcquireCapability as a null pointer instead
  // of an exception.
  return orvAcquireCapability(scene.get(), name, capability,
                              {"OrvSbaCapability::acquire", kOrvSbaCapabilityFile, "OrvSbaCapability"},
                              [&] { return new (std::nothrow) OrvSbaCapability(scene, name, fosNameFor(name)); });
}

bool OrvSbaCapability::frameRecordsOf(OrvCapability *capability, OrvFosFrameRecords &records) {
  // dynamic_cast also gives null for a null capability, so that case returns false like a foreign
  // class, with the records untouched.
  auto *facade = dynamic_cast<OrvSbaCapability *>(capability);
  if (facade == nullptr || facade->balance() == nullptr) return false;
  OrvSbaCapabilityImpl &frame = *facade->balance();
  // The work record is handed over by address and pcode is a pointer the frame owns, so the
  // records may be used only while the capability lives and keeps its pcode.
  records = {frame.planes, frame.switches.bytes, &frame.work, frame.pcode};
  return true;
}

// The tables lie one after another, so the caller provides 3 * 4096 = 12288 values. The sum is
// held to the range in 32 bits before it is narrowed: shift 100 turns entry 4000 into 4095, and
// shift -50 turns entry 20 into 0.
void OrvSbaCapability::offsetTables(const std::int16_t *shifts, std::int16_t *tables) {
  for (std::int32_t c = 0; c < 3; ++c)
    for (std::int32_t i = 0; i < kLutSize; ++i)
      tables[c * kLutSize + i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(i + shifts[c], 0, kLutSize - 1));
}

OrvSbaCapability::OrvSbaCapability(OrvScenePtr scene, const std::string &sbaName, const std::string &fosName) {
  const char *const function = "OrvSbaCapability::OrvSbaCapability";
  setStatus(orvGuard({function, kOrvSbaCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    auto *made = new (std::nothrow) OrvSbaCapabilityImpl(scene, fosName);
    if (made == nullptr)
      return OrvError::create(202, function, "Failed in 'new OrvSbaCapabilityImpl'.", kOrvSbaCapabilityFile, __LINE__);
    // The pointer is stored before the status is looked at, so a facade whose implementation
    // failed still has one to print, while unusable reports the error to the other callers.
    impl = made;
    if (OrvErrorPtr status = made->getError(); status != orvNoError) return status;
    OrvOrder *order = scene ? scene->getOwningOrder() : nullptr;
    const SbaParams &p = made->params();
    // The statistics keep no pointer to this frame's parameter set, which
    // the order outlives.
    DroskSmartPtr<OrvFosCapability> fos;
    // The local pointer is dropped when the constructor ends. Later the statistics are found again
    // by fosName through the owning order, so the name given here must be the one the
    // implementation was made with.
    const OrvErrorPtr acquired = OrvFosCapability::acquire(OrvOrderPtr(order), sbaName, fosName, p.mff,
                                                           p.maxFramesToFos, p.fosOn != 0, p.useHistory != 0,
                                                           sbaFosParamsOf(p), nullptr, fos);
    // An acquisition that reports success without giving a capability is turned into an error
    // here; a reported error is passed on below.
    if (!fos && acquired == orvNoError)
      return OrvError::create(202, function, "Failed in 'OrvFosCapability::acquire '.", kOrvSbaCapabilityFile,
                              __LINE__);
    return acquired;
  }));
}

OrvSbaCapability::~OrvSbaCapability() = default;

OrvErrorPtr OrvSbaCapability::unusable() const {
  // The stored status comes first, so a failed construction is reported with its own cause and not
  // as a missing implementation.
  if (getError() != orvNoError) return getError();
  if (balance() == nullptr)
    return OrvError::create(1, "OrvSbaCapability", "The scene balance has no implementation.", kOrvSbaCapabilityFile,
                            __LINE__);
  return orvNoError;
}

bool OrvSbaCapability::getCapabilityFlag() { return false; }

OrvErrorPtr OrvSbaCapability::analyzePass1(OrvScenePtr scene, const OrvImageData &analysisImage) {
  if (OrvErrorPtr status = unusable(); status != orvNoError) return status;
  return orvGuard({"OrvSbaCapability::analyzePass1", kOrvSbaCapabilityFile, __LINE__},
                  [&] { return balance()->analyzePass1(scene, analysisImage); });
}

OrvErrorPtr OrvSbaCapability::analyzePass2(OrvScenePtr scene, OrvFosCapability *fosCapability, bool isFastrayPath) {
  if (OrvErrorPtr status = unusable(); status != orvNoError) return status;
  const OrvErrorPtr result = orvGuard({"OrvSbaCapability::analyzePass2", kOrvSbaCapabilityFile, __LINE__},
                                      [&] { return balance()->analyzePass2(scene, fosCapability, isFastrayPath); });
  // The second pass alone decides this flag: a first pass does not set it, and a failing second
  // pass clears it again.
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvSbaCapability::getShifts(std::int16_t *shifts) {
  if (OrvErrorPtr status = unusable(); status != orvNoError) return status;
  if (shifts == nullptr)
    return OrvError::create(105, "OrvSbaCapability::getShifts", "paShifts parameter is NULL", kOrvSbaCapabilityFile,
                            __LINE__);
  // The shifts are part of the record that Preference fills at the end of the second pass, so they
  // have no meaning for the scene before that.
  std::copy_n(balance()->preference.shifts, 3, shifts);
  return orvNoError;
}

OrvErrorPtr OrvSbaCapability::getSbaExposureRecord(SbaExposureRecord *record) {
  if (OrvErrorPtr status = unusable(); status != orvNoError) return status;
  if (record == nullptr)
    return OrvError::create(105, "OrvSbaCapability::getSbaExposureRecord",
                            "Application provided a NULL pointer for the sbaExposureRecord.", kOrvSbaCapabilityFile,
                            __LINE__);
  std::memcpy(record, &balance()->exposure, sizeof *record);
  return orvNoError;
}

OrvErrorPtr OrvSbaCapability::getExposureLevel(float &level) {
  if (OrvErrorPtr status = unusable(); status != orvNoError) return status;
  // The record counts in half steps: exposureLevel 3 gives 1.5.
  level = static_cast<float>(balance()->exposure.exposureLevel * 0.5);
  return orvNoError;
}

OrvErrorPtr OrvSbaCapability::isNormalExposure(bool &normal) {
  if (OrvErrorPtr status = unusable(); status != orvNoError) return status;
  // After the second pass 0 is the class that remains when no test in classify matched; every
  // other class, the splice classes 10 and 15 included, makes the frame not normal.
  normal = balance()->exposure.fb_prnt == 0;
  return orvNoError;
}

OrvErrorPtr OrvSbaCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvSbaCapability::export";
  if (OrvErrorPtr status = unusable(); status != orvNoError) return status;
  return orvGuard({function, kOrvSbaCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    std::int16_t shifts[3] = {};
    // getShifts repeats the usability check, and its error ends the export before a table is
    // built.
    if (OrvErrorPtr error = getShifts(shifts); error != orvNoError) return error;
    std::vector<std::int16_t> tables(3 * kLutSize);
    offsetTables(shifts, tables.data());
    return orvExportLut("sba", "sba", kLutSize, 3, tables.data(), function, kOrvSbaCapabilityFile, pack,
                        "Failed in 'new OrvLut'.");
  });
}

std::ostream &OrvSbaCapability::print(std::ostream &stream) {
  stream << "#Begin OrvSbaCapability Version = 01.09\n";
  // Printing does not go through unusable, so a facade that failed can be dumped too. Each missing
  // link, whether implementation, scene, order or statistics, costs its own part of the output and
  // not the rest.
  OrvSbaCapabilityImpl *const frame = balance();
  if (frame != nullptr) frame->print(stream);
  OrvOrder *order = frame != nullptr && frame->scene != nullptr ? frame->scene->getOwningOrder() : nullptr;
  if (frame == nullptr || frame->scene == nullptr) {
    stream << "...Can't find scene in this sba.\n";
  } else {
    OrvCapabilityPtr fos;
    if (order != nullptr && order->findCapability(frame->fosName, fos) == orvNoError && fos)
      fos->print(stream);
    else
      stream << "...Can't find FOS capability.\n";
  }
  return stream << "#End OrvSbaCapability\n";
}
