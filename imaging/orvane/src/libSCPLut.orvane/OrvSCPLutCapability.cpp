/*
 * Guards the scanner-table implementation behind a facade that turns failures into error values or
 * a stored status. Construction makes sure the option files are installed before it makes the
 * implementation, which reads its options. Analysis then either builds the tables or, if the
 * options switch them off, disables export. The getters and the print work on that same
 * implementation, and a process-wide flag records whether the files are installed.
 */
#include "OrvSCPLutCapability.h"

#include <new>

#include "OrvSCPLutDPI.h"
#include "orvAcquireCapability.h"
#include "orvGuard.h"
#include "orvInstallStartingWith.h"
#include "orvNoError.h"

namespace orv_scp_lut_capability {

const char *const kOrvSCPLutCapabilityFile = "src\\libSCPLut.orvane\\OrvSCPLutCapability";

// Shared by initialize and the constructor, so both routes install the same set of files.
OrvErrorPtr installFiles() {
  return orvInstallStartingWith<OrvSCPLutDPI>({"OrvSCPLutCapabilityImpl::initialize()",
                                               "src\\libSCPLut.orvane\\OrvSCPLutCapabilityImpl", "SCPLut",
                                               "SCPLut-scanner-prod-gen", "Error opening the OrvSCPLut directory ",
                                               false});
}

}  // namespace orv_scp_lut_capability

using orv_scp_lut_capability::kOrvSCPLutCapabilityFile;

OrvInitializedFlag OrvSCPLutCapability::initialized;

OrvErrorPtr OrvSCPLutCapability::initialize() { return initialized.run(orv_scp_lut_capability::installFiles); }

void OrvSCPLutCapability::terminate() { initialized.clear(); }

OrvSCPLutCapability::OrvSCPLutCapability(OrvScenePtr scene) {
  const char *const function = "OrvSCPLutCapability::OrvSCPLutCapability";
  setStatus(orvGuardPlain({function, kOrvSCPLutCapabilityFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    // Installing comes first; if it fails, no implementation is made and the error becomes the
    // facade's status.
    if (OrvErrorPtr error = initialized.ensure(orv_scp_lut_capability::installFiles); error != orvNoError) return error;
    auto *made = new (std::nothrow) OrvSCPLutCapabilityImpl(scene);
    if (made == nullptr)
      return OrvError::create(202, function, "Failed in 'new OrvSCPLutCapabilityImpl'.", kOrvSCPLutCapabilityFile,
                              __LINE__);
    // Stored before its error is looked at, so the facade holds the implementation even when that
    // one reports a failure; the failure itself goes into the status.
    impl = made;
    return made->getError();
  }));
}

OrvSCPLutCapability::~OrvSCPLutCapability() = default;

OrvErrorPtr OrvSCPLutCapability::acquire(OrvScenePtr scene, const std::string &name,
                                         DroskSmartPtr<OrvSCPLutCapability> &capability) {
  // The factory captures the scene by reference, so it may be used only during this call. It gives
  // null when allocation fails.
  return orvAcquireCapability(scene.get(), name, capability,
                              {"OrvSCPLutCapability::acquire", kOrvSCPLutCapabilityFile, "OrvSCPLutCapability"},
                              [&] { return new (std::nothrow) OrvSCPLutCapability(scene); });
}

// The cast gives null both for a missing implementation and for one of another type. The stored
// construction error is preferred, as it tells the cause; code 1 is used only when there is none.
// Callers must return the error at once on null.
OrvSCPLutCapabilityImpl *OrvSCPLutCapability::implOrError(OrvErrorPtr &error, const char *function) {
  auto *found = dynamic_cast<OrvSCPLutCapabilityImpl *>(impl);
  if (found != nullptr) return found;
  error = getError() != orvNoError
              ? getError()
              : OrvError::create(1, function, "OrvSCPLutCapability is not set", kOrvSCPLutCapabilityFile, __LINE__);
  return nullptr;
}

OrvErrorPtr OrvSCPLutCapability::analyze(OrvScenePtr, std::int16_t gmSlope, std::int16_t gmOffset,
                                         std::int16_t illSlope, std::int16_t illOffset, std::int16_t dminRed,
                                         std::int16_t dminGreen, std::int16_t dminBlue, bool valid) {
  const char *const function = "OrvSCPLutCapability::analyze";
  return orvGuard({function, kOrvSCPLutCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvErrorPtr error;
    OrvSCPLutCapabilityImpl *const body = implOrError(error, function);
    if (body == nullptr) return error;
    // Switched off by the options is a success: the analysis counts as complete, no table is built
    // and the export is disabled.
    if (!body->m_dpi.m_useSCPLut) {
      isExportEnabled = false;
      isAnalysisComplete = true;
      return orvNoError;
    }
    error = body->analyze(gmSlope, gmOffset, illSlope, illOffset, dminRed, dminGreen, dminBlue, valid);
    if (error != orvNoError) return error;
    // Reached only after a successful build, so a failed one never marks the analysis complete.
    isAnalysisComplete = true;
    return orvNoError;
  });
}

// Lends the table without copying it: the record keeps ownership, so callers must not free it or
// use it after the record is gone. On an error the three outputs stay as they were.
OrvErrorPtr OrvSCPLutCapability::getLuts(std::int32_t &count, std::int32_t &bands, const std::int16_t *&table) {
  const char *const function = "OrvSCPLutCapability::getLuts";
  OrvErrorPtr error;
  OrvSCPLutCapabilityImpl *const body = implOrError(error, function);
  if (body == nullptr) return error;
  const Orv3BandLutParams *const record = body->m_pLutParams.get();
  if (record == nullptr || !record->pLut)
    return OrvError::create(105, function, "The table is NULL.", kOrvSCPLutCapabilityFile, __LINE__);
  count = record->numLut;
  bands = record->numBands;
  table = record->pLut.get();
  return orvNoError;
}

OrvErrorPtr OrvSCPLutCapability::getParameters(OrvSCPLutDPI &parameters) {
  OrvErrorPtr error;
  OrvSCPLutCapabilityImpl *const body = implOrError(error, "OrvSCPLutCapability::getParameters");
  if (body == nullptr) return error;
  parameters = body->m_dpi;
  // The caller's copy starts with a clear status, whatever status the object held before.
  parameters.setStatus(orvNoError);
  return orvNoError;
}

OrvErrorPtr OrvSCPLutCapability::getScpLutWork(float &work) {
  // Set first, so every early return leaves 0. An analysis not yet done is reported as 0 without
  // an error.
  work = 0.0f;
  if (!isAnalysisComplete) return orvNoError;
  OrvErrorPtr error;
  OrvSCPLutCapabilityImpl *const body = implOrError(error, "OrvSCPLutCapability::getScpLutWork");
  if (body == nullptr) return error;
  work = body->getScpLutWork();
  return orvNoError;
}

std::ostream &OrvSCPLutCapability::print(std::ostream &stream) {
  stream << "#Begin OrvSCPLutCapability Version = 04.00\n";
  // Casts directly instead of using implOrError, because a missing implementation is written into
  // the text here; the closing line follows in both cases.
  auto *body = dynamic_cast<OrvSCPLutCapabilityImpl *>(impl);
  if (body == nullptr) {
    stream << "OrvSCPLutCapability is not set";
  } else {
    body->m_dpi.print(stream) << "\n";
    body->m_results.print(stream) << "\n";
    body->print(stream);
  }
  return stream << "\n#End OrvSCPLutCapability\n";
}
