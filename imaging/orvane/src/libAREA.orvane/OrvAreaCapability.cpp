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
  return orvAcquireCapability(scene.get(), name, capability,
                              {"OrvAreaCapability::acquire", kOrvAreaCapabilityFile, "OrvAreaCapability"},
                              [&] { return new (std::nothrow) OrvAreaCapability(scene, name); });
}

OrvAreaCapability::OrvAreaCapability(const OrvScenePtr &scene, const std::string &) {
  orvConstructFacade(*this,
                     {"OrvAreaCapability::OrvAreaCapability", kOrvAreaCapabilityFile, "OrvAreaCapabilityImpl"},
                     OrvFacadeCatch::catchAll, [&] { return new (std::nothrow) OrvAreaCapabilityImpl(this, scene); });
}

OrvAreaCapability::~OrvAreaCapability() = default;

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
  isAnalysisComplete = false;
  if (body() != nullptr) body()->reset();
  return orvNoError;
}

std::ostream &OrvAreaCapability::print(std::ostream &stream) {
  stream << "#Begin OrvAreaCapability Version = 04.00\n";
  if (body() != nullptr) body()->print(stream) << "\n";
  return stream << "#End OrvAreaCapability \n";
}

OrvErrorPtr OrvAreaCapability::applyBalanceShifts(std::int16_t shift1, std::int16_t shift2, std::int16_t shift3) {
  return body()->applyBalanceShifts(shift1, shift2, shift3);
}

OrvErrorPtr OrvAreaCapability::setIsAnalysisImageFlag(std::int32_t balanced) {
  return body()->setIsAnalysisImageFlag(balanced != 0);
}

bool OrvAreaCapability::isAnalysisImageBalanced() const { return body()->isBalanced != 0; }

bool OrvAreaCapability::hasAnalysisImage() const { return body()->isAnalysisImageSet != 0; }

const OrvImageData *OrvAreaCapability::getAreaImage() const {
  return body()->isAnalysisImageSet != 0 ? &body()->analysisImage : nullptr;
}

void OrvAreaCapability::setParameterFilePath(const std::string &path) { body()->parameterFilePath = path; }

void OrvAreaCapability::setImageName(const std::string &name) { body()->imageName = name; }

bool OrvAreaCapability::setTriageResults(const OrvTriageResults *results) {
  body()->triageResults = results != nullptr ? *results : OrvTriageResults();
  return true;
}

OrvErrorPtr OrvAreaCapability::getTriageResults(OrvTriageResults *results) const {
  return body()->getTriageResults(results);
}

bool OrvAreaCapability::triageAllowsRun() const { return body()->triageVerdict(); }

bool OrvAreaCapability::hasCorrections() const { return !body()->corrections.empty(); }

bool OrvAreaCapability::hasActiveCorrections(std::int32_t *count) const {
  return body()->countActiveCorrections(count);
}

bool OrvAreaCapability::getOperandFlag() const { return body()->exportDetectionFlag != 0; }

OrvErrorPtr OrvAreaCapability::setOperandFlag(bool flag) { return body()->setExportDetectionFlag(flag); }
