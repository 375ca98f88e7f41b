/*
 * Prepares a scene for the digital-camera analyses by placing the analysis image in its portfolio
 * and then acquiring the capabilities that the later steps look up by key. The steps run in a
 * fixed order and the first failure ends them; what was declared before it is not undone here. The
 * keys have to match those used by the lookups of the analysis, the export and the debug text.
 */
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
#include "pathAcquire.h"
#include "pathUtils.h"

namespace dc_declare {

const char *const kDcDeclareFile = "orvane/src/libPaths.orvane/dcDeclare";

}  // namespace dc_declare

void DigitalCameraPath::dcDeclare(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, bool useBalance, bool useArea,
                                  bool useBlemish, bool useDate, bool useDust, bool useRedeye, bool useScratch) {
  using dc_declare::kDcDeclareFile;
  const char *const function = "DigitalCameraPath::dcDeclare";
  error = orvGuard({function, kDcDeclareFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!scene) return OrvError::create(105, function, "Parameter scene is null.", kDcDeclareFile, __LINE__);
    // One site serves all the acquisitions, so their errors carry this line; the key tells them
    // apart.
    const PathSite site{function, kDcDeclareFile, __LINE__};
    OrvErrorPtr status;
    opuPutAnalysisImageInPortfolio(status, scene, kOpuAnalysisImageSize, kOpuAnalysisImageName);
    if (status != orvNoError) return orvPropagateError(status, function, kDcDeclareFile, __LINE__);
    if (useArea) {
      // The area method's failure carries its own context only.
      declareArea(status, scene);
      if (status != orvNoError) return status;
    }
    if (useBalance) {
      // Both balance capabilities are acquired together, because the analysis and the export look
      // up both whenever `useBalance` is set. The flags have to agree between those calls.
      if (status = pathAcquire<OrvDSbaCapability>(scene, "dsba", true, site); status != orvNoError) return status;
      // Made, the scene balance binds itself to the order's "fos".
      if (status = pathAcquire<OrvSbaCapability>(scene, "sba", true, site); status != orvNoError) return status;
    }
    if (status = pathAcquire<OrvColorAdjustCapability>(scene, "color", false, site); status != orvNoError)
      return status;
    // Acquired with its analysis on, which the lighting step depends on: the analysis refuses
    // lighting while "sra" is off.
    if (status = pathAcquire<OrvSraCapability>(scene, "sra", true, site); status != orvNoError) return status;
    if (status = pathAcquire<OrvLightingAdjustCapability>(scene, "lighting", false, site); status != orvNoError)
      return status;
    if (status = pathAcquire<OrvSharpenAdjustCapability>(scene, "sharpenAdjust", true, site);
        status != orvNoError)
      return status;
    if (status = pathAcquire<OrvDttCapability>(scene, "dtt", false, site); status != orvNoError) return status;
    declareNoise(status, scene, kNoNoiseReduction);
    if (status != orvNoError) return orvPropagateError(status, function, kDcDeclareFile, __LINE__);
    // The flags are negated because the callee is told which kinds to leave out: `useRedeye` false
    // arrives as true.
    declareDefects(status, scene, !useBlemish, !useDate, !useDust, !useRedeye, !useScratch);
    return orvPropagateError(status, function, kDcDeclareFile, __LINE__);
  });
}
