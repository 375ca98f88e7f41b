#include "GaussianKernel.h"

#include <cmath>

#include "IemExtendedPrecision.h"
#include "iemFormat.h"
#include "pfdGuard.h"

namespace gaussian_kernel {

const char *const kGaussianKernelFile = "GaussianKernel";

}  // namespace gaussian_kernel

using gaussian_kernel::kGaussianKernelFile;

void GaussianKernel::build(std::vector<double> &taps, double sigma) {
  pfdGuard(kGaussianKernelFile, [&] {
    if (!(sigma >= 0.0) || sigma > 1e6)
      throw IemError(IemErrBadArgument, iemFormat("No Gaussian has the sigma %g.", sigma), kGaussianKernelFile,
                     __LINE__);
    const auto width = static_cast<std::int32_t>(2 * std::trunc(3.0 * sigma + 1.0) - 1);
    const std::int32_t centre = width / 2;
    taps.assign(static_cast<std::size_t>(width), 0.0);
    if (sigma == 0.0) {
      taps[static_cast<std::size_t>(centre)] = 1.0;
      return;
    }
    const IemExtendedPrecision extended;
    long double sum = 0.0L;
    for (std::int32_t i = 0; i < width; ++i) {
      const double d = i - centre;
      taps[static_cast<std::size_t>(i)] = std::exp(-(d * d) / (2.0 * sigma * sigma));
      sum += taps[static_cast<std::size_t>(i)];
    }
    const long double factor = 1.0L / sum;
    for (double &tap : taps) tap = static_cast<double>(tap * factor);
  });
}

void GaussianKernel::apply(IemTPlane<short> &output, const std::vector<double> &taps, const IemTPlane<short> &input) {
  pfdGuard(kGaussianKernelFile, [&] {
    if (!input.isValid() || !output.isValid() || input.getRows() != output.getRows() ||
        input.getCols() != output.getCols())
      throw IemError(IemErrDimensionMismatch, "The blurred plane must have the input's size.", kGaussianKernelFile,
                     __LINE__);
    if (taps.size() == 1 && taps[0] == 1.0) {
      // One tap of 1: the convolution's output limited to 0 ... 4095.
      for (std::int32_t i = 0; i < input.getRows(); ++i) {
        const short *in = input.getRow(i);
        short *out = output.getRow(i);
        for (std::int32_t j = 0; j < input.getCols(); ++j) out[j] = in[j] < 0 ? 0 : (in[j] > 4095 ? 4095 : in[j]);
      }
      return;
    }
    throw IemError(IemErrUnspecified,
                   "The Gaussian blur needs the mirror pad kernel ImaPadOpT<short> and the integer separable "
                   "convolution ImaConvolutionSeparableOpT_int<short>, which this library does not have yet.",
                   kGaussianKernelFile, __LINE__);
  });
}
