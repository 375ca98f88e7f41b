/*
 * Holds what a kernel of any size needs whatever the sample type. The constructor fixes the
 * kernel's size and anchors, outputInfo checks the request in a set order and stops at the first
 * error, and geometry bundles size, anchors and edge flags for the preparation of each rectangle.
 */
#include "ImaConvolutionOp.h"

#include "ImaError.h"

namespace ima_convolution_op {

const char *const kImaConvolutionOpFile = "ImaConvolutionOp";

}  // namespace ima_convolution_op

using ima_convolution_op::kImaConvolutionOpFile;

ImaConvolutionOp::ImaConvolutionOp(const DroskSmartPtr<Ima2DImage> &image_,
                                   const ConstDroskSmartPtr<TscKernel> &kernel_, bool enlarge_, bool copyEdges_,
                                   bool convolve_, bool clip_)
    : image(image_),
      enlarge(enlarge_),
      copyEdges(copyEdges_),
      convolve(convolve_),
      clip(clip_),
      kernel(kernel_),
      kernelWidth(kernel_.isNull() ? 0 : kernel_->getWidth()),
      kernelHeight(kernel_.isNull() ? 0 : kernel_->getHeight()) {
  // Set in the body because the class declares the anchors before kernelWidth and kernelHeight, so
  // an initialiser would read sizes not yet set. Mirroring shifts the anchor of an even kernel:
  // width 4 gives 2 when correlating and 4 - 2 - 1 = 1 when convolving, but width 5 gives 2 both
  // ways.
  anchorX = convolve ? kernelWidth - kernelWidth / 2 - 1 : kernelWidth / 2;
  anchorY = convolve ? kernelHeight - kernelHeight / 2 - 1 : kernelHeight / 2;
}

ImaConvolutionOp::~ImaConvolutionOp() = default;

// The limits have the derived class's sample type, so that class compares them and passes only the
// outcome, which counts only with `clip`.
bool ImaConvolutionOp::outputInfo(ImaOutputInfo &info, const ImaDataType &expected, bool lowAboveHigh) {
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  // The operation passes no kernel on (it passes the input through
  // instead); a kernel made without one has nothing to apply.
  if (kernel.isNull() || kernelWidth <= 0 || kernelHeight <= 0) {
    info.setError(ImaError(13, "a kernel must be provided", kImaConvolutionOpFile, __LINE__));
    return false;
  }
  if (info.getDataType() != expected) {
    info.setError(ImaError(603, "Input data type does not match expected type", kImaConvolutionOpFile, 197));
    return false;
  }
  if (!imaWindowOutputSize(info, enlarge, kernelWidth, kernelHeight, kImaConvolutionOpFile, 208)) return false;
  if (clip && lowAboveHigh) {
    info.setError(ImaError(13, "the min value cannot be larger than the max value", kImaConvolutionOpFile, 217));
    return false;
  }
  imaCentreDataOrg(info);
  return true;
}

ImaWindowGeometry ImaConvolutionOp::geometry() const {
  return ImaWindowGeometry(kernelWidth, kernelHeight, anchorX, anchorY, enlarge, copyEdges);
}
