// The two colour-negative exports: the same correction under two names that
// hosts call from their scan and their save steps.
#include "PIExports.h"
#include "piColNegCorrection.h"
#include "piExportGuard.h"
#include "piReturnCode.h"

namespace pi_color_correct_col_neg_planar {

// Both exports end here and log under one context, so a log entry does not tell the scan step from
// the save step.
std::int32_t correct(std::uint16_t *planes, std::int32_t width, std::int32_t height, PIColorCorrectParams *params,
                     const std::uint32_t *table) {
  return piGuardedExportUnknownOnly("ColorCorrectPlanar", [&] {
    // The correction hands back no result: reaching the return below means success, and an
    // exception is left to the guard, which makes it the failure code. The planes are rewritten in
    // place and the record receives the kernel constants, so neither is input only.
    piColNegCorrection(planes, width, height, params, table);
    return std::int32_t{kPISuccess};
  });
}

}  // namespace pi_color_correct_col_neg_planar

extern "C" {

std::int32_t PI_EXPORT PIColorCorrectColNegPlanarScan(std::uint16_t *planes, std::int32_t width, std::int32_t height,
                                                      PIColorCorrectParams *params, const std::uint32_t *table) {
  return pi_color_correct_col_neg_planar::correct(planes, width, height, params, table);
}

std::int32_t PI_EXPORT PIColorCorrectColNegPlanarSave(std::uint16_t *planes, std::int32_t width, std::int32_t height,
                                                      PIColorCorrectParams *params, const std::uint32_t *table) {
  return pi_color_correct_col_neg_planar::correct(planes, width, height, params, table);
}

}
