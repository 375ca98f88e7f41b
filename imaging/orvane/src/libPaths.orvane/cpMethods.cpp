/*
 * Declares and analyses the capabilities that the slide paths have in common. The declaration must
 * come first, because the analysis looks up "exposure" and "sharpenAdjust" in the scene and fails
 * when they cannot be found. In the analysis, flash facts feed the area step and the exposure
 * level feeds the sharpening, which fixes their order. Both functions run their body inside
 * orvGuard, stop at the first error and leave earlier steps' effects in place.
 */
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
#include "pathAcquire.h"
#include "pathFindCapability.h"

namespace cp_methods {

// Used with __LINE__, so the positions in the errors follow the code when it moves.
const char *const kCpMethodsFile = "orvane/src/libPaths.orvane/cpMethods";

}  // namespace cp_methods

void declareCpCommon(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene) {
  using cp_methods::kCpMethodsFile;
  const char *const function = "declareCpCommon";
  error = orvGuard({function, kCpMethodsFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!scene) return OrvError::create(105, function, "Parameter scene is null.", kCpMethodsFile, __LINE__);
    // One site serves the pathAcquire calls below, so their errors share this position; the key in
    // question is not part of it.
    const PathSite site{function, kCpMethodsFile, __LINE__};
    // The debug text tool keeps the switches it has.
    OrvDttCapabilityPtr dtt;
    OrvErrorPtr status = OrvDttCapability::acquire(scene, "dtt", dtt);
    if (status != orvNoError) return orvPropagateError(status, function, kCpMethodsFile, __LINE__);
    if (status = pathAcquire<OrvColorAdjustCapability>(scene, "color", false, site); status != orvNoError)
      return status;
    if (status = pathAcquire<OrvSraCapability>(scene, "sra", true, site); status != orvNoError) return status;
    if (status = pathAcquire<OrvCalcExposureCapability>(scene, "exposure", true, site); status != orvNoError)
      return status;
    // Reports through its first argument, so its status needs the context added here, while
    // pathAcquire was given the site itself.
    declareArea(status, scene);
    if (status != orvNoError) return orvPropagateError(status, function, kCpMethodsFile, __LINE__);
    if (status = pathAcquire<OrvSharpenAdjustCapability>(scene, "sharpenAdjust", true, site); status != orvNoError)
      return status;
    // The five false arguments match the five in analyzeDefects below and in the defect export of
    // the slide paths.
    declareDefects(status, scene, false, false, false, false, false);
    return orvPropagateError(status, function, kCpMethodsFile, __LINE__);
  });
}

// The image may be null as long as the exposure analysis is switched off; it is then passed on to
// the defect analyses as null.
void analyzeCpCommon(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const OrvImageData *analysisImage) {
  using cp_methods::kCpMethodsFile;
  const char *const function = "analyzeCpCommon";
  error = orvGuard({function, kCpMethodsFile, __LINE__}, [&]() -> OrvErrorPtr {
    // A fresh record starts with the flash unknown (-1) and no IX information, and getCpContext
    // fills in what the scene knows.
    CpContext context;
    OrvErrorPtr status;
    getCpContext(status, scene, &context);
    if (status != orvNoError) return orvPropagateError(status, function, kCpMethodsFile, __LINE__);

    CnAreaInfo areaInfo;
    areaInfo.flashState = flashStateOf(context.flashFire, context.hasIxInfo, context.ixInfo);
    // Slide scenes hand the area analysis zero shifts; the colour step's shifts do not reach it.
    const std::int16_t noShifts[3] = {0, 0, 0};
    analyzeArea(status, scene, noShifts, false, false, nullptr, &areaInfo);
    if (status != orvNoError) return orvPropagateError(status, function, kCpMethodsFile, __LINE__);

    OrvCalcExposureCapabilityPtr exposure;
    if (status = pathFindCapability(*scene, "exposure", "Exposure", {function, kCpMethodsFile, __LINE__}, exposure);
        status != orvNoError)
      return status;
    // Remembers whether a level was computed in this very call, as the switch alone does not say
    // that the analysis succeeded.
    bool exposureRan = false;
    if (exposure->isAnalysisEnabled) {
      // Tested only here, where the image is dereferenced.
      if (analysisImage == nullptr)
        return OrvError::create(105, function, "Parameter analysisImage is null.", kCpMethodsFile, __LINE__);
      if (status = exposure->analyze(scene, *analysisImage); status != orvNoError)
        return orvPropagateError(status, function, kCpMethodsFile, __LINE__);
      exposureRan = true;
    }

    // The slide group's own spelling: two blanks before "capability".
    DroskSmartPtr<OrvSharpenAdjustCapability> sharpen;
    if (status = pathFindCapability(*scene, "sharpenAdjust", "Sharpen Adjust ", {function, kCpMethodsFile, __LINE__},
                                    sharpen);
        status != orvNoError)
      return status;
    // The sharpening depends on the exposure level, so a new exposure analysis makes its earlier
    // result stale. The flag is cleared even when the sharpening is switched off.
    if (exposureRan) sharpen->isAnalysisComplete = false;
    if (sharpen->isAnalysisEnabled) {
      // Without an exposure analysis the scene counts as normally exposed.
      float level = 0.0f;
      if (exposureRan) {
        // Asked only after a run in this call, so a level from an earlier analysis is not picked
        // up; otherwise 0.0 goes to the sharpening.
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
