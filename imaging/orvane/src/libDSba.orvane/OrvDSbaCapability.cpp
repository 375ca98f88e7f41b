/*
 * Gives a scene its balance facade, which installs the parameter files on demand and forwards
 * analysis, results and export to an OrvDSbaCapabilityImpl. The constructor makes sure the files
 * are installed before it builds that implementation, and a failure on the way is kept as the
 * facade's status. The analysis, export and result calls go through usable() first, so they report
 * that stored error instead of touching an absent implementation. The results come from the last
 * successful analyze(), which therefore has to run before the getters mean anything.
 */
#include "OrvDSbaCapability.h"

#include <new>

#include "OrvCommonSraDataDPI.h"
#include "OrvCommonSraLutDPI.h"
#include "OrvDSbaDPI.h"
#include "OrvInitializeMapping.h"
#include "orvAcquireSceneCapability.h"
#include "orvConstructFacade.h"
#include "orvDSbaMapping.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_dsba_capability {

const char *const kOrvDSbaCapabilityFile = "src\\libDSba.orvane\\OrvDSbaCapability";

// Stops at the first group that fails and names it in a new error with code 8; the underlying
// error's own text is not passed on.
OrvErrorPtr installAll() {
  const char *const function = "OrvDSbaCapability::initialize";
  if (OrvDSbaCapability::initializeDSbaDPI() != orvNoError)
    return OrvError::create(8, function, "Error during OrvDSbaDPI cache initialization!", kOrvDSbaCapabilityFile,
                            __LINE__);
  if (initializeOrvCommonSraFwdLutDPI() != orvNoError)
    return OrvError::create(8, function, "Error during OrvCommonSraFwdLutDPI cache initialization!",
                            kOrvDSbaCapabilityFile, __LINE__);
  if (initializeOrvCommonSraDataDPI() != orvNoError)
    return OrvError::create(8, function, "Error during OrvCommonSraDataDPI cache initialization!",
                            kOrvDSbaCapabilityFile, __LINE__);
  return orvNoError;
}

}  // namespace orv_dsba_capability

using orv_dsba_capability::kOrvDSbaCapabilityFile;

OrvInitializedFlag OrvDSbaCapability::initialized;

// The constructor hands the same function to ensure(), so an explicit call and the first facade
// install the same three groups.
OrvErrorPtr OrvDSbaCapability::initialize() { return initialized.run(orv_dsba_capability::installAll); }

void OrvDSbaCapability::terminate() { initialized.clear(); }

OrvErrorPtr OrvDSbaCapability::initializeDSbaDPI() {
  const char *const function = "OrvDSbaCapability::initializeDSbaDPI";
  return orvGuard({function, kOrvDSbaCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    const std::string install = orvInstallFolder();
    // Checked before the path is joined, because an empty folder would turn it into
    // "\dataPathItems\dsba" at the root of the current drive.
    if (install.empty())
      return OrvError::create(8, function, "Can't find install directory!", kOrvDSbaCapabilityFile, __LINE__);
    OrvDSbaMapping &mapping = orvDSbaMapping();
    // The key selector passed here is the one OrvDSbaCapabilityImpl::analyze later uses to choose
    // a parameter file for the scene.
    const OrvErrorPtr error = OrvInitializeMapping<OrvDSbaDPI>::initialize(install + "\\dataPathItems\\dsba",
                                                                            "dsba.map", "dsba", mapping.keySelector);
    // Keeps the mapping's message but reports it under this function's name.
    if (error != orvNoError)
      return OrvError::createFromString(8, function, error->getMessage(), kOrvDSbaCapabilityFile, __LINE__);
    return orvNoError;
  });
}

// The lambda is the factory for a new facade. Its nothrow new answers null when memory runs out,
// rather than throwing.
OrvErrorPtr OrvDSbaCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                       DroskSmartPtr<OrvDSbaCapability> &capability) {
  return orvAcquireSceneCapability(scene, name, capability,
                                   {"OrvDSbaCapability::acquire", kOrvDSbaCapabilityFile, "OrvDSbaCapability"},
                                   [&] { return new (std::nothrow) OrvDSbaCapability(scene, name); });
}

// A constructor has no return value, so failures are left in the status for usable() to report.
OrvDSbaCapability::OrvDSbaCapability(const OrvScenePtr &scene, const std::string &) {
  // Installation comes first; on failure the return skips building the implementation.
  if (OrvErrorPtr error = initialized.ensure(orv_dsba_capability::installAll); error != orvNoError) {
    setStatus(error);
    return;
  }
  orvConstructFacade(*this, {"OrvDSbaCapability::OrvDSbaCapability", kOrvDSbaCapabilityFile, "OrvDSbaCapabilityImpl"},
                     OrvFacadeCatch::catchAll, [&] { return new (std::nothrow) OrvDSbaCapabilityImpl(scene); });
}

OrvDSbaCapability::~OrvDSbaCapability() = default;

// The stored error is tested before the null body, so a failed construction reports its cause and
// not just a missing implementation.
OrvErrorPtr OrvDSbaCapability::usable(const char *function) const {
  if (getError() != orvNoError) return getError();
  if (body() == nullptr)
    return OrvError::create(1, function, "DSBA Capability implementation is NULL", kOrvDSbaCapabilityFile, __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvDSbaCapability::analyze(const OrvScenePtr &scene, const OrvImageData &image) {
  const char *const function = "OrvDSbaCapability::analyze";
  const OrvErrorPtr result = orvGuard({function, kOrvDSbaCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->analyze(scene, image);
  });
  // Set outside the guard from its result, so an early return for an unusable facade also clears
  // the flag.
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvDSbaCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvDSbaCapability::export";
  return orvGuard({function, kOrvDSbaCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->exportPack(pack);
  });
}

OrvErrorPtr OrvDSbaCapability::getBalance(double &neutral, double &greenMagenta, double &illuminant) {
  if (OrvErrorPtr error = usable("OrvDSbaCapability::getBalance"); error != orvNoError) return error;
  // These are the analysed values before preference and limits; getConstrainedBalance applies
  // both.
  neutral = body()->m_neu;
  greenMagenta = body()->m_gm;
  illuminant = body()->m_ill;
  return orvNoError;
}

OrvErrorPtr OrvDSbaCapability::getConstrainedBalance(double &neutral, double &greenMagenta, double &illuminant) {
  if (OrvErrorPtr error = usable("OrvDSbaCapability::getConstrainedBalance"); error != orvNoError) return error;
  body()->getConstrainedBalance(neutral, greenMagenta, illuminant);
  return orvNoError;
}

OrvErrorPtr OrvDSbaCapability::getShifts(std::int16_t shifts[3]) {
  if (OrvErrorPtr error = usable("OrvDSbaCapability::getShifts"); error != orvNoError) return error;
  return body()->getShifts(shifts);
}

// Works without an implementation too. The last balance values are not reset, only the flag and
// the selected set.
OrvErrorPtr OrvDSbaCapability::invalidateAnalysis() {
  isAnalysisComplete = false;
  if (body() != nullptr) body()->clearSelectedSet();
  return orvNoError;
}

std::ostream &OrvDSbaCapability::print(std::ostream &stream) {
  stream << "#Begin OrvDSbaCapability Version = 4.1\n";
  // The parameters are tested as well as the body because getConstrainedBalance reads them through
  // the pointer.
  if (body() != nullptr && body()->m_pDSbaParams) {
    double neutral = 0, greenMagenta = 0, illuminant = 0;
    // Runs before the dump because it refreshes the m_postPref values that the implementation
    // prints.
    body()->getConstrainedBalance(neutral, greenMagenta, illuminant);
    body()->print(stream);
    stream << "OrvDSbaCapability's constrained output for:\n"
           << "  neutral       = " << neutral << "\n"
           << "  green-magenta = " << greenMagenta << "\n"
           << "  illuminent    = " << illuminant;
  } else {
    stream << "OrvDSbaCapability is not set";
  }
  return stream << "\n\n#End OrvDSbaCapability\n";
}
