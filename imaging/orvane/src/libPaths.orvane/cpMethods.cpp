#include "cpMethods.h"

#include "OrvCalcExposureCapability.h"
#include "OrvColorAdjustCapability.h"
#include "OrvDttCapability.h"
#include "OrvSharpenAdjustCapability.h"
#include "OrvSraCapability.h"
#include "areaMethods.h"
#include "defectMethods.h"
#include "ixFlashState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace cp_methods {

const char *const kCpMethodsFile = "orvane/src/libPaths.orvane/cpMethods";

// Acquires the capability under `key` and, unless `keep`, sets both its
// switches to `on`.
template <class Capability>
OrvErrorPtr declareOne(const OrvScenePtr &scene, const char *key, bool keep, bool on, const char *function) {
  DroskSmartPtr<Capability> capability;
  if (OrvErrorPtr status = Capability::acquire(scene, key, capability); status != orvNoError)
    return orvPropagateError(status, function, kCpMethodsFile, __LINE__);
  if (!keep) capability->isAnalysisEnabled = capability->isExportEnabled = on;
  return orvNoError;
}

template <class Capability>
Capability *findTyped(const OrvScenePtr &scene, const char *key, OrvErrorPtr &status, const char *function) {
  OrvCapabilityPtr found;
  status = scene->findCapability(key, found);
  if (status != orvNoError) {
    status = orvPropagateError(status, function, kCpMethodsFile, __LINE__);
    return nullptr;
  }
  return dynamic_cast<Capability *>(found.get());
}

}  // namespace cp_methods

void declareCpCommon(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene) {
  using cp_methods::declareOne;
  using cp_methods::kCpMethodsFile;
  const char *const function = "declareCpCommon";
  error = orvGuard({function, kCpMethodsFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!scene) return OrvError::create(105, function, "Parameter scene is null.", kCpMethodsFile, __LINE__);
    OrvErrorPtr status = declareOne<OrvDttCapability>(scene, "dtt", true, false, function);
    if (status == orvNoError) status = declareOne<OrvColorAdjustCapability>(scene, "color", false, false, function);
    if (status == orvNoError) status = declareOne<OrvSraCapability>(scene, "sra", false, true, function);
    if (status == orvNoError) status = declareOne<OrvCalcExposureCapability>(scene, "exposure", false, true, function);
    if (status != orvNoError) return status;
    declareArea(status, scene);
    if (status != orvNoError) return orvPropagateError(status, function, kCpMethodsFile, __LINE__);
    status = declareOne<OrvSharpenAdjustCapability>(scene, "sharpenAdjust", false, true, function);
    if (status != orvNoError) return status;
    declareDefects(status, scene, false, false, false, false, false);
    return orvPropagateError(status, function, kCpMethodsFile, __LINE__);
  });
}

void analyzeCpCommon(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const OrvImageData *analysisImage) {
  using cp_methods::findTyped;
  using cp_methods::kCpMethodsFile;
  const char *const function = "analyzeCpCommon";
  error = orvGuard({function, kCpMethodsFile, __LINE__}, [&]() -> OrvErrorPtr {
    CpContext context;
    OrvErrorPtr status;
    getCpContext(status, scene, &context);
    if (status != orvNoError) return orvPropagateError(status, function, kCpMethodsFile, __LINE__);

    CnAreaInfo areaInfo;
    areaInfo.flashState = flashStateOf(context.flashFire, context.hasIxInfo, context.ixInfo);
    const std::int16_t noShifts[3] = {0, 0, 0};
    analyzeArea(status, scene, noShifts, false, false, nullptr, &areaInfo);
    if (status != orvNoError) return orvPropagateError(status, function, kCpMethodsFile, __LINE__);

    auto *exposure = findTyped<OrvCalcExposureCapability>(scene, "exposure", status, function);
    if (status != orvNoError) return status;
    if (exposure == nullptr)
      return OrvError::create(8, function, "Exposure capability not found.", kCpMethodsFile, __LINE__);
    bool exposureRan = false;
    if (exposure->isAnalysisEnabled) {
      if (analysisImage == nullptr)
        return OrvError::create(105, function, "Parameter analysisImage is null.", kCpMethodsFile, __LINE__);
      if (status = exposure->analyze(scene, *analysisImage); status != orvNoError)
        return orvPropagateError(status, function, kCpMethodsFile, __LINE__);
      exposureRan = true;
    }

    auto *sharpen = findTyped<OrvSharpenAdjustCapability>(scene, "sharpenAdjust", status, function);
    if (status != orvNoError) return status;
    if (sharpen == nullptr)
      return OrvError::create(8, function, "Sharpen Adjust  capability not found.", kCpMethodsFile, __LINE__);
    if (exposureRan) sharpen->isAnalysisComplete = false;
    if (sharpen->isAnalysisEnabled) {
      // Without an exposure analysis the scene counts as normally exposed.
      float level = 0.0f;
      if (exposureRan) {
        if (status = exposure->getExposureLevel(level); status != orvNoError)
          return orvPropagateError(status, function, kCpMethodsFile, __LINE__);
      }
      if (status = sharpen->analyze(scene, level, 100, 0.0f, 0.0f, 0.0f, 0.0f); status != orvNoError)
        return orvPropagateError(status, function, kCpMethodsFile, __LINE__);
    }

    analyzeDefects(status, scene, analysisImage, false, false, false, false, false);
    return orvPropagateError(status, function, kCpMethodsFile, __LINE__);
  });
}
