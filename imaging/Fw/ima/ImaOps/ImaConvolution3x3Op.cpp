#include "ImaConvolution3x3Op.h"

#include "ImaError.h"

namespace ima_convolution3x3_op {

const char *const kImaConvolution3x3OpFile = "ImaConvolution3x3Op";

}  // namespace ima_convolution3x3_op

using ima_convolution3x3_op::kImaConvolution3x3OpFile;

ImaConvolution3x3Op::ImaConvolution3x3Op(const DroskSmartPtr<Ima2DImage> &image_,
                                         const ConstDroskSmartPtr<TscKernel> &kernel_, bool enlarge_,
                                         bool copyEdges_, bool clip_)
    : image(image_), enlarge(enlarge_), copyEdges(copyEdges_), clip(clip_), kernel(kernel_) {}

ImaConvolution3x3Op::~ImaConvolution3x3Op() {
  // The kernel goes first, then the image.
  kernel = ConstDroskSmartPtr<TscKernel>();
  image = DroskSmartPtr<Ima2DImage>();
}

bool ImaConvolution3x3Op::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  if (enlarge) {
    const std::int32_t w = info.width - 2, h = info.height - 2;
    info.setSize(w, h);
    if (w <= 0 || h <= 0) {
      info.setError(ImaError(602, "the kernel size is greater than the image size", kImaConvolution3x3OpFile, 55));
      return false;
    }
  }
  if (kernel.isNull()) {
    info.setError(ImaError(13, "a 3x3 kernel must be provided", kImaConvolution3x3OpFile, 70));
    return false;
  }
  if (kernel->getWidth() != 3 || kernel->getHeight() != 3) {
    info.setError(ImaError(13, "a non 3x3 kernel was provided", kImaConvolution3x3OpFile, 64));
    return false;
  }
  const ImaRect org = info.getDataOrgRect();
  info.setRect(ImaRect(org.x + org.width / 2, org.y + org.height / 2, org.width, org.height));
  return true;
}

ImaWindowGeometry ImaConvolution3x3Op::geometry() const {
  ImaWindowGeometry g;
  g.kernelWidth = 3;
  g.kernelHeight = 3;
  g.anchorX = 1;
  g.anchorY = 1;
  g.enlarge = enlarge;
  g.copyEdges = copyEdges;
  return g;
}
