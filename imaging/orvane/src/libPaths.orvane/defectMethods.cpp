/*
 * Walks the five defect kinds of a scene in one fixed order and acquires, analyses or exports the
 * capability of each that is not excluded. The three entry points share forEachKind for the order,
 * the exclusions and the stop at the first failure, and differ in the visitor they give it.
 * Analysis and export build theirs with whenSwitchedOn, which finds the capability before it tests
 * the switch, so a kind that is not excluded has to be in the scene even when it is switched off.
 */
#include "defectMethods.h"

#include <type_traits>

#include "OrvBlemishCapability.h"
#include "OrvDateCapability.h"
#include "OrvDustCapability.h"
#include "OrvRedEyeCapability.h"
#include "OrvScratchCapability.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathAcquire.h"
#include "pathFindCapability.h"
#include "pathUtils.h"

namespace defect_methods {

const char *const kDefectMethodsFile = "orvane/src/libPaths.orvane/defectMethods";

// Carries the capability type as Type beside its strings, so that one generic visitor can work
// with the concrete type of each kind.
template <class Capability>
struct Kind {
  using Type = Capability;
  const char *key;
  // "<kind> capability not found." names it when the scene lacks it.
  const char *name;
};

// `visit(kind)` for every kind that is not excluded, in the fixed order, up
// to the first failure; a null scene is refused first.
template <class Visit>
OrvErrorPtr forEachKind(const OrvScenePtr &scene, const char *function, bool excludeBlemish, bool excludeDate,
                        bool excludeDust, bool excludeRedEye, bool excludeScratch, Visit &&visit) {
  // Tested before the exclusions, so a null scene is an error even with all five kinds excluded.
  if (!scene) return OrvError::create(105, function, "Parameter scene is null.", kDefectMethodsFile, __LINE__);
  OrvErrorPtr status = orvNoError;
  if (!excludeBlemish) status = visit(Kind<OrvBlemishCapability>{"blemish", "Blemish"});
  // From here on a kind is visited only while nothing has failed: if date fails, dust, redeye and
  // scratch are passed over and date's error is returned.
  if (status == orvNoError && !excludeDate) status = visit(Kind<OrvDateCapability>{"date", "Date"});
  if (status == orvNoError && !excludeDust) status = visit(Kind<OrvDustCapability>{"dust", "Dust"});
  if (status == orvNoError && !excludeRedEye) status = visit(Kind<OrvRedEyeCapability>{"redeye", "Redeye"});
  if (status == orvNoError && !excludeScratch) status = visit(Kind<OrvScratchCapability>{"scratch", "Scratch"});
  return status;
}

// A visitor that finds each kind's capability (code 8 when the scene lacks
// it) and hands it to `act` when its switch `flag` is on.
template <class Act>
auto whenSwitchedOn(const OrvScenePtr &scene, const char *function, bool OrvCapability::*flag, Act &&act) {
  // scene and act are held by reference, so the visitor must not outlive them; both callers use it
  // up within the statement that makes it.
  return [&scene, function, flag, &act](const auto &kind) -> OrvErrorPtr {
    DroskSmartPtr<typename std::decay_t<decltype(kind)>::Type> capability;
    if (OrvErrorPtr status =
            pathFindCapability(*scene, kind.key, kind.name, {function, kDefectMethodsFile, __LINE__}, capability);
        status != orvNoError)
      return status;
    // A switch that is off counts as success, and the walk goes on to the next kind.
    return capability.get()->*flag ? act(*capability) : orvNoError;
  };
}

}  // namespace defect_methods

void declareDefects(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, bool excludeBlemish, bool excludeDate,
                    bool excludeDust, bool excludeRedEye, bool excludeScratch) {
  using defect_methods::kDefectMethodsFile;
  const char *const function = "declareDefects";
  error = defect_methods::forEachKind(scene, function, excludeBlemish, excludeDate, excludeDust, excludeRedEye,
                                      excludeScratch, [&](const auto &kind) -> OrvErrorPtr {
                                        using Capability = typename std::decay_t<decltype(kind)>::Type;
                                        return pathAcquire<Capability>(scene, kind.key, false,
                                                                       {function, kDefectMethodsFile, __LINE__});
                                      });
}

void analyzeDefects(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const OrvImageData *, bool excludeBlemish,
                    bool excludeDate, bool excludeDust, bool excludeRedEye, bool excludeScratch) {
  using defect_methods::kDefectMethodsFile;
  const char *const function = "analyzeDefects";
  // The defect kinds need no image: a defect is where the user marked it.
  const auto analyze = [&](auto &capability) {
    // The status goes through untested, so orvPropagateError has to hand back no error as no error
    // for the walk to continue.
    return orvPropagateError(capability.analyze(scene), function, kDefectMethodsFile, __LINE__);
  };
  error = defect_methods::forEachKind(
      scene, function, excludeBlemish, excludeDate, excludeDust, excludeRedEye, excludeScratch,
      defect_methods::whenSwitchedOn(scene, function, &OrvCapability::isAnalysisEnabled, analyze));
}

void exportDefects(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, DroskSmartPtr<OrvParameterPack> *pack,
                   bool excludeBlemish, bool excludeDate, bool excludeDust, bool excludeRedEye, bool excludeScratch) {
  using defect_methods::kDefectMethodsFile;
  const char *const function = "exportDefects";
  // Takes the base class, since appending needs nothing of the concrete kind. Kinds appended
  // before a later one fails are not taken out of the pack again here.
  const auto append = [&](OrvSceneCapability &capability) {
    OrvErrorPtr appended;
    opuAppendParamPack(appended, OrvSceneCapabilityPtr(&capability), pack, false);
    return orvPropagateError(appended, function, kDefectMethodsFile, __LINE__);
  };
  error = defect_methods::forEachKind(
      scene, function, excludeBlemish, excludeDate, excludeDust, excludeRedEye, excludeScratch,
      defect_methods::whenSwitchedOn(scene, function, &OrvCapability::isExportEnabled, append));
}
