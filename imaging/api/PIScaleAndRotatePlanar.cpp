// Resample the host's planes to the result size, then turn them by a
// quarter-turn multiple, in place: the result is rendered whole into one
// buffer of its size and only then copied over the start of the host's
// block, which must hold the larger of input and result.
#include "PIExports.h"
#include "imaScaleAndRotate.h"
#include "piExportGuard.h"
#include "piQuarterTurn.h"
#include "piReturnCode.h"

namespace pi_scale_and_rotate_planar {
constexpr const char *kPIScaleAndRotatePlanarFile = "api/PIScaleAndRotatePlanar";
}  // namespace pi_scale_and_rotate_planar

extern "C" std::int32_t PI_EXPORT PIScaleAndRotatePlanar(std::uint16_t *planes, std::int32_t rollType,
                                                         std::int32_t width, std::int32_t height,
                                                         std::int32_t resultWidth, std::int32_t resultHeight,
                                                         std::int32_t bands, std::int32_t angle,
                                                         std::int32_t interpolation) {
  return piGuardedExport("ScaleAndRotatePlanar", [&] {
    piRequireQuarterTurn(angle, pi_scale_and_rotate_planar::kPIScaleAndRotatePlanarFile);
    imaScaleAndRotate(planes, width, height, bands, planes, resultWidth, resultHeight, angle, interpolation, rollType);
    return std::int32_t{kPISuccess};
  });
}
