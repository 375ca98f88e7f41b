/*
 * Turns a kernel into a list of taps so that zero coefficients cost nothing per pixel. The
 * constructor records each tap's coefficient and its position relative to the output pixel;
 * updateOffsets later turns positions into sample offsets for the strides of a given buffer. The
 * two vectors run in parallel, so entry t of one belongs to entry t of the other.
 */
#include "ImaConvolutionSparseOp.h"

#include "ImaError.h"

namespace ima_convolution_sparse_op {

const char *const kImaConvolutionSparseOpFile = "ImaConvolutionSparseOp";

}  // namespace ima_convolution_sparse_op

using ima_convolution_sparse_op::kImaConvolutionSparseOpFile;

ImaConvolutionSparseOp::ImaConvolutionSparseOp(const DroskSmartPtr<Ima2DImage> &source_,
                                               const ConstDroskSmartPtr<TscKernel> &kernel_, bool enlarge_,
                                               bool copyEdges_, bool convolve_, bool clip_)
    : source(source_),
      kernel(kernel_),
      enlarge(enlarge_),
      copyEdges(copyEdges_),
      convolve(convolve_),
      clip(clip_),
      kernelWidth(kernel_.isNull() ? 0 : kernel_->getWidth()),
      kernelHeight(kernel_.isNull() ? 0 : kernel_->getHeight()) {
  const std::int32_t kw = kernelWidth, kh = kernelHeight;
  // The two forms differ for even sizes only: a width of 4 gives anchor 1 when convolving and 2
  // otherwise, while a width of 3 gives 1 in both.
  anchorX = convolve ? kw - kw / 2 - 1 : kw / 2;
  anchorY = convolve ? kh - kh / 2 - 1 : kh / 2;
  if (kernel.isNull() || kw <= 0 || kh <= 0) return;
  const double *k = kernel->getKernel();
  for (std::int32_t i = 0; i < kh; ++i)
    for (std::int32_t j = 0; j < kw; ++j) {
      const double c = k[static_cast<std::size_t>(i) * kw + j];
      // A NaN compares unequal to zero and so stays a tap; negative zero is skipped.
      if (c == 0.0) continue;
      // The offset is a placeholder until updateOffsets has seen a buffer's strides.
      taps.push_back({0, c});
      // Convolving mirrors the kernel. With width 4 and anchor 1, columns 0 to 3 get dx 2, 1, 0,
      // -1; without mirroring, anchor 2 gives -2, -1, 0, 1.
      tapPositions.push_back(convolve ? TapPosition{kw - anchorX - j - 1, kh - anchorY - i - 1}
                                      : TapPosition{j - anchorX, i - anchorY});
    }
}

ImaConvolutionSparseOp::~ImaConvolutionSparseOp() = default;

bool ImaConvolutionSparseOp::outputInfo(ImaOutputInfo &info, const ImaDataType &expected, bool lowAboveHigh) {
  if (!fillOutputInfoFromImage(info, source.get())) return false;
  if (info.getDataType() != expected) {
    info.setError(ImaError(603, "templated data type is different from expected data type", kImaConvolutionSparseOpFile,
                           __LINE__));
    return false;
  }
  info.setDataType(expected);
  if (kernel.isNull()) {
    info.setError(ImaError(13, "kernal value cannot be null", kImaConvolutionSparseOpFile, __LINE__));
    return false;
  }
  // Without clipping the bounds are not used, so their order does not matter.
  if (clip && lowAboveHigh) {
    info.setError(ImaError(13, "Minv should not be greater than maxv when clipping is enabled",
                           kImaConvolutionSparseOpFile, __LINE__));
    return false;
  }
  if (!imaWindowOutputSize(info, enlarge, kernelWidth, kernelHeight, kImaConvolutionSparseOpFile, __LINE__))
    return false;
  imaCentreDataOrg(info);
  return true;
}

void ImaConvolutionSparseOp::updateOffsets(std::int32_t pixel, std::int32_t line) {
  // Strides and offsets both start at zero, which agree with each other, so the shortcut holds
  // even before the first update. The caller must hold the lock, since taps and strides are shared
  // between calls.
  if (pixel == pixelStride && line == lineStride) return;
  // With a pixel stride of 3 and a line stride of 300, a tap at dx -1, dy 1 gets offset 297.
  for (std::size_t t = 0; t < taps.size(); ++t) taps[t].offset = tapPositions[t].dy * line + tapPositions[t].dx * pixel;
  pixelStride = pixel;
  lineStride = line;
}

ImaWindowGeometry ImaConvolutionSparseOp::geometry() const {
  return ImaWindowGeometry(kernelWidth, kernelHeight, anchorX, anchorY, enlarge, copyEdges);
}
