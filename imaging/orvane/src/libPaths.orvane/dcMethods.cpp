/*
 * Reads the context entries that steer the digital-camera steps into a `DcContext`, and checks
 * that an image has the format those steps expect. Both methods run inside `orvGuard` and report
 * through their error argument: code 105 for a null parameter, code 1 for a context or IX block
 * that cannot be had.
 */
#include "dcMethods.h"

#include "ixFlashState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvVerifyImageFormat.h"

namespace dc_methods {

const char *const kDcMethodsFile = "orvane/src/libPaths.orvane/dcMethods";

}  // namespace dc_methods

void DigitalCameraPath::getDcContext(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, DcContext *ctx) {
  using dc_methods::kDcMethodsFile;
  const char *const function = "DigitalCameraPath::getDcContext";
  error = orvGuard({function, kDcMethodsFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!scene) return OrvError::create(105, function, "Parameter scene is null.", kDcMethodsFile, __LINE__);
    if (ctx == nullptr) return OrvError::create(105, function, "Parameter ctx is null.", kDcMethodsFile, __LINE__);
    OrvSceneContextPtr context;
    if (OrvErrorPtr status = scene->getSceneContext(context); status != orvNoError)
      return orvPropagateError(status, function, kDcMethodsFile, __LINE__);
    if (!context) return OrvError::create(1, function, "Can't get scene context.", kDcMethodsFile, __LINE__);
    // Written straight into `ctx`, so the value stays there even if a later entry fails.
    if (OrvErrorPtr status = readFlashFire(context, ctx->flashFire); status != orvNoError)
      return orvPropagateError(status, function, kDcMethodsFile, __LINE__);
    unsigned char useSba = 0;
    void *buffer = &useSba;
    if (OrvErrorPtr status = context->find("_OrvaneUseSBA_", &buffer, 1, true); status != orvNoError)
      return orvPropagateError(status, function, kDcMethodsFile, __LINE__);
    // Absent and stored as 0 both mean false; another stored value, such as 1, means true.
    ctx->useSba = buffer != nullptr && useSba != 0;
    // Three outcomes: -1 is a failure, 0 means that the scene has no block, and other values mean
    // that `ixInfo` was filled.
    const int found = OrvCoreMisc::getIxInformation(context, ctx->ixInfo);
    if (found == -1)
      return OrvError::create(1, function, "Can't get IX information from scene context", kDcMethodsFile, __LINE__);
    ctx->hasIxInfo = found != 0;
    std::int16_t lighting = 0;
    // Pointed at the new local again, because the previous `find` leaves it null when its entry is
    // absent.
    buffer = &lighting;
    if (OrvErrorPtr status = context->find("lighting", &buffer, sizeof lighting, true); status != orvNoError)
      return orvPropagateError(status, function, kDcMethodsFile, __LINE__);
    ctx->lighting = buffer != nullptr ? lighting : std::int16_t{0};
    return orvNoError;
  });
}

void DigitalCameraPath::dcVerifyImage(OrvErrorPtr &error, const OrvImageData *image, const std::string &pathName,
                                      const std::string &version) {
  using dc_methods::kDcMethodsFile;
  const char *const function = "DigitalCameraPath::dcVerifyImage";
  error = orvGuard({function, kDcMethodsFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (image == nullptr) return OrvError::create(105, function, "Parameter image is null.", kDcMethodsFile, __LINE__);
    // One bit for each accepted metric, at the position of its enumerator, so either of the two
    // passes.
    constexpr std::uint32_t kDcMetrics = 1u << ORV_RIM12 | 1u << ORV_ROM12;
    return orvVerifyImageFormat(*image, {kDcMetrics, ORV_SINGLE_16, 12, true, true},
                                orvPathRefusal(pathName, version, "..\n"), {function, kDcMethodsFile, __LINE__});
  });
}
