/*
 * Blurs a plane with a Gaussian: `applyGaussianKernel` gets the tap count for the sigma from
 * `pfdKernelWidth`, `makeKernel` fills in the weights, and GaussianKernel runs them over the
 * plane.
 */
#include <cmath>

#include "GaussianKernel.h"
#include "Pfd.h"
#include "iemFormat.h"
#include "pfdGuard.h"
#include "pfdKernelWidth.h"

namespace pfd_apply_gaussian_kernel {

const char *const kFile = "PfdApplyGaussianKernel";

}  // namespace pfd_apply_gaussian_kernel

using pfd_apply_gaussian_kernel::kFile;

void Pfd::makeKernel(double sigma, std::int32_t width, std::vector<double> &taps) {
  pfdGuard(kFile, [&] {
    if (width < 1)
      throw IemError(IemErrBadArgument, iemFormat("A kernel of %d taps has no centre.", width), kFile, __LINE__);
    taps.assign(static_cast<std::size_t>(width), 0.0);
    const std::int32_t centre = width / 2;
    // A sigma of 0 would divide by 2 sigma^2 = 0: its one tap is 1, so the
    // blur leaves the plane as it is.
    if (!(sigma > 0.0)) {
      // The negated test above also brings a sigma that is not a number here; taps beside the
      // centre stay 0.
      taps[static_cast<std::size_t>(centre)] = 1.0;
      return;
    }
    double sum = 0.0;
    for (std::int32_t i = 0; i < width; ++i) {
      const double d = i - centre;
      taps[static_cast<std::size_t>(i)] = std::exp(-(d * d) / (2.0 * sigma * sigma));
      sum += taps[static_cast<std::size_t>(i)];
    }
    // Makes the taps add up to 1, so flat areas keep their level: sigma 1 with 3 taps gives 0.607,
    // 1, 0.607, then 0.274, 0.452, 0.274.
    for (double &tap : taps) tap /= sum;
    if (debug != nullptr) debug->writeTArray(width, taps.data(), 12, width, "kernel.txt");
  });
}

void Pfd::applyGaussianKernel(const Plane &plane, double sigma, Plane &scratch, Plane &output) {
  pfdGuard(kFile, [&] {
    std::vector<double> taps;
    makeKernel(sigma, pfdKernelWidth(sigma), taps);
    GaussianKernel::apply(output, taps, plane, &scratch);
  });
}
