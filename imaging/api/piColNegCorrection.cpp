#include "piColNegCorrection.h"

#include "ImaError.h"
#include "colNegKernel.h"

namespace pi_col_neg_correction {

constexpr const char *kPiColNegCorrectionFile = "api/piColNegCorrection";
// The planes' byte count must stay within the 32-bit sizes of the DLL's
// buffers: a larger count would wrap there and point the kernel at the
// wrong samples.
constexpr std::int64_t kMaxPlaneBytes = 0x7FFFFFFF;

}  // namespace pi_col_neg_correction

void piColNegCorrection(std::uint16_t *planes, std::int32_t width, std::int32_t height, PIColorCorrectParams *params,
                        const std::uint32_t *table) {
  if (params == nullptr)
    throw ImaError(13, "No colour-correction record given", pi_col_neg_correction::kPiColNegCorrectionFile, __LINE__);
  if (width > 0 && height > 0 && (planes == nullptr || table == nullptr))
    throw ImaError(13, "No planes or no look-up table given for the colour correction",
                   pi_col_neg_correction::kPiColNegCorrectionFile, __LINE__);
  if (width > 0 && height > 0 &&
      static_cast<std::int64_t>(width) * height * 3 * 2 > pi_col_neg_correction::kMaxPlaneBytes)
    throw ImaError(13, "The planes given for the colour correction are too large",
                   pi_col_neg_correction::kPiColNegCorrectionFile, __LINE__);
  colNegKernel(planes, width, height, *params, table);
}
