// Turn the host's planes by a quarter-turn multiple in place; a quarter
// turn leaves height columns and width rows.
#include "PIExports.h"
#include "imaRotateRightAngle.h"
#include "piExportGuard.h"
#include "piQuarterTurn.h"
#include "piReturnCode.h"

namespace pi_rotate_planar {
constexpr const char *kPIRotatePlanarFile = "api/PIRotatePlanar";
}  // namespace pi_rotate_planar

extern "C" std::int32_t PI_EXPORT PIRotatePlanar(std::int32_t angle, std::uint16_t *planes, std::int32_t width,
                                                 std::int32_t height, std::int32_t bands) {
  // No turn: hosts call with whatever they hold, so nothing is looked at.
  if (angle == 0) return kPISuccess;
  return piGuardedExport("RotatePlanar", [&] {
    piRequireQuarterTurn(angle, pi_rotate_planar::kPIRotatePlanarFile);
    imaRotateRightAngle(planes, width, height, bands, angle);
    return std::int32_t{kPISuccess};
  });
}
