#include "checkDyefadeParams.h"

namespace check_dyefade_params {

const char *const kCheckDyefadeParamsFile = "ImaDyefadeOperationBase";

const char *firstRuleBroken(const ImaDyefadeParams &p) {
  const std::int32_t size = p.satLpfSize;
  if ((size != 0 && size < 3) || (size >= 3 && size % 2 == 0)) return "satLpfSize must be 0 or an odd positive integer >= 3.";
  // A sigma that is not a number fails as one at or below 0 would: no
  // Gaussian can be made from it.
  if (size >= 3 && !(p.satLpfSigma > 0)) return "satLpfSigma must be > 0.";
  if (p.satMatrixCoeff > 0.4f) return "satMatrixCoeff must be <= 0.4.";
  if (p.maxValue <= 0) return "maxValue must be > 0.";
  return nullptr;
}

}  // namespace check_dyefade_params

ImaError checkDyefadeParams(const ImaDyefadeParams &params) {
  using check_dyefade_params::kCheckDyefadeParamsFile;
  if (const char *broken = check_dyefade_params::firstRuleBroken(params))
    return ImaError(719, broken, kCheckDyefadeParamsFile, __LINE__);
  return ImaError(1, "No error.", kCheckDyefadeParamsFile, __LINE__);
}
