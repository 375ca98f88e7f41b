/*
 * Passes the calls made on a scene's red-eye capability on to an implementation object that the
 * constructor tries to allocate and that may turn out to be null. Control runs from acquire(),
 * which makes or finds the capability, through analyze() to exportPack(), and invalidateAnalysis()
 * takes it back to the start. Since the implementation can be null, the methods that reach it
 * through body() test the pointer first and then answer with false, null, a status or no action.
 * The analysed flag is shared: it is set here and cleared both here and by the implementation
 * through its owner pointer.
 */
#include "OrvAreaCapability.h"

#include <new>

#include "OrvAreaCapabilityImpl.h"
#include "orvAcquireCapability.h"
#include "orvConstructFacade.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_area_capability {

const char *const kOrvAreaCapabilityFile = "src\\libAREA.orvane\\OrvAreaCapability";

}  // namespace orv_area_capability

using orv_area_capability::kOrvAreaCapabilityFile;

OrvErrorPtr OrvAreaCapability::initialize() { return OrvAreaCapabilityImpl::initialize(); }

void OrvAreaCapability::terminate() {
  try {
    OrvAreaCapabilityImpl::clearDpis();
  } catch (...) {
    // Tearing the paths down goes on whatever the map did.
  }
}

OrvErrorPtr OrvAreaCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                       DroskSmartPtr<OrvAreaCapability> &capability) {
  // The lambda is the recipe for a new capability, handed over for the case that the scene has
  // none under this name. The nothrow form turns a lack of memory into a null pointer instead of
  // an exception.
  return orvAcquireCapability(scene.get(), name, capability,
                              {"OrvAreaCapability::acquire", kOrvAreaCapabilityFile, "OrvAreaCapability"},
                              [&] { return new (std::nothrow) OrvAreaCapability(scene, name); });
}

OrvAreaCapability::OrvAreaCapability(const OrvScenePtr &scene, const std::string &) {
  // The implementation receives this object as its owner, which is how it can clear
  // isAnalysisComplete when its image changes. The name is not used here.
  orvConstructFacade(*this,
                     {"OrvAreaCapability::OrvAreaCapability", kOrvAreaCapabilityFile, "OrvAreaCapabilityImpl"},
                     OrvFacadeCatch::catchAll, [&] { return new (std::nothrow) OrvAreaCapabilityImpl(this, scene); });
}

OrvAreaCapability::~OrvAreaCapability() = default;

// The cast needs impl to be either null or the type the constructor allocates.
OrvAreaCapabilityImpl *OrvAreaCapability::body() const { return static_cast<OrvAreaCapabilityImpl *>(impl); }

OrvErrorPtr OrvAreaCapability::analyze(const OrvScenePtr &scene) {
  const char *const function = "OrvAreaCapability::analyze";
  OrvErrorPtr result = orvNoError;
  if (body() == nullptr || body()->isAnalysisImageSet == 0) return result;
  result = orvGuard({function, kOrvAreaCapabilityFile, __LINE__}, [&] { return body()->analyze(scene); });
  isAnalysisComplete = true;
  return result;
}

OrvErrorPtr OrvAreaCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvAreaCapability::export";
  return orvGuard({function, kOrvAreaCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (body() == nullptr) return getError();
    return body()->exportPack(pack);
  });
}

OrvErrorPtr OrvAreaCapability::invalidateAnalysis() {
  // Cleared here as well as in reset(), so that the flag also falls when there is no
  // implementation.
  isAnalysisComplete = false;
  if (body() != nullptr) body()->reset();
  return orvNoError;
}

std::ostream &OrvAreaCapability::print(std::ostream &stream) {
  stream << "#Begin OrvAreaCapability Version = 04.00\n";
  if (body() != nullptr) body()->print(stream) << "\n";
  return stream << "#End OrvAreaCapability \n";
}

// The accessors below stand for fields of the implementation. A facade
// whose implementation could not even be allocated answers as one with
// nothing set: false, null, or its status.

OrvErrorPtr OrvAreaCapability::missingBody(const char *function) const {
  // A recorded status explains why the implementation is not there, so it goes before the general
  // message.
  if (getError() != orvNoError) return getError();
  return OrvError::create(1, function, "Area Capability implementation is NULL", kOrvAreaCapabilityFile, __LINE__);
}

OrvErrorPtr OrvAreaCapability::applyBalanceShifts(std::int16_t shift1, std::int16_t shift2, std::int16_t shift3) {
  if (body() == nullptr) return missingBody("OrvAreaCapability::applyBalanceShifts");
  return body()->applyBalanceShifts(shift1, shift2, shift3);
}

OrvErrorPtr OrvAreaCapability::setIsAnalysisImageFlag(std::int32_t balanced) {
  if (body() == nullptr) return missingBody("OrvAreaCapability::setIsAnalysisImageFlag");
  // Any nonzero value counts as balanced: 2 becomes true and is stored as 1.
  return body()->setIsAnalysisImageFlag(balanced != 0);
}

bool OrvAreaCapability::isAnalysisImageBalanced() const { return body() != nullptr && body()->isBalanced != 0; }

bool OrvAreaCapability::hasAnalysisImage() const { return body() != nullptr && body()->isAnalysisImageSet != 0; }

const OrvImageData *OrvAreaCapability::getAreaImage() const {
  // Points at the implementation's own record, so a later change of image shows through the same
  // pointer.
  return hasAnalysisImage() ? &body()->analysisImage : nullptr;
}

void OrvAreaCapability::setParameterFilePath(const std::string &path) {
  if (body() != nullptr) body()->parameterFilePath = path;
}

void OrvAreaCapability::setImageName(const std::string &name) {
  if (body() != nullptr) body()->imageName = name;
}

bool OrvAreaCapability::setTriageResults(const OrvTriageResults *results) {
  if (body() == nullptr) return false;
  body()->triageResults = results != nullptr ? *results : OrvTriageResults();
  return true;
}

OrvErrorPtr OrvAreaCapability::getTriageResults(OrvTriageResults *results) const {
  if (body() == nullptr) return missingBody("OrvAreaCapability::getTriageResults");
  return body()->getTriageResults(results);
}

bool OrvAreaCapability::triageAllowsRun() const { return body() != nullptr && body()->triageVerdict(); }

// Withdrawn corrections count here too; hasActiveCorrections() leaves them out.
bool OrvAreaCapability::hasCorrections() const { return body() != nullptr && !body()->corrections.empty(); }

bool OrvAreaCapability::hasActiveCorrections(std::int32_t *count) const {
  if (body() == nullptr) {
    // The count is written on this path too, so a caller may read it whatever the answer.
    if (count != nullptr) *count = 0;
    return false;
  }
  return body()->countActiveCorrections(count);
}

bool OrvAreaCapability::getOperandFlag() const { return body() != nullptr && body()->exportDetectionFlag != 0; }

OrvErrorPtr OrvAreaCapability::setOperandFlag(bool flag) {
  if (body() == nullptr) return missingBody("OrvAreaCapability::setOperandFlag");
  return body()->setExportDetectionFlag(flag);
}
