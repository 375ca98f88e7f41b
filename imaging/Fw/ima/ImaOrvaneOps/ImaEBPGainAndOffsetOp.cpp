/*
 * Stretches the contrast of an RGB image by one lookup table per band, derived from the image
 * itself. genRect reads the image into the output buffer, then calls measure, which finds black
 * and white points, ranges, shadow and highlight on a scale of 256 levels. buildTables turns these
 * into tables over the full code range, and genRect applies them in place. The steps share the
 * params object and the raised flag, so their order is fixed.
 */
#include "ImaEBPGainAndOffsetOp.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "ImaEBPGainAndOffsetOperationBase.h"
#include "ImaError.h"
#include "ImaPlaneView.h"
#include "imaBinomialSmooth.h"
#include "imaEBPFrame.h"
#include "imaReadPrivateCopy.h"

namespace ima_ebp_gain_and_offset_op {

const char *const kImaEBPGainAndOffsetOpFile = "ImaEBPGainAndOffsetOp";

// The EBP rounding: add 0.50000000001 and truncate toward zero.
inline std::int64_t rounded(double x) { return static_cast<std::int64_t>(std::trunc(x + 0.50000000001)); }

// Holds before rounding, so the cast only sees values in range. With high = 255, -0.3 gives 0,
// 254.6 gives 255 and 300 gives 255.
inline std::int32_t held(double x, std::int32_t high) {
  if (x < 0) return 0;
  if (x > high) return high;
  return static_cast<std::int32_t>(rounded(x));
}

// The three-bin sum around k of the level histogram (257 bins).
inline std::int64_t around(const std::vector<std::int32_t> &h, std::int32_t k) {
  return static_cast<std::int64_t>(h[static_cast<std::size_t>(k - 1)]) + h[static_cast<std::size_t>(k)] +
         h[static_cast<std::size_t>(k + 1)];
}

}  // namespace ima_ebp_gain_and_offset_op

template <class T>
ImaEBPGainAndOffsetOp<T>::ImaEBPGainAndOffsetOp(const DroskSmartPtr<Ima2DImage> &image_, std::int32_t maxValue_,
                                                double blackOffsetPercent_, double whiteOffsetPercent_,
                                                double shadowAndHighlightPercent_, short shadowThreshold_,
                                                short highlightThreshold_, unsigned char blackOffsetMethod_,
                                                unsigned char whiteOffsetMethod_,
                                                unsigned char shadowAndHighlightMethod_, bool applyFilter_)
    : image(image_),
      maxValue(maxValue_),
      blackOffsetPercent(blackOffsetPercent_),
      whiteOffsetPercent(whiteOffsetPercent_),
      shadowAndHighlightPercent(shadowAndHighlightPercent_),
      shadowThreshold(shadowThreshold_),
      highlightThreshold(highlightThreshold_),
      blackOffsetMethod(blackOffsetMethod_),
      whiteOffsetMethod(whiteOffsetMethod_),
      shadowAndHighlightMethod(shadowAndHighlightMethod_),
      applyFilter(applyFilter_),
      params(new ImaEBPGainAndOffsetParams<T>()) {}

template <class T>
ImaEBPGainAndOffsetOp<T>::~ImaEBPGainAndOffsetOp() = default;

template <class T>
bool ImaEBPGainAndOffsetOp<T>::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  const std::string checked = ImaEBPGainAndOffsetOperationBase::checkParameters(
      maxValue, blackOffsetPercent, whiteOffsetPercent, shadowAndHighlightPercent, shadowThreshold,
      highlightThreshold, blackOffsetMethod, whiteOffsetMethod, shadowAndHighlightMethod, applyFilter);
  return imaEBPDescribe(info, *image, checked, ImaDataType(typeid(T), sizeof(T)), "ImaEBPGainAndOffsetOp", true);
}

// genRect measures only the pixels in its buffer, so separate tiles would each get their own
// tables and differ in tone; the layout is therefore tested against the whole image.
template <class T>
bool ImaEBPGainAndOffsetOp<T>::acceptsDataOrg(const ImaDataOrg &org, int) {
  return imaEBPAcceptsWholeImage(org, *image);
}

template <class T>
void ImaEBPGainAndOffsetOp<T>::measure(ImaRectBuffer &buffer) {
  using namespace ima_ebp_gain_and_offset_op;
  ImaEBPGainAndOffsetParams<T> &p = *params;
  // Brings 12-bit codes to 8-bit levels: 4095 >> 4 is 255, so both code ranges share histograms of
  // 256 bins.
  const std::int32_t shift = maxValue == 4095 ? 4 : 0;
  const std::int64_t pixels = static_cast<std::int64_t>(p.width) * p.height;
  // Both settings of applyFilter smooth alike: the histograms always come
  // from the 5 x 5 smoothing.
  for (std::size_t b = 0; b < 3; ++b) {
    std::vector<std::int32_t> &histogram = p.bandHistogram[b];
    histogram.assign(256, 0);
    const ImaPlaneView<T> plane(buffer, static_cast<std::int32_t>(b));
    // The first callback supplies rows of levels and the second counts the smoothed rows. The
    // smoothed values go only into the histogram; the buffer keeps its samples for the later
    // steps.
    imaBinomialSmooth(
        5, p.width, p.height,
        [&](std::int32_t y, std::int32_t *row) {
          for (std::int32_t x = 0; x < p.width; ++x) row[x] = static_cast<std::int32_t>(plane.at(x, y)) >> shift;
        },
        [&](std::int32_t, const std::int32_t *row) {
          for (std::int32_t x = 0; x < p.width; ++x) ++histogram[static_cast<std::size_t>(std::clamp(row[x], 0, 255))];
        });
  }
  // The percentages become pixel counts: 0.5 percent of 1,000,000 pixels is 5000.
  const std::int64_t blackCount = rounded(static_cast<double>(pixels) * p.blackOffsetPercent * 0.01);
  const std::int64_t whiteCount = rounded(static_cast<double>(pixels) * p.whiteOffsetPercent * 0.01);
  std::array<bool, 3> valid{};
  for (std::size_t b = 0; b < 3; ++b) {
    const std::vector<std::int32_t> &h = p.bandHistogram[b];
    std::int64_t sum = 0;
    std::int32_t i = 0;
    // Finds the lowest level at which the running count reaches blackCount. With a count of 50 and
    // bins of 10, 20 and 30, the sums 10, 30 and 60 stop at level 2. A count of 0 stops at level 0
    // at once.
    for (; i < 255; ++i) {
      sum += h[static_cast<std::size_t>(i)];
      if (sum >= blackCount) break;
    }
    sum = 0;
    std::int32_t j = 255;
    // The same search from the top. A count of 0 gives level 255.
    for (; j > 0; --j) {
      sum += h[static_cast<std::size_t>(j)];
      if (sum >= whiteCount) break;
    }
    p.black[b] = static_cast<typename ImaEBPGainAndOffsetParams<T>::P>(i);
    p.white[b] = static_cast<typename ImaEBPGainAndOffsetParams<T>::P>(j);
    // A band of one flat level has both points on that level. It is marked invalid and its points
    // are not moved below, though they still enter the means.
    valid[b] = i < j;
  }
  // White balance, then black balance.
  const std::int32_t meanWhite = (p.white[0] + p.white[1] + p.white[2]) / 3;
  // Kept as a member because the highlight search and buildTables depend on it as well.
  raised = p.whiteOffsetMethod != 0 && p.white[0] > meanWhite;
  // Saved because the loop overwrites white[0] first, while the other bands still need the old
  // value. For whites 240, 220, 200 the raised form gives 247, 242, 237; the other form moves each
  // halfway to the mean, giving 230, 220, 210.
  const std::int32_t w0 = p.white[0];
  for (std::size_t b = 0; b < 3; ++b)
    if (valid[b])
      p.white[b] = static_cast<typename ImaEBPGainAndOffsetParams<T>::P>(
          raised ? ((p.white[b] + w0) / 2 + 255) / 2 : (p.white[b] + meanWhite) / 2);
  // Method 0 only lowers the middle band to the mean of the outer two: blacks 10, 30, 14 become
  // 10, 12, 14. The other methods move each valid band halfway to the common mean of 18, giving
  // 14, 24, 16.
  if (p.blackOffsetMethod == 0) {
    const std::int32_t m = (p.black[0] + p.black[2]) / 2;
    if (p.black[1] > m && valid[1]) p.black[1] = static_cast<typename ImaEBPGainAndOffsetParams<T>::P>(m);
  } else {
    const std::int32_t meanBlack = (p.black[0] + p.black[1] + p.black[2]) / 3;
    for (std::size_t b = 0; b < 3; ++b)
      if (valid[b])
        p.black[b] = static_cast<typename ImaEBPGainAndOffsetParams<T>::P>((p.black[b] + meanBlack) / 2);
  }
  std::int32_t rangeSum = 0;
  for (std::size_t b = 0; b < 3; ++b) {
    p.range[b] = static_cast<std::int16_t>(p.white[b] - p.black[b]);
    rangeSum += p.range[b];
  }
  // Taken from the ranges before they are widened below: ranges of 200, 180 and 130 add up to 510
  // and give 1.5. A sum below 1 gives 1.0, which avoids a division by zero.
  p.gain = rangeSum >= 1 ? 255.0 * 3 / rangeSum : 1.0;
  const std::int32_t minRange = *std::min_element(p.range.begin(), p.range.end());
  // Widens the ranges in proportion until the smallest is 128, which limits the stretch to about
  // twofold. Ranges 64, 100, 150 become 128, 200 and 255, the last one capped. If the smallest is
  // below 1, the three ranges become 0 and no band is stretched.
  if (minRange < 128)
    for (std::int16_t &r : p.range)
      r = static_cast<std::int16_t>(minRange >= 1 ? std::min(255, (r * 128 + minRange / 2) / minRange) : 0);
  for (std::size_t b = 0; b < 3; ++b) {
    const bool stretched = p.range[b] >= 1;
    // A band without a range keeps its levels, with offset 0 and gain 1. With black 10 and range
    // 200, level 60 becomes 50 x 1.275 = 63.75, stored as 64.
    const double d = stretched ? p.black[b] : 0, g = stretched ? 255.0 / p.range[b] : 1.0;
    p.stretchTable[b].resize(256);
    for (std::int32_t v = 0; v < 256; ++v)
      p.stretchTable[b][static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(held((v - d) * g, 255));
  }
  // Levels reach 255 at most, so the last bin stays 0; it exists so that the three-bin sum around
  // 255 has a right neighbour to read.
  p.levelHistogram.assign(257, 0);
  const ImaPlaneView<T> planes[3] = {{buffer, 0}, {buffer, 1}, {buffer, 2}};
  for (std::int32_t y = 0; y < p.height; ++y)
    for (std::int32_t x = 0; x < p.width; ++x) {
      std::int32_t m = 0;
      for (std::size_t b = 0; b < 3; ++b)
        m += p.stretchTable[b][static_cast<std::size_t>(static_cast<std::int32_t>(planes[b].at(x, y)) >> shift)];
      // The mean of three bands, rounded in integers: a sum of 100 gives 33 and a sum of 101 gives
      // 34. The samples used here are the unsmoothed ones.
      ++p.levelHistogram[static_cast<std::size_t>((3 + 2 * m) / 6)];
    }
  // The factor is 0.03 rather than 0.01 because the count is compared with sums of three bins: 0.1
  // percent of 1,000,000 pixels gives 3000.
  std::int64_t count = rounded(static_cast<double>(pixels) * p.shadowAndHighlightPercent * 0.03);
  // If no sum reaches the count, shadow stays 255 and highlight stays 3. Their difference is then
  // negative, and buildTables falls back to the plain stretch.
  std::int32_t shadow = 255;
  for (std::int32_t k = 3; k <= 255; ++k)
    if (around(p.levelHistogram, k) >= count) {
      shadow = k;
      break;
    }
  // Halved after the shadow search, so it affects only the highlight, which can then be found at a
  // higher level.
  if (raised) count /= 2;
  std::int32_t highlight = 3;
  for (std::int32_t k = 252; k >= 3; --k)
    if (around(p.levelHistogram, k) >= count) {
      highlight = k;
      break;
    }
  p.shadow = static_cast<typename ImaEBPGainAndOffsetParams<T>::P>(shadow);
  p.highlight = static_cast<typename ImaEBPGainAndOffsetParams<T>::P>(highlight);
}

// Needs the results of measure and replaces shadow and highlight by their scaled values, so a
// second call without a new measure would scale 12-bit values twice.
template <class T>
void ImaEBPGainAndOffsetOp<T>::buildTables() {
  using namespace ima_ebp_gain_and_offset_op;
  ImaEBPGainAndOffsetParams<T> &p = *params;
  using P = typename ImaEBPGainAndOffsetParams<T>::P;
  const std::int32_t scale = maxValue == 4095 ? 16 : 1;
  std::int32_t shadow = p.shadow, highlight = p.highlight;
  // Compared before scaling, since the thresholds are in 8-bit levels too. The plain case covers
  // tones that already reach far enough at both ends, and a span of at most 63 levels.
  const bool plain =
      (shadow <= p.shadowThreshold && highlight >= p.highlightThreshold) || highlight - shadow <= 63;
  std::int32_t shadowTarget = shadow, highlightTarget = highlight;
  if (!plain) {
    // A shadow of 60 above its threshold moves down to 40. A highlight of 200 moves up to 213 in
    // the milder form and to 227 in the other.
    shadowTarget = shadow > p.shadowThreshold ? (2 * shadow) / 3 : shadow;
    highlightTarget =
        raised || p.shadowAndHighlightMethod == 1 ? (3 * highlight + 255) / 4 : (highlight + 255) / 2;
  }
  shadow *= scale;
  highlight *= scale;
  shadowTarget *= scale;
  highlightTarget *= scale;
  p.shadow = static_cast<P>(shadow);
  p.highlight = static_cast<P>(highlight);
  p.shadowTarget = static_cast<P>(shadowTarget);
  p.highlightTarget = static_cast<P>(highlightTarget);
  // Three slopes make a curve through (0, 0), the shadow point, the highlight point and (maxValue,
  // maxValue). With 60 to 40 and 200 to 227 in 8-bit they are about 0.67, 1.34 and 0.51: the
  // midtones gain contrast and the ends lose it.
  const double slopeLow = shadow >= 1 ? static_cast<double>(shadowTarget) / shadow : 1.0;
  p.midtoneSlope =
      plain ? 1.0 : highlight > shadow ? static_cast<double>(highlightTarget - shadowTarget) / (highlight - shadow) : 1.0;
  const double slopeHigh =
      highlight < maxValue ? static_cast<double>(maxValue - highlightTarget) / (maxValue - highlight) : 1.0;
  for (std::size_t b = 0; b < 3; ++b) {
    const bool stretched = p.range[b] >= 1;
    // The black point is scaled to code values, but the gain is a ratio and stays the same for
    // both code ranges.
    const double e = stretched ? static_cast<double>(p.black[b]) * scale : 0.0;
    const double g = stretched ? 255.0 / p.range[b] : 1.0;
    std::vector<T> &table = p.bandTable[b];
    table.resize(static_cast<std::size_t>(maxValue) + 1);
    if (plain) {
      for (std::int32_t v = 0; v <= maxValue; ++v)
        table[static_cast<std::size_t>(v)] = static_cast<T>(held((v - e) * g, maxValue));
      continue;
    }
    // The knees are carried back through the stretch, so the loop can compare input codes. With
    // black 10, range 170 and so g = 1.5, a shadow of 60 lies at input 10 + 40 = 50.
    const std::int32_t t0 = static_cast<std::int32_t>(std::min<double>(std::trunc(e + shadow / g), maxValue));
    const std::int32_t t1 = static_cast<std::int32_t>(std::min<double>(std::trunc(e + highlight / g), maxValue));
    for (std::int32_t v = 0; v <= maxValue; ++v) {
      const double x = (v - e) * g;
      double y;
      if (v <= t0)
        y = x * slopeLow;
      else if (v <= t1)
        y = p.midtoneSlope * (x - shadow) + shadowTarget;
      else
        y = slopeHigh * (x - highlight) + highlightTarget;
      // Rounded first, then held: a value just below 0 rounds to 0.
      const std::int64_t r = rounded(y);
      table[static_cast<std::size_t>(v)] = static_cast<T>(r < 0 ? 0 : r > maxValue ? maxValue : r);
    }
  }
}

template <class T>
void ImaEBPGainAndOffsetOp<T>::genRect(ImaRectBuffer &buffer, int) {
  // The output buffer also serves as the working copy, so it must be measured completely before
  // the lookup at the end overwrites it.
  if (!imaReadPrivateCopy(*image, buffer))
    throw ImaError(3, "The input image could not be read.", ima_ebp_gain_and_offset_op::kImaEBPGainAndOffsetOpFile,
                   __LINE__);
  // The histogram and table lookups that follow use samples as indices without a test, so each
  // must lie within 0 to maxValue.
  imaEBPClampSamples<T>(buffer, maxValue);
  ImaEBPGainAndOffsetParams<T> &p = *params;
  p.width = buffer.getRect().width;
  p.height = buffer.getRect().height;
  p.bands = buffer.getDataOrg()->numBands;
  p.tableSize = maxValue + 1;
  p.blackOffsetPercent = blackOffsetPercent;
  p.whiteOffsetPercent = whiteOffsetPercent;
  p.shadowAndHighlightPercent = shadowAndHighlightPercent;
  p.blackOffsetMethod = blackOffsetMethod;
  p.whiteOffsetMethod = whiteOffsetMethod;
  p.shadowAndHighlightMethod = shadowAndHighlightMethod;
  const std::int32_t shift = maxValue == 4095 ? 4 : 0;
  // Thresholds are given in code values and compared with 8-bit levels: for 12-bit data 960
  // becomes 60.
  p.shadowThreshold = static_cast<std::int16_t>(shadowThreshold >> shift);
  p.highlightThreshold = static_cast<std::int16_t>(highlightThreshold >> shift);
  p.applyFilter = applyFilter;
  // The sizes and settings are already stored when an empty request returns here; the measured
  // values are left as they were.
  if (p.width <= 0 || p.height <= 0) return;
  measure(buffer);
  buildTables();
  for (std::size_t b = 0; b < 3; ++b) {
    const ImaPlaneView<T> plane(buffer, static_cast<std::int32_t>(b));
    const T *table = p.bandTable[b].data();
    for (std::int32_t y = 0; y < plane.height; ++y) {
      T *row = plane.row(y);
      for (std::int32_t x = 0; x < plane.width; ++x) {
        T &v = row[static_cast<std::ptrdiff_t>(x) * plane.pixel];
        v = table[static_cast<std::size_t>(v)];
      }
    }
  }
  for (std::size_t b = 0; b < 3; ++b) {
    // Swapping with an empty temporary releases the memory, which clear() would not guarantee. The
    // scalar results, such as the points, ranges, gain and slope, stay in params.
    std::vector<std::int32_t>().swap(p.bandHistogram[b]);
    std::vector<std::uint8_t>().swap(p.stretchTable[b]);
    std::vector<T>().swap(p.bandTable[b]);
  }
  std::vector<std::int32_t>().swap(p.levelHistogram);
}

// The member bodies are defined in this source file, so another sample type needs its own
// instantiation here.
template class ImaEBPGainAndOffsetOp<unsigned char>;
template class ImaEBPGainAndOffsetOp<short>;
template class ImaEBPGainAndOffsetOp<unsigned short>;
