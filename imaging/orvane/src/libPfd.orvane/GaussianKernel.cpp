/*
 * Computes normalised Gaussian taps and blurs a plane of shorts with them. The two steps share no
 * state: the caller carries the taps from build to apply and may use them for many planes. apply
 * checks its arguments, mirrors the input into a larger padded plane, then convolves that plane
 * into the output. The image operations need rows that follow one another in memory, so planes
 * with gaps between rows take a detour through packed copies. Failures are thrown inside pfdGuard.
 */
#include "GaussianKernel.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "Ima2DImage.h"
#include "ImaConvolutionSeparableOpT_int.h"
#include "ImaError.h"
#include "ImaPadOpT.h"
#include "IemExtendedPrecision.h"
#include "TscSeparableKernel.h"
#include "iemFormat.h"
#include "pfdGuard.h"

namespace gaussian_kernel {

const char *const kFile = "GaussianKernel";
// More taps than any sigma the filters accept would give (sigma 1000).
constexpr std::int32_t kMaxTaps = 6001;

// Checks each row's address against row 0 plus i times the column count. A plane with one row or
// none counts as contiguous.
bool isContiguous(const IemTPlane<short> &plane) {
  for (std::int32_t i = 1; i < plane.getRows(); ++i)
    if (plane.getRow(i) != plane.getRow(0) + static_cast<std::ptrdiff_t>(i) * plane.getCols()) return false;
  return true;
}

// The plane itself when its rows follow one another, else a packed copy.
IemTPlane<short> contiguous(const IemTPlane<short> &plane) { return isContiguous(plane) ? plane : plane.clone(); }

// A single-band buffer at (0, 0) over samples the caller keeps.
DroskSmartPtr<ImaRectBuffer> bufferOver(short *samples, std::int32_t cols, std::int32_t rows) {
  // The samples are passed as bytes, so the data type entry is what tells the buffer to read them
  // as shorts. The samples must outlive the buffer.
  return DroskSmartPtr<ImaRectBuffer>(new ImaRectBuffer(cols, rows, 1, PixelInterleaved,
                                                        ImaDataType(typeid(short), sizeof(short)),
                                                        reinterpret_cast<std::uint8_t *>(samples), false));
}

// The kernel's description; its status error when it cannot describe.
void describeOrThrow(ImaImageOp &op) {
  ImaOutputInfo info;
  if (!op.getOutputInfo(info, 0)) throw ImaError(info.status.getCode(), info.status.getMessage(), kFile, __LINE__);
}

}  // namespace gaussian_kernel

using gaussian_kernel::kFile;

void GaussianKernel::build(std::vector<double> &taps, double sigma) {
  pfdGuard(kFile, [&] {
    // Written as a negated comparison so that NaN is refused too. The upper bound keeps the width
    // below within 32 bits: sigma 1e6 gives 6000001 taps.
    if (!(sigma >= 0.0) || sigma > 1e6)
      throw IemError(IemErrBadArgument, iemFormat("No Gaussian has the sigma %g.", sigma), kFile, __LINE__);
    // The width is always odd, so there is a middle tap. Sigma 1 gives 2 x 4 - 1 = 7 taps with
    // centre 3; sigma 0.5 gives 2 x trunc(2.5) - 1 = 3.
    const auto width = static_cast<std::int32_t>(2 * std::trunc(3.0 * sigma + 1.0) - 1);
    const std::int32_t centre = width / 2;
    taps.assign(static_cast<std::size_t>(width), 0.0);
    // Handled apart because the exponent below would be 0 / 0 here, which makes the tap NaN.
    if (sigma == 0.0) {
      taps[static_cast<std::size_t>(centre)] = 1.0;
      return;
    }
    // Lives until the end of the lambda, so it spans both the sum and the scaling.
    const IemExtendedPrecision extended;
    long double sum = 0.0L;
    for (std::int32_t i = 0; i < width; ++i) {
      const double d = i - centre;
      // For sigma 0.5 the outer taps are exp(-2) = 0.135 and the sum is 1.271, which scales to
      // about 0.107, 0.787, 0.107.
      taps[static_cast<std::size_t>(i)] = std::exp(-(d * d) / (2.0 * sigma * sigma));
      sum += taps[static_cast<std::size_t>(i)];
    }
    const long double factor = 1.0L / sum;
    for (double &tap : taps) tap = static_cast<double>(tap * factor);
  });
}

void GaussianKernel::apply(IemTPlane<short> &output, const std::vector<double> &taps, const IemTPlane<short> &input,
                           const IemTPlane<short> *scratch) {
  pfdGuard(kFile, [&] {
    if (!input.isValid() || !output.isValid() || input.getRows() != output.getRows() ||
        input.getCols() != output.getCols())
      throw IemError(IemErrDimensionMismatch, "The blurred plane must have the input's size.", kFile, __LINE__);
    // Tighter than the bound in build: sigma 1001 yields 6007 taps there, and they are refused
    // here.
    if (taps.empty() || taps.size() > static_cast<std::size_t>(gaussian_kernel::kMaxTaps))
      throw IemError(IemErrBadArgument, iemFormat("No Gaussian blur has %d taps.", static_cast<int>(taps.size())),
                     kFile, __LINE__);
    const auto w = static_cast<std::int32_t>(taps.size());
    // With 7 taps h is 3, so a plane of 10 columns and 8 rows is padded to 16 by 14.
    const std::int32_t h = w / 2, rows = input.getRows(), cols = input.getCols();
    const std::int32_t paddedRows = rows + 2 * h, paddedCols = cols + 2 * h;
    // Widened before the multiplication, as the product of two 32-bit sizes can overflow.
    const std::int64_t paddedSamples = static_cast<std::int64_t>(paddedRows) * paddedCols;
    std::vector<short> ownStorage;
    short *padded = nullptr;
    // Only the total number of samples has to suffice; the scratch plane's own shape is ignored,
    // since it serves as flat memory. Its contents are overwritten.
    if (scratch != nullptr && scratch->isValid() && gaussian_kernel::isContiguous(*scratch) &&
        static_cast<std::int64_t>(scratch->getRows()) * scratch->getCols() >= paddedSamples)
      padded = scratch->getData();
    else {
      ownStorage.resize(static_cast<std::size_t>(paddedSamples));
      padded = ownStorage.data();
    }
    // Must stay in scope until the padding has run, because the image reads these samples through
    // a buffer that does not keep them.
    const IemTPlane<short> source = gaussian_kernel::contiguous(input);
    const DroskSmartPtr<Ima2DImage> image(new Ima2DImage(gaussian_kernel::bufferOver(source.getData(), cols, rows)));
    ImaPadOpT<short> pad(image, h, ImaPadOp::MIRROR, short(0));
    const DroskSmartPtr<ImaRectBuffer> paddedBuffer = gaussian_kernel::bufferOver(padded, paddedCols, paddedRows);
    gaussian_kernel::describeOrThrow(pad);
    pad.genRect(*paddedBuffer, 0);

    const ConstDroskSmartPtr<TscKernel> kernel(new TscSeparableKernel(w, w, taps.data(), taps.data()));
    ImaConvolutionSeparableOpT_int<short> blur(DroskSmartPtr<Ima2DImage>(new Ima2DImage(paddedBuffer)), kernel, true,
                                               false, false, true, 0, 4095);
    if (blur.hasUnusableTables())
      throw IemError(IemErrBadArgument, "The Gaussian taps have no fixed-point form.", kFile, __LINE__);
    gaussian_kernel::describeOrThrow(blur);
    // A packed output can be written in place; otherwise the buffer's idea of where a row starts
    // would not match the plane.
    if (gaussian_kernel::isContiguous(output)) {
      blur.genRect(*gaussian_kernel::bufferOver(output.getData(), cols, rows), 0);
      return;
    }
    // The clone only provides packed storage of the right size. Its samples are overwritten by the
    // blur and then copied row by row to where the output's rows really lie.
    IemTPlane<short> result = source.clone();
    blur.genRect(*gaussian_kernel::bufferOver(result.getData(), cols, rows), 0);
    for (std::int32_t i = 0; i < rows; ++i) std::copy(result.getRow(i), result.getRow(i) + cols, output.getRow(i));
  });
}
