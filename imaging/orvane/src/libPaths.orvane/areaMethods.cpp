/*
 * Takes a scene's red-eye capability through declaration, analysis and export. The analysis and
 * the export both find it through findArea, name its image through imageNameOf and write its
 * triage results, so the export starts from the record that the analysis left in the capability.
 * Each function assigns its error parameter on success as well as on failure, through an inner
 * function wherever there are several ways out.
 */
#include "areaMethods.h"

#include <string>

#include "OrvAreaCapability.h"
#include "OrvAreaCapabilityImpl.h"
#include "OrvFugcCapability.h"
#include "getSceneAndOrderNames.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathAcquire.h"
#include "pathFindCapability.h"
#include "pathUtils.h"
#include "resolveTriStateSwitch.h"

namespace area_methods {

const char *const kAreaMethodsFile = "orvane/src/libPaths.orvane/areaMethods";

// `area` is usable only when this returns orvNoError. A facade without a body is dropped again
// before the error goes out, because analyzeArea reads area->body()->analysisImage without a check
// of its own.
OrvErrorPtr findArea(const OrvScenePtr &scene, const char *function, OrvAreaCapabilityPtr &area) {
  if (!scene) return OrvError::create(105, function, "Parameter scene is null.", kAreaMethodsFile, __LINE__);
  if (OrvErrorPtr status = pathFindCapability(*scene, "area", "Area", {function, kAreaMethodsFile, __LINE__}, area);
      status != orvNoError)
    return status;
  // A facade without its implementation has nothing to analyse or export.
  if (area->body() == nullptr) {
    area = OrvAreaCapabilityPtr();
    return OrvError::create(8, function, "Area capability not found.", kAreaMethodsFile, __LINE__);
  }
  return orvNoError;
}

// "<order>-<scene>" when the scene has both names, else empty.
std::string imageNameOf(const OrvScenePtr &scene) {
  std::string sceneName, orderName;
  getSceneAndOrderNames(scene, sceneName, orderName);
  return sceneName.empty() || orderName.empty() ? std::string() : orderName + "-" + sceneName;
}

}  // namespace area_methods

// Only these six fields are set; whatever else the record holds stays as its construction leaves
// it. The boolean sbaFlag becomes the number 1 or 0.
OrvTriageResults areaTriageResultsOf(const CnAreaInfo &info) {
  OrvTriageResults results;
  results.m_flashFire = info.flashState;
  results.m_bIsPrintable = info.sbaFlag ? 1 : 0;
  results.m_probFlesh = info.fleshValue;
  results.m_exposureLevel = info.exposureLevel;
  results.m_fleshAdjust = info.fleshShift;
  results.m_greenEdgeFrequency = info.sbaExposureValue;
  return results;
}

void declareArea(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene) {
  using area_methods::kAreaMethodsFile;
  const char *const function = "declareArea";
  error = pathAcquire<OrvAreaCapability>(scene, "area", false, {function, kAreaMethodsFile, __LINE__});
}

void analyzeArea(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const std::int16_t shifts[3], bool useFugc,
                 bool applyFugcAnalysis, OrvCapability *fugcCapability, const CnAreaInfo *areaInfo) {
  using area_methods::kAreaMethodsFile;
  const char *const function = "analyzeArea";
  error = [&]() -> OrvErrorPtr {
    OrvAreaCapabilityPtr area;
    if (OrvErrorPtr status = area_methods::findArea(scene, function, area); status != orvNoError) return status;
    // The call is made without a record too, so that results set earlier do not stay in force. It
    // comes before the check for an early way out, because exportArea reads the results back even
    // when no analysis ran.
    if (areaInfo != nullptr) {
      const OrvTriageResults results = areaTriageResultsOf(*areaInfo);
      area->setTriageResults(&results);
    } else {
      area->setTriageResults(nullptr);
    }
    if (area->isAnalysisComplete || !area->isAnalysisEnabled || !area->hasAnalysisImage()) return orvNoError;
    area->setImageName(area_methods::imageNameOf(scene));
    // An image that is balanced already must not be shifted a second time. The tone table sits in
    // the same branch, so it is skipped together with the shifts.
    if (!area->isAnalysisImageBalanced()) {
      const std::int16_t noShifts[3] = {0, 0, 0};
      const std::int16_t *const balance = shifts != nullptr ? shifts : noShifts;
      if (OrvErrorPtr status = area->applyBalanceShifts(balance[0], balance[1], balance[2]); status != orvNoError)
        return orvPropagateError(status, function, kAreaMethodsFile, __LINE__);
      // The tone table works on shifted samples, so it has to follow applyBalanceShifts. With
      // either switch off, the capability passed in is not looked at and may be null.
      if (useFugc && applyFugcAnalysis) {
        if (area->getAreaImage() == nullptr)
          return OrvError::create(1, function, "AREA analysis image is NULL!", kAreaMethodsFile, __LINE__);
        // The cast gives null both for a null pointer and for a capability of another type, so one
        // check and one message cover the two.
        auto *fugc = dynamic_cast<OrvFugcCapability *>(fugcCapability);
        if (fugc == nullptr)
          return OrvError::create(1, function, "FUGC capability is NULL (wrong type?)", kAreaMethodsFile, __LINE__);
        if (fugc->isAnalysisEnabled) {
          // The image is the capability's own, to be balanced in place.
          if (OrvErrorPtr status = fugc->applyLut(area->body()->analysisImage); status != orvNoError)
            return orvPropagateError(status, function, kAreaMethodsFile, __LINE__);
        }
      }
    }
    return orvPropagateError(area->analyze(scene), function, kAreaMethodsFile, __LINE__);
  }();
}

void exportArea(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, DroskSmartPtr<OrvParameterPack> *pack,
                std::int16_t flashFire, bool hasIxInfo, bool ixFlashFired) {
  using area_methods::kAreaMethodsFile;
  const char *const function = "exportArea";
  error = [&]() -> OrvErrorPtr {
    OrvAreaCapabilityPtr area;
    if (OrvErrorPtr status = area_methods::findArea(scene, function, area); status != orvNoError) return status;
    if (!area->isExportEnabled) return orvNoError;
    area->setImageName(area_methods::imageNameOf(scene));
    OrvTriageResults info;
    if (OrvErrorPtr status = area->getTriageResults(&info); status != orvNoError)
      return orvPropagateError(status, function, kAreaMethodsFile, __LINE__);
    // Only the flash state is replaced. The other fields go back just as they were read, which is
    // why the record is fetched first instead of being built anew.
    info.m_flashFire = resolveTriStateSwitch(flashFire, hasIxInfo, ixFlashFired);
    area->setTriageResults(&info);

    // Found red eyes are exported as they are, detection switched off;
    // without any, the rendering detects them when the triage lets it.
    bool detect = false;
    // An analysis that left no active corrections ends with nothing appended; it does not fall
    // back to detection. That is kept for a scene neither analysed nor corrected: with the triage
    // allowing it, `detect` becomes true and the operand goes out with the flag set.
    if (area->isAnalysisComplete || area->hasCorrections()) {
      if (!area->hasActiveCorrections()) return orvNoError;
    } else {
      if (!area->triageAllowsRun()) return orvNoError;
      detect = true;
    }
    const bool remembered = area->getOperandFlag();
    if (OrvErrorPtr status = area->setOperandFlag(detect); status != orvNoError)
      return orvPropagateError(status, function, kAreaMethodsFile, __LINE__);
    // The outcome of the append is held until the flag is back at its remembered value, so a
    // failed append also leaves the flag as it was found.
    OrvErrorPtr appended;
    opuAppendParamPack(appended, OrvSceneCapabilityPtr(area.get()), pack, false);
    area->setOperandFlag(remembered);
    return orvPropagateError(appended, function, kAreaMethodsFile, __LINE__);
  }();
}
