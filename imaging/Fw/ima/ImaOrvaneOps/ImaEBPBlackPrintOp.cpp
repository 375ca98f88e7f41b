/*
 * Computes tiles of the black print result from an image that carries a one-pixel margin. The
 * first genRect call builds two weight tables from the mean of the whole unpadded input; later
 * calls find them ready and read them without the lock. Each output pixel then blends its own
 * sample, its smoothed sample and a neutral grey, with fixed-point weights in which 4096 stands
 * for one. Samples are clamped before use because they lead to unchecked table indices.
 */
#include "ImaEBPBlackPrintOp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "DroskMutexLock.h"
#include "ImaEBPBlackPrintOperationBase.h"
#include "ImaError.h"
#include "ImaPadOpT.h"
#include "ImaPlaneView.h"
#include "imaEBPFrame.h"
#include "imaReadPrivateCopy.h"
#include "imaWindowRect.h"

namespace ima_ebp_black_print_op {

const char *const kImaEBPBlackPrintOpFile = "ImaEBPBlackPrintOp";

// Rows of the input read at once for its mean.
constexpr std::int32_t kMeanStripRows = 64;

}  // namespace ima_ebp_black_print_op

template <class T>
ImaEBPBlackPrintOp<T>::ImaEBPBlackPrintOp(const DroskSmartPtr<Ima2DImage> &image_, T maxValue_, double lumaThreshold_,
                                          double chromaThreshold_, std::int32_t lumaThresholdMax_,
                                          std::int32_t chromaThresholdMax_, double ratio_, ImaPadOp::Pad pad_,
                                          double padValue_, const DroskSmartPtr<Ima2DImage> &padded_)
    : image(image_),
      maxValue(maxValue_),
      lumaThreshold(lumaThreshold_),
      chromaThreshold(chromaThreshold_),
      lumaThresholdMax(lumaThresholdMax_),
      chromaThresholdMax(chromaThresholdMax_),
      ratio(ratio_),
      pad(pad_),
      padValue(padValue_),
      padded(padded_) {
  // After this line padded is set whichever way the kernel was made, so outputInfo and genRect can
  // rely on it. The margin must be exactly one pixel: outputInfo takes two off each dimension and
  // genRect reads one pixel beyond each side.
  if (padded.isNull())
    padded = DroskSmartPtr<Ima2DImage>(
        new Ima2DImage(DroskSmartPtr<ImaImageOp>(new ImaPadOpT<T>(image, 1, pad, T(0))), nullptr));
}

template <class T>
ImaEBPBlackPrintOp<T>::~ImaEBPBlackPrintOp() = default;

template <class T>
bool ImaEBPBlackPrintOp<T>::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, padded.get())) return false;
  // A bad parameter does not stop the work here; its message goes to imaEBPDescribe, and an empty
  // text means that the values passed.
  const std::string checked = ImaEBPBlackPrintOperationBase::checkParameters(
      maxValue, lumaThreshold, chromaThreshold, lumaThresholdMax, chromaThresholdMax, ratio, pad, padValue);
  if (!imaEBPDescribe(info, *padded, checked, ImaDataType(typeid(T), sizeof(T)), "ImaEBPBlackPrintOp", false))
    return false;
  const ImaRect &whole = padded->imageRect();
  // The description came from the padded image, so the margin is taken off again: a padded 1002 x
  // 802 gives 1000 x 800. The tile grid is centred afterwards, on the reduced size.
  info.setSize(whole.width - 2, whole.height - 2);
  imaCentreDataOrg(info);
  return true;
}

// Straight line through 4096 and 0, rounded and then held to that range. With limit 50 and ratio
// 0.4 the ramp is 20 wide: v = 30 gives 4096, v = 40 gives 2048, and v = 50 or more gives 0. The
// limit must not be 0, which limit() ensures by returning at least 1 for a valid cap.
template <class T>
std::int32_t ImaEBPBlackPrintOp<T>::weight(std::int32_t limit, std::int32_t v, double ratio) {
  const double w = (limit - v) * 4096.0 / (limit * ratio) + 0.50000000001;
  // Written as a negated comparison so that a NaN also ends as 0 and never reaches the integer
  // cast.
  if (!(w >= 0)) return 0;
  if (w > 4096) return 4096;
  return static_cast<std::int32_t>(w);
}

// Scales the mean by the threshold and holds it between 1 and the cap. With t = 0.5 and m = 50, a
// mean of 80 gives 40, a mean of 120 gives 50 instead of 60, and a black image gives 1.
template <class T>
std::int32_t ImaEBPBlackPrintOp<T>::limit(double mean, double t, std::int32_t m) {
  const double a = mean * t;
  if (a < 1) return 1;
  if (a > m) return m;
  return static_cast<std::int32_t>(std::trunc(a + 0.50000000001));
}

// Runs under the lock taken in genRect. It reads the original input rather than the padded one, so
// the margin does not enter the mean.
template <class T>
void ImaEBPBlackPrintOp<T>::buildTables() {
  using namespace ima_ebp_black_print_op;
  const ImaRect &whole = image->imageRect();
  const std::int32_t max = maxValue;
  // The mean of every sample of the whole input, read a strip at a time.
  std::int64_t sum = 0, count = 0;
  for (std::int32_t y = whole.y; y < whole.y + whole.height; y += kMeanStripRows) {
    // The last strip may be shorter: 100 rows are read as 64 and then 36.
    const std::int32_t rows = std::min(kMeanStripRows, whole.y + whole.height - y);
    const DroskSmartPtr<ImaRectBuffer> strip(new ImaRectBuffer(ImaRect(whole.x, y, whole.width, rows), 3,
                                                               PixelInterleaved, ImaDataType(typeid(T), sizeof(T))));
    if (!image->getRect(strip, true))
      throw ImaError(3, "The input image could not be read.", kImaEBPBlackPrintOpFile, __LINE__);
    for (std::int32_t b = 0; b < 3; ++b) {
      const ImaPlaneView<T> plane(*strip, b);
      for (std::int32_t j = 0; j < rows; ++j)
        for (std::int32_t i = 0; i < whole.width; ++i) sum += std::clamp<std::int32_t>(plane.at(i, j), 0, max);
    }
    // One count per sample, not per pixel, so the mean is a single value over the three bands
    // together. The 64-bit sums leave room for large images.
    count += static_cast<std::int64_t>(rows) * whole.width * 3;
  }
  const double mean = count > 0 ? static_cast<double>(sum) / static_cast<double>(count) : 0.0;
  const std::int32_t lumaLimit = limit(mean, lumaThreshold, lumaThresholdMax);
  const std::int32_t chromaLimit = limit(mean, chromaThreshold, chromaThresholdMax);
  lumaTable.resize(static_cast<std::size_t>(max) + 1);
  // Chroma adds three distances of at most max each, so the largest index is 3 x max; for 8-bit
  // data that is 765, in a table of 766 entries.
  chromaTable.resize(3 * static_cast<std::size_t>(max) + 1);
  for (std::int32_t v = 0; v <= max; ++v) lumaTable[static_cast<std::size_t>(v)] = weight(lumaLimit, v, ratio);
  for (std::int32_t v = 0; v <= 3 * max; ++v)
    chromaTable[static_cast<std::size_t>(v)] = weight(chromaLimit, v, ratio);
}

template <class T>
void ImaEBPBlackPrintOp<T>::genRect(ImaRectBuffer &buffer, int) {
  // Tested once without the lock, so that later tiles do not queue for it, and again under it,
  // because another thread may have built the tables during the wait.
  if (tablesPending.load()) {
    const DroskMutexLock hold(&lock);
    if (tablesPending.load()) {
      buildTables();
      // Cleared only after both tables are complete, since a thread that sees false reads them
      // without locking. If buildTables throws, the flag stays set and the next call tries again.
      tablesPending.store(false);
    }
  }
  const ImaRect &r = buffer.getRect();
  if (r.width <= 0 || r.height <= 0) return;
  // The origin is not moved, because padded coordinates are already shifted by one. A request for
  // (10, 20, 4, 4) reads (10, 20, 6, 6), and output pixel (10, 20) has its centre at padded (11,
  // 21).
  const DroskSmartPtr<ImaRectBuffer> around(new ImaRectBuffer(ImaRect(r.x, r.y, r.width + 2, r.height + 2), 3,
                                                              PixelInterleaved, ImaDataType(typeid(T), sizeof(T))));
  if (!imaReadPrivateCopy(*padded, *around))
    throw ImaError(3, "The padded input image could not be read.", ima_ebp_black_print_op::kImaEBPBlackPrintOpFile,
                   __LINE__);
  const std::int32_t max = maxValue;
  // Must come before the loops: luma and chroma index the tables directly, and a sample outside 0
  // to max could lead past their ends.
  imaEBPClampSamples<T>(*around, max);
  const ImaPlaneView<T> in[3] = {{*around, 0}, {*around, 1}, {*around, 2}};
  const ImaPlaneView<T> out[3] = {{buffer, 0}, {buffer, 1}, {buffer, 2}};
  const auto span = static_cast<std::size_t>(r.width) + 2;
  // Per band, the sums of three padded rows by column: a 3 x 3 sum is then
  // three of them.
  std::vector<std::int32_t> columns(3 * span);
  for (std::int32_t j = 0; j < r.height; ++j) {
    for (std::int32_t k = 0; k < 3; ++k) {
      const ImaPlaneView<T> &p = in[k];
      const T *a = p.row(j), *b = p.row(j + 1), *c = p.row(j + 2);
      std::int32_t *v = columns.data() + static_cast<std::size_t>(k) * span;
      for (std::size_t x = 0; x < span; ++x) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(x) * p.pixel;
        // The stride p.pixel steps over the other bands of the interleaved buffer. These sums are
        // shared by up to three neighbouring output pixels, which saves adding nine samples for
        // each.
        v[x] = a[at] + b[at] + c[at];
      }
    }
    for (std::int32_t i = 0; i < r.width; ++i) {
      std::int32_t s[3], c[3];
      for (std::int32_t k = 0; k < 3; ++k) {
        const std::int32_t *v = columns.data() + static_cast<std::size_t>(k) * span + i;
        // The centre is taken from the unsmoothed samples. It serves the smoothing, the chroma
        // distances and the final blend.
        c[k] = in[k].at(i + 1, j + 1);
        // Centre weight 8, each neighbour 1: the 3 x 3 sum plus 7 centres.
        s[k] = (v[0] + v[1] + v[2] + 7 * c[k] + 8) >> 4;
      }
      // Each smoothed band stays within 0 to max, so their mean does too and is a valid index into
      // lumaTable.
      const std::int32_t y = (s[0] + s[1] + s[2]) / 3;
      const std::int32_t chroma = std::abs(y - c[0]) + std::abs(y - c[1]) + std::abs(y - c[2]);
      const std::int32_t g = lumaTable[static_cast<std::size_t>(y)];
      const std::int32_t a = chromaTable[static_cast<std::size_t>(chroma)];
      // The three parts have the weights a x g for grey, (1 - a) x g for the smoothed sample and 1
      // - g for the original, which add up to one. With g = 4096, a = 2048 and y = s = 30, grey is
      // 15 and the smoothed part 15, giving 30. With g = 0 only the original sample is left.
      const std::int32_t grey = ((((y * a + 2048) >> 12) * g) + 2048) >> 12;
      const std::int32_t keep = ((4096 - a) * g + 2048) >> 12, rest = 4096 - g;
      // The two roundings can carry a full-scale sample one past the range.
      for (std::int32_t k = 0; k < 3; ++k)
        out[k].at(i, j) =
            static_cast<T>(std::min(max, ((s[k] * keep + 2048) >> 12) + ((c[k] * rest + 2048) >> 12) + grey));
    }
  }
}

// The member bodies live in this source file and the header declares these instantiations extern,
// so a further sample type needs a line in both places.
template class ImaEBPBlackPrintOp<unsigned char>;
template class ImaEBPBlackPrintOp<short>;
template class ImaEBPBlackPrintOp<unsigned short>;
