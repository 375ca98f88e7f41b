/*
 * Filters the whole image inside genRect. A padded copy of the input yields the noise level, and
 * the coring threshold, the gains and the colour smoothing size all follow from that number. The
 * inner pixels are split into y, c1 and c2; y gets its detail back through two tables, c1 and c2
 * are only smoothed, and the three are turned back into bands. The planes cover the full image
 * even when a smaller rectangle is asked for.
 */
#include "ImaEBPNoiseFilterOp.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "ImaEBPNoiseFilterOperationBase.h"
#include "ImaError.h"
#include "ImaPadOpT.h"
#include "ImaPlaneView.h"
#include "imaBinomialSmooth.h"
#include "imaEBPFrame.h"
#include "imaReadPrivateCopy.h"
#include "imaSmoothK8.h"
#include "imaSmoothS131.h"

namespace ima_ebp_noise_filter_op {

const char *const kImaEBPNoiseFilterOpFile = "ImaEBPNoiseFilterOp";

inline std::int32_t rounded(double x) {
  // Positive halves go up: 2.5 gives 3. The limits come before the cast because converting a
  // double outside the integer range is undefined.
  const double t = std::trunc(x + 0.50000000001);
  return t > 2e9 ? 2000000000 : t < -2e9 ? -2000000000 : static_cast<std::int32_t>(t);
}

}  // namespace ima_ebp_noise_filter_op

template <class T>
ImaEBPNoiseFilterOp<T>::ImaEBPNoiseFilterOp(const DroskSmartPtr<Ima2DImage> &image_, T maxValue_, float coringLevel_,
                                            float boost_, float filterSize_, ImaPadOp::Pad pad_, double padValue_)
    : image(image_),
      maxValue(maxValue_),
      coringLevel(coringLevel_),
      boost(boost_),
      filterSize(filterSize_),
      pad(pad_),
      padValue(padValue_) {
  // The margin of one pixel gives border pixels a full 3 x 3 neighbourhood in measureNoise.
  const DroskSmartPtr<ImaImageOp> padOp(new ImaPadOpT<T>(image, 1, pad, imaEBPPadFill<T>(padValue)));
  padded = DroskSmartPtr<Ima2DImage>(new Ima2DImage(padOp, nullptr));
}

template <class T>
ImaEBPNoiseFilterOp<T>::~ImaEBPNoiseFilterOp() = default;

template <class T>
bool ImaEBPNoiseFilterOp<T>::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  const std::string checked =
      ImaEBPNoiseFilterOperationBase::checkParameters(coringLevel, boost, filterSize, pad, padValue);
  return imaEBPDescribe(info, *image, checked, ImaDataType(typeid(T), sizeof(T)), "ImaEBPNoiseFilterOp", true);
}

template <class T>
bool ImaEBPNoiseFilterOp<T>::acceptsDataOrg(const ImaDataOrg &org, int) {
  return imaEBPAcceptsWholeImage(org, *image);
}

template <class T>
float ImaEBPNoiseFilterOp<T>::measureNoise(ImaRectBuffer &buffer, std::int32_t w, std::int32_t h) const {
  const ImaPlaneView<T> red(buffer, 0), blue(buffer, 2);
  const auto span = static_cast<std::size_t>(w) + 2;
  // e = band 0 - band 2 over three padded rows, and their sums by column.
  std::vector<std::int32_t> e[3] = {std::vector<std::int32_t>(span), std::vector<std::int32_t>(span),
                                    std::vector<std::int32_t>(span)};
  std::vector<std::int32_t> columns(span);
  const auto load = [&](std::vector<std::int32_t> &row, std::int32_t y) {
    const T *r = red.row(y), *b = blue.row(y);
    for (std::size_t x = 0; x < span; ++x) {
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(x) * red.pixel;
      row[x] = static_cast<std::int32_t>(r[at]) - static_cast<std::int32_t>(b[at]);
    }
  };
  load(e[0], 0);
  load(e[1], 1);
  // 64-bit sums: |d| reaches 16 x 4095, whose square leaves 32 bits.
  std::int64_t sum = 0;
  for (std::int32_t y = 1; y <= h; ++y) {
    // Row y + 1 replaces row y - 2, which has the same slot modulo 3, so each row is loaded only
    // once.
    load(e[(y + 1) % 3], y + 1);
    const std::int32_t *above = e[(y - 1) % 3].data(), *here = e[y % 3].data(), *below = e[(y + 1) % 3].data();
    for (std::size_t x = 0; x < span; ++x) columns[x] = above[x] + here[x] + below[x];
    for (std::size_t x = 1; x <= static_cast<std::size_t>(w); ++x) {
      // 8 x centre less the eight neighbours: 9 x centre less the 3 x 3 sum.
      const std::int64_t d = 9 * static_cast<std::int64_t>(here[x]) - (columns[x - 1] + columns[x] + columns[x + 1]);
      // Adds d squared over 64, rounded. One inner pixel whose e is 8 in an otherwise zero area
      // has d = 64, and its eight neighbours have d = -8, so together they add 64 + 8 x 1 = 72.
      sum += (d * d + 32) >> 6;
    }
  }
  // A single pixel has no noise to measure.
  const std::int64_t divisor = 64 * (static_cast<std::int64_t>(w) * h) - 64;
  if (divisor <= 0) return 0.0f;
  // 12-bit samples are about 16 times larger, so the sum of squares is divided by 16 x 16 to match
  // the 8-bit scale.
  const double s = maxValue == 4095 ? static_cast<double>(sum) / 256 : static_cast<double>(sum);
  return static_cast<float>(s / static_cast<double>(divisor));
}

template <class T>
void ImaEBPNoiseFilterOp<T>::genRect(ImaRectBuffer &output, int) {
  using namespace ima_ebp_noise_filter_op;
  const ImaRect &whole = image->imageRect();
  const std::int32_t w = whole.width, h = whole.height;
  if (w <= 0 || h <= 0) return;
  const ImaRect &rect = output.getRect();
  // The rectangle later indexes the w x h planes directly, so it must lie inside them.
  if (rect.x < 0 || rect.y < 0 || rect.x + rect.width > w || rect.y + rect.height > h)
    throw ImaError(3, "The EBP noise filter can only produce rectangles of its image.", kImaEBPNoiseFilterOpFile,
                   __LINE__);
  DroskSmartPtr<ImaRectBuffer> input(
      new ImaRectBuffer(padded->imageRect(), 3, PixelInterleaved, ImaDataType(typeid(T), sizeof(T))));
  if (!imaReadPrivateCopy(*padded, *input))
    throw ImaError(3, "The input image could not be read.", kImaEBPNoiseFilterOpFile, __LINE__);
  // Must come before the measurement and the split: the bound on d and the fit of c1 and c2 in T
  // both rest on samples within 0..maxValue.
  imaEBPClampSamples<T>(*input, maxValue);
  const float s = noiseLevel = measureNoise(*input, w, h);

  const std::int32_t max = maxValue, mid = (max + 1) / 2;
  // With the 8-bit defaults (20, 2, 10) and s = 0.3 the threshold is 6, the chroma size 3, the
  // fine gain 1.0 and the coarse gain 0.8. The threshold and gains are capped for noisier images;
  // the chroma size is not.
  const std::int32_t coreThreshold = std::min(rounded(coringLevel * s), max == 255 ? 10 : 160);
  const std::int32_t chromaSize = rounded(filterSize * s);
  const double fineGain = std::min(static_cast<double>(s) * boost + 0.4, 1.5);
  const double coarseGain = std::min(static_cast<double>(s) * boost + 0.2, 1.0);

  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  std::vector<T> y(n), c1(n), c2(n);
  const ImaPlaneView<T> r(*input, 0), g(*input, 1), b(*input, 2);
  for (std::int32_t j = 0; j < h; ++j)
    for (std::int32_t i = 0; i < w; ++i) {
      const std::int32_t rv = r.at(i + 1, j + 1), gv = g.at(i + 1, j + 1), bv = b.at(i + 1, j + 1);
      const std::size_t at = static_cast<std::size_t>(j) * static_cast<std::size_t>(w) + static_cast<std::size_t>(i);
      y[at] = static_cast<T>((rv + gv + bv) / 3);
      // For 8-bit samples mid is 128 and both differences stay within -127..127, so c1 and c2 hold
      // 1..255.
      c1[at] = static_cast<T>(mid + (2 * gv - rv - bv) / 4);
      c2[at] = static_cast<T>(mid + (bv - rv) / 2);
    }
  // The planes hold all that is still needed of the padded copy.
  input = DroskSmartPtr<ImaRectBuffer>();
  if (s > 0.25f) imaSmoothK8(y.data(), w, h);

  {
    std::vector<T> d3 = y, d5 = y;
    imaSmoothS131(d3.data(), w, h);
    imaBinomialSmoothPlane(5, d5.data(), w, h);
    const auto detail = [&](T &smooth, T v) {
      // Detail is stored around mid so that it fits T and can index the tables directly.
      smooth = static_cast<T>(std::clamp<std::int32_t>(v + mid - smooth, 0, max));
    };
    for (std::size_t i = 0; i < n; ++i) {
      detail(d3[i], y[i]);
      detail(d5[i], y[i]);
    }
    std::vector<std::int32_t> fine(static_cast<std::size_t>(max) + 1), coarse(fine.size());
    for (std::int32_t v = 0; v <= max; ++v) {
      const std::int32_t e = v - mid, t = coreThreshold;
      // Coring moves detail towards zero by t, which avoids a jump at the threshold. With t = 6, v
      // = 138 has e = 10 and is cored to 4; the fine table then holds 4 at gain 1.0 and the coarse
      // one 3 at gain 0.8.
      const std::int32_t cored = e < -t ? e + t : e >= t ? e - t : 0;
      const bool inside = e >= -t && e < t;
      fine[static_cast<std::size_t>(v)] = inside ? 0 : rounded(cored * fineGain);
      coarse[static_cast<std::size_t>(v)] = inside ? 0 : rounded(cored * coarseGain);
    }
    for (std::size_t i = 0; i < n; ++i)
      y[i] = static_cast<T>(std::clamp<std::int64_t>(static_cast<std::int64_t>(y[i]) +
                                                         fine[static_cast<std::size_t>(d3[i])] +
                                                         coarse[static_cast<std::size_t>(d5[i])],
                                                     0, max));
  }

  for (std::vector<T> *c : {&c1, &c2}) {
    imaSmoothK8(c->data(), w, h);
    // Sizes 4 and 5 share a branch, and sizes below 3 still get the last smoothing, so each colour
    // plane is smoothed twice even at noise level 0.
    if (chromaSize > 5)
      imaBinomialSmoothPlane(9, c->data(), w, h);
    else if (chromaSize > 3)
      imaBinomialSmoothPlane(5, c->data(), w, h);
    else if (chromaSize == 3)
      imaBinomialSmoothPlane(3, c->data(), w, h);
    else
      imaSmoothS131(c->data(), w, h);
  }

  const ImaPlaneView<T> out[3] = {{output, 0}, {output, 1}, {output, 2}};
  const auto held = [max](std::int32_t v) { return static_cast<T>(std::clamp(v, 0, max)); };
  for (std::int32_t j = 0; j < rect.height; ++j)
    for (std::int32_t i = 0; i < rect.width; ++i) {
      const std::size_t at = static_cast<std::size_t>(rect.y + j) * static_cast<std::size_t>(w) +
                             static_cast<std::size_t>(rect.x + i);
      const std::int32_t lv = y[at], u = c1[at] - mid, v = c2[at] - mid;
      // Undoes the split; the + 3 rounds the division by 6. Bands 100, 140, 120 give lv = 120, u =
      // 15, v = 10 and, if unsmoothed, return as 120 - 10 - 10, 120 + 20 and 120 - 10 + 10.
      out[0].at(i, j) = held(lv - (4 * u + 3) / 6 - v);
      out[1].at(i, j) = held(lv + (8 * u + 3) / 6);
      out[2].at(i, j) = held(lv - (4 * u + 3) / 6 + v);
    }
}

// The header declares these instantiations extern, so a further sample type needs a line in both
// places.
template class ImaEBPNoiseFilterOp<unsigned char>;
template class ImaEBPNoiseFilterOp<short>;
template class ImaEBPNoiseFilterOp<unsigned short>;
