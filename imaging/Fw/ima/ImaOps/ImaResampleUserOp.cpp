/*
 * Turns output pixel positions into input pixel positions and kernel weights, for subclasses that
 * do the sampling. One integer formula, that of referenceIndex(), underlies both the source
 * rectangle and the tables, so the tap positions a subclass derives from the tables fall inside
 * the rectangle it asked for. checkedDescription() reports bad parameters through the info object,
 * while sourceRect() throws. buildWeights() relies on sizes and tap counts that have passed such a
 * check.
 */
#include "ImaResampleUserOp.h"

#include "ImaError.h"

namespace ima_resample_user_op {

const char *const kImaResampleUserOpFile = "ImaResampleUserOp";
const char *const kNeedsKernel = "The interpolation function must be set and its size must be at least 1";

// One axis of the source rectangle, in 64 bits.
void userAxis(std::int64_t first, std::int64_t count, std::int64_t in, std::int64_t out, std::int32_t taps,
              std::int32_t &start, std::int32_t &length) {
  // Pixel centres lie at half steps, so everything is scaled by 2 * out to stay in integers; 64
  // bits keep the products from overflowing. left is the first tap of the first position and end
  // is one past the last tap of the last position. With in 4, out 8, 4 taps and positions 0 to 7,
  // left is 12 / 16 - 1 - 1 = -2 and end is 68 / 16 + 2 = 6, a length of 8 that overhangs the
  // input on both sides.
  const std::int64_t two = 2 * out, r = taps % 2 != 0 ? two : out;
  const std::int64_t left = (r + (2 * first + 1) * in) / two - (taps - 1) / 2 - 1;
  const std::int64_t end = (r + (2 * (first + count) - 1) * in) / two + taps / 2;
  start = static_cast<std::int32_t>(left);
  length = static_cast<std::int32_t>(end - left);
}

}  // namespace ima_resample_user_op

using ima_resample_user_op::kImaResampleUserOpFile;

ImaResampleUserOp::ImaResampleUserOp(const DroskSmartPtr<Ima2DImage> &image_, std::int32_t outWidth_,
                                     std::int32_t outHeight_, Function xKernel_, std::int32_t xTaps_,
                                     Function yKernel_, std::int32_t yTaps_)
    : image(image_), outWidth(outWidth_), outHeight(outHeight_), xKernel(xKernel_), yKernel(yKernel_),
      xTaps(xTaps_), yTaps(yTaps_), tables(lock) {
  // A null image leaves the input size at 0.
  if (!image.isNull()) {
    inWidth = image->imageRect().width;
    inHeight = image->imageRect().height;
  }
}

ImaResampleUserOp::~ImaResampleUserOp() = default;

ImaRect ImaResampleUserOp::sourceRect(std::int32_t inW, std::int32_t inH, std::int32_t outW, std::int32_t outH,
                                      std::int32_t xT, std::int32_t yT, const ImaRect &out) {
  if (xT < 1 || yT < 1)
    throw ImaError(13, ima_resample_user_op::kNeedsKernel, kImaResampleUserOpFile, __LINE__);
  if (outW < 1 || outH < 1)
    throw ImaError(13, "output width, height, or both cannot be < 1", kImaResampleUserOpFile, __LINE__);
  ImaRect in;
  ima_resample_user_op::userAxis(out.x, out.width, inW, outW, xT, in.x, in.width);
  ima_resample_user_op::userAxis(out.y, out.height, inH, outH, yT, in.y, in.height);
  return in;
}

ImaRect ImaResampleUserOp::sourceRect(const ImaRect &out) const {
  return sourceRect(inWidth, inHeight, outWidth, outHeight, xTaps, yTaps, out);
}

std::int32_t ImaResampleUserOp::referenceIndex(std::int32_t i, std::int32_t in, std::int32_t out,
                                               std::int32_t taps) {
  // Adding round before the division and taking 1 off after it keeps the numerator from going
  // negative, where integer division would round toward zero instead of down. With in 4, out 8 and
  // i 0, 4 taps give (4 + 8) / 16 - 1 = -1 and 3 taps give (4 + 16) / 16 - 1 = 0.
  const std::int64_t two = 2 * static_cast<std::int64_t>(out), round = taps % 2 != 0 ? two : out;
  return static_cast<std::int32_t>(((2 * static_cast<std::int64_t>(i) + 1) * in + round) / two) - 1;
}

bool ImaResampleUserOp::checkedDescription(ImaOutputInfo &info) {
  if (xKernel == nullptr || yKernel == nullptr || xTaps < 1 || yTaps < 1) {
    info.setError(ImaError(13, ima_resample_user_op::kNeedsKernel, kImaResampleUserOpFile, __LINE__));
    return false;
  }
  if (outWidth < 1 || outHeight < 1) {
    info.setError(ImaError(13, "output width, height, or both cannot be < 1", kImaResampleUserOpFile, __LINE__));
    return false;
  }
  // The origin survives only when the size is unchanged, so this comparison has to come before
  // setSize().
  if (info.width != outWidth || info.height != outHeight) info.setOrigin(0, 0);
  info.setSize(outWidth, outHeight);
  return true;
}

void ImaResampleUserOp::buildWeights(Tables &t, std::int32_t step) const {
  t.xIndex.assign(static_cast<std::size_t>(outWidth + 1), 0);
  t.yIndex.assign(static_cast<std::size_t>(outHeight + 1), 0);
  t.xStep.assign(t.xIndex.size(), 0);
  for (std::int32_t i = 0; i < outWidth; ++i) t.xIndex[i] = referenceIndex(i, inWidth, outWidth, xTaps);
  for (std::int32_t j = 0; j < outHeight; ++j) t.yIndex[j] = referenceIndex(j, inHeight, outHeight, yTaps);
  for (std::int32_t i = 1; i < outWidth; ++i) t.xStep[i] = step * (t.xIndex[i] - t.xIndex[i - 1]) - step * xTaps;
  t.xWeights.clear();
  for (std::int32_t i = 0; i < outWidth; ++i) {
    // m is the exact position less the centre of the reference pixel, in input pixels: from 0 up
    // to 1 for even tap counts, from -0.5 up to 0.5 for odd ones. With in 4, out 8, i 0 and 4 taps
    // the index is -1, n is 4 + 8 = 12 and m is 0.75, so the kernel is asked for -1.75, -0.75,
    // 0.25 and 1.25.
    const std::int64_t n = (2 * static_cast<std::int64_t>(i) + 1) * inWidth -
                           (2 * static_cast<std::int64_t>(t.xIndex[i]) + 1) * static_cast<std::int64_t>(outWidth);
    const double m = static_cast<double>(n) / (2.0 * outWidth);
    for (std::int32_t k = 0; k < xTaps; ++k) t.xWeights.push_back(xKernel(k - m - (xTaps - 1) / 2));
  }
}
