/*
 * Checks a 3 x 3 kernel operation before its pixels are asked for: outputInfo starts from the
 * input's description, fits its size to the window and refuses a missing or wrongly sized kernel,
 * and geometry supplies the window that derived classes prepare rectangles with.
 */
#include "ImaConvolution3x3Op.h"

#include "ImaError.h"

namespace ima_convolution3x3_op {

const char *const kImaConvolution3x3OpFile = "ImaConvolution3x3Op";

}  // namespace ima_convolution3x3_op

using ima_convolution3x3_op::kImaConvolution3x3OpFile;

ImaConvolution3x3Op::ImaConvolution3x3Op(const DroskSmartPtr<Ima2DImage> &image_,
                                         const ConstDroskSmartPtr<TscKernel> &kernel_, bool enlarge_, bool copyEdges_,
                                         bool clip_)
    : image(image_), enlarge(enlarge_), copyEdges(copyEdges_), clip(clip_), kernel(kernel_) {}

ImaConvolution3x3Op::~ImaConvolution3x3Op() {
  // The kernel goes first, then the image.
  kernel = ConstDroskSmartPtr<TscKernel>();
  image = DroskSmartPtr<Ima2DImage>();
}

bool ImaConvolution3x3Op::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  // The window is 3 x 3 whatever the kernel holds, so the size is tested first; an input too small
  // is reported ahead of a missing kernel.
  if (!imaWindowOutputSize(info, enlarge, 3, 3, kImaConvolution3x3OpFile, 55)) return false;
  if (kernel.isNull()) {
    info.setError(ImaError(13, "a 3x3 kernel must be provided", kImaConvolution3x3OpFile, 70));
    return false;
  }
  if (kernel->getWidth() != 3 || kernel->getHeight() != 3) {
    info.setError(ImaError(13, "a non 3x3 kernel was provided", kImaConvolution3x3OpFile, 64));
    return false;
  }
  imaCentreDataOrg(info);
  return true;
}

// Anchor 1 serves both directions, since turning three taps round leaves the middle one in place.
ImaWindowGeometry ImaConvolution3x3Op::geometry() const { return ImaWindowGeometry(3, 3, 1, 1, enlarge, copyEdges); }
