/*
 * Collects a scene's results into a parameter pack: area, noise, one rendering capability and the
 * defect kinds, in that order. The capabilities and the context are read first, since they decide
 * what is appended and supply the flash details. A local pointer holds the pack while it is filled
 * and is handed to the caller at the end.
 */
#include "OrvColorAdjustCapability.h"
#include "OrvDSbaCapability.h"
#include "OrvLightingAdjustCapability.h"
#include "OrvSbaCapability.h"
#include "OrvSraCapability.h"
#include "areaMethods.h"
#include "dcMethods.h"
#include "defectMethods.h"
#include "ixFlashState.h"
#include "noiseMethods.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathUtils.h"

namespace dc_export {

const char *const kDcExportFile = "orvane/src/libPaths.orvane/dcExport";

}  // namespace dc_export

void DigitalCameraPath::dcExport(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene,
                                 DroskSmartPtr<OrvParameterPack> *pack, bool useBalance, bool useArea,
                                 bool useBlemish, bool useDate, bool useDust, bool useRedeye, bool useScratch,
                                 bool useNoise) {
  using dc_export::kDcExportFile;
  const char *const function = "DigitalCameraPath::dcExport";
  error = orvGuard({function, kDcExportFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (pack == nullptr) return OrvError::create(105, function, "Parameter pack is null.", kDcExportFile, __LINE__);
    Capabilities found;
    if (OrvErrorPtr status = findCapabilities(scene, useBalance, function, kDcExportFile, found);
        status != orvNoError)
      return status;
    // `useBalance` is tested first because the lookup leaves both balance pointers empty without
    // it.
    const bool dsbaAnalysed = useBalance && found.dsba->isAnalysisEnabled;
    const bool sbaAnalysed = useBalance && found.sba->isAnalysisEnabled;
    OrvErrorPtr status;
    DcContext ctx;
    getDcContext(status, scene, &ctx);
    if (status != orvNoError) return orvPropagateError(status, function, kDcExportFile, __LINE__);

    // A pack made here reaches the caller through the last assignment alone, so a failure leaves
    // an empty `*pack` empty.
    DroskSmartPtr<OrvParameterPack> filled = *pack;
    if (!filled) {
      opuInitParamPack(status, filled);
      if (status != orvNoError) return orvPropagateError(status, function, kDcExportFile, __LINE__);
    }
    if (useArea) {
      // The IX block is decoded even when the scene has none; `hasIxInfo` goes along to tell the
      // two cases apart.
      exportArea(status, scene, &filled, ctx.flashFire, ctx.hasIxInfo, ixFlashFired(ctx.ixInfo));
      if (status != orvNoError) return orvPropagateError(status, function, kDcExportFile, __LINE__);
    }
    if (useNoise) {
      exportNoise(status, scene, &filled);
      if (status != orvNoError) return orvPropagateError(status, function, kDcExportFile, __LINE__);
    }
    // The rendering tables carry the balance whenever something balanced
    // the scene (or a gamma was set); else the colour buttons alone.
    OrvSceneCapability *rendering = nullptr;
    // One of the two is exported at most. With `useBalance` false, no gamma set and both colour
    // and lighting analysis off, `sra` is passed over even if its export is on, and "color" goes
    // out if its own export is enabled.
    if (found.sra->isExportEnabled && (dsbaAnalysed || sbaAnalysed || found.color->isAnalysisEnabled ||
                                       found.sra->wasGammaSet() || found.lighting->isAnalysisEnabled))
      rendering = found.sra.get();
    else if (found.color->isExportEnabled)
      rendering = found.color.get();
    // Null when neither qualifies, and then nothing is appended. The pointer is borrowed from
    // `found`, which outlives the call.
    if (rendering != nullptr) {
      opuAppendParamPack(status, OrvSceneCapabilityPtr(rendering), &filled, false);
      if (status != orvNoError) return orvPropagateError(status, function, kDcExportFile, __LINE__);
    }
    exportDefects(status, scene, &filled, !useBlemish, !useDate, !useDust, !useRedeye, !useScratch);
    if (status != orvNoError) return orvPropagateError(status, function, kDcExportFile, __LINE__);
    *pack = filled;
    return orvNoError;
  });
}
