#include "OrvColorAdjustCapability.h"
#include "OrvDSbaCapability.h"
#include "OrvDttCapability.h"
#include "OrvLightingAdjustCapability.h"
#include "OrvSbaCapability.h"
#include "OrvSharpenAdjustCapability.h"
#include "OrvSraCapability.h"
#include "areaMethods.h"
#include "dcMethods.h"
#include "defectMethods.h"
#include "noiseMethods.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathUtils.h"

namespace dc_declare {

const char *const kDcDeclareFile = "orvane/src/libPaths.orvane/dcDeclare";

// Acquires the capability under `key` and sets both its switches to `on`.
template <class Capability>
OrvErrorPtr declareOne(const OrvScenePtr &scene, const char *key, bool on, const char *function) {
  DroskSmartPtr<Capability> capability;
  if (OrvErrorPtr status = Capability::acquire(scene, key, capability); status != orvNoError)
    return orvPropagateError(status, function, kDcDeclareFile, __LINE__);
  capability->isAnalysisEnabled = capability->isExportEnabled = on;
  return orvNoError;
}

// The noise table analysed, neither reduction.
constexpr int kNoiseTableOnly = 1;

}  // namespace dc_declare

void DigitalCameraPath::dcDeclare(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, bool useBalance, bool useArea,
                                  bool useBlemish, bool useDate, bool useDust, bool useRedeye, bool useScratch) {
  using dc_declare::declareOne;
  using dc_declare::kDcDeclareFile;
  const char *const function = "DigitalCameraPath::dcDeclare";
  error = orvGuard({function, kDcDeclareFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!scene) return OrvError::create(105, function, "Parameter scene is null.", kDcDeclareFile, __LINE__);
    OrvErrorPtr status;
    opuPutAnalysisImageInPortfolio(status, scene, kOpuAnalysisImageSize, kOpuAnalysisImageName);
    if (status != orvNoError) return orvPropagateError(status, function, kDcDeclareFile, __LINE__);
    if (useArea) {
      // The area method's failure carries its own context only.
      declareArea(status, scene);
      if (status != orvNoError) return status;
    }
    if (useBalance) {
      if (status = declareOne<OrvDSbaCapability>(scene, "dsba", true, function); status != orvNoError) return status;
      // Made, the scene balance binds itself to the order's "fos".
      if (status = declareOne<OrvSbaCapability>(scene, "sba", true, function); status != orvNoError) return status;
    }
    if (status = declareOne<OrvColorAdjustCapability>(scene, "color", false, function); status != orvNoError)
      return status;
    if (status = declareOne<OrvSraCapability>(scene, "sra", true, function); status != orvNoError) return status;
    if (status = declareOne<OrvLightingAdjustCapability>(scene, "lighting", false, function); status != orvNoError)
      return status;
    if (status = declareOne<OrvSharpenAdjustCapability>(scene, "sharpenAdjust", true, function);
        status != orvNoError)
      return status;
    if (status = declareOne<OrvDttCapability>(scene, "dtt", false, function); status != orvNoError) return status;
    declareNoise(status, scene, dc_declare::kNoiseTableOnly);
    if (status != orvNoError) return orvPropagateError(status, function, kDcDeclareFile, __LINE__);
    declareDefects(status, scene, !useBlemish, !useDate, !useDust, !useRedeye, !useScratch);
    return orvPropagateError(status, function, kDcDeclareFile, __LINE__);
  });
}
