#include "defectMethods.h"

#include <type_traits>

#include "OrvBlemishCapability.h"
#include "OrvDateCapability.h"
#include "OrvDustCapability.h"
#include "OrvRedEyeCapability.h"
#include "OrvScratchCapability.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathUtils.h"

namespace defect_methods {

const char *const kDefectMethodsFile = "orvane/src/libPaths.orvane/defectMethods";

template <class Capability>
struct Kind {
  using Type = Capability;
  const char *key;
  const char *notFound;
};

// `visit(kind)` for every kind that is not excluded, in the fixed order,
// up to the first failure.
template <class Visit>
OrvErrorPtr forEachKind(bool excludeBlemish, bool excludeDate, bool excludeDust, bool excludeRedEye,
                        bool excludeScratch, Visit &&visit) {
  OrvErrorPtr status = orvNoError;
  if (!excludeBlemish) status = visit(Kind<OrvBlemishCapability>{"blemish", "Blemish capability not found."});
  if (status == orvNoError && !excludeDate)
    status = visit(Kind<OrvDateCapability>{"date", "Date capability not found."});
  if (status == orvNoError && !excludeDust)
    status = visit(Kind<OrvDustCapability>{"dust", "Dust capability not found."});
  if (status == orvNoError && !excludeRedEye)
    status = visit(Kind<OrvRedEyeCapability>{"redeye", "Redeye capability not found."});
  if (status == orvNoError && !excludeScratch)
    status = visit(Kind<OrvScratchCapability>{"scratch", "Scratch capability not found."});
  return status;
}

// The kind's capability of the scene; a key that is absent or holds
// another class is code 8 with the kind's text.
template <class Capability>
OrvErrorPtr findKind(const OrvScenePtr &scene, const Kind<Capability> &kind, const char *function,
                     DroskSmartPtr<Capability> &capability) {
  OrvCapabilityPtr found;
  if (OrvErrorPtr status = scene->findCapability(kind.key, found); status != orvNoError)
    return orvPropagateError(status, function, kDefectMethodsFile, __LINE__);
  auto *typed = dynamic_cast<Capability *>(found.get());
  if (typed == nullptr) return OrvError::create(8, function, kind.notFound, kDefectMethodsFile, __LINE__);
  capability = DroskSmartPtr<Capability>(typed);
  return orvNoError;
}

OrvErrorPtr noScene(const char *function) {
  return OrvError::create(105, function, "Parameter scene is null.", kDefectMethodsFile, __LINE__);
}

}  // namespace defect_methods

void declareDefects(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, bool excludeBlemish, bool excludeDate,
                    bool excludeDust, bool excludeRedEye, bool excludeScratch) {
  using defect_methods::kDefectMethodsFile;
  const char *const function = "declareDefects";
  if (!scene) {
    error = defect_methods::noScene(function);
    return;
  }
  error = defect_methods::forEachKind(
      excludeBlemish, excludeDate, excludeDust, excludeRedEye, excludeScratch, [&](const auto &kind) -> OrvErrorPtr {
        using Capability = typename std::decay_t<decltype(kind)>::Type;
        DroskSmartPtr<Capability> capability;
        if (OrvErrorPtr status = Capability::acquire(scene, kind.key, capability); status != orvNoError)
          return orvPropagateError(status, function, kDefectMethodsFile, __LINE__);
        capability->isAnalysisEnabled = false;
        capability->isExportEnabled = false;
        return orvNoError;
      });
}

void analyzeDefects(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const OrvImageData *,
                    bool excludeBlemish, bool excludeDate, bool excludeDust, bool excludeRedEye,
                    bool excludeScratch) {
  using defect_methods::kDefectMethodsFile;
  const char *const function = "analyzeDefects";
  if (!scene) {
    error = defect_methods::noScene(function);
    return;
  }
  // The defect kinds need no image: a defect is where the user marked it.
  error = defect_methods::forEachKind(
      excludeBlemish, excludeDate, excludeDust, excludeRedEye, excludeScratch, [&](const auto &kind) -> OrvErrorPtr {
        using Capability = typename std::decay_t<decltype(kind)>::Type;
        DroskSmartPtr<Capability> capability;
        if (OrvErrorPtr status = defect_methods::findKind(scene, kind, function, capability); status != orvNoError)
          return status;
        if (!capability->isAnalysisEnabled) return orvNoError;
        return orvPropagateError(capability->analyze(scene), function, kDefectMethodsFile, __LINE__);
      });
}

void exportDefects(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, DroskSmartPtr<OrvParameterPack> *pack,
                   bool excludeBlemish, bool excludeDate, bool excludeDust, bool excludeRedEye, bool excludeScratch) {
  using defect_methods::kDefectMethodsFile;
  const char *const function = "exportDefects";
  if (!scene) {
    error = defect_methods::noScene(function);
    return;
  }
  error = defect_methods::forEachKind(
      excludeBlemish, excludeDate, excludeDust, excludeRedEye, excludeScratch, [&](const auto &kind) -> OrvErrorPtr {
        using Capability = typename std::decay_t<decltype(kind)>::Type;
        DroskSmartPtr<Capability> capability;
        if (OrvErrorPtr status = defect_methods::findKind(scene, kind, function, capability); status != orvNoError)
          return status;
        if (!capability->isExportEnabled) return orvNoError;
        OrvErrorPtr appended;
        opuAppendParamPack(appended, DroskSmartPtr<OrvSceneCapability>(capability.get()), pack, false);
        return orvPropagateError(appended, function, kDefectMethodsFile, __LINE__);
      });
}
