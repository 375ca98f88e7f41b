/*
 * Resamples one tile in double precision for each sample type. genRect copies where it can, and
 * otherwise fetches an edge-extended input block, obtains the shared tables and hands both to
 * bilinear or bicubic. The tables cover the whole output, so tiles index them by absolute output
 * position, while block offsets are relative to the block's origin. An exact fraction of 0 means
 * that the further tap may be absent from the block, so the passes test for it.
 */
#include "ImaResampleOpT.h"

#include <typeinfo>
#include <vector>

#include "ImaResampleBlock.h"
#include "imaEdgeExtendedInput.h"
#include "imaRoundHalfAway.h"

// Indexes become floor(u) instead of the first tap, as buildTables measures its fractions from
// them; the flag must therefore change before the first build. NEAREST indexes were already built
// by the base and do not depend on it. The lock belongs to the base class, so it exists before the
// tables that refer to it.
template <class T>
ImaResampleOpT<T>::ImaResampleOpT(const DroskSmartPtr<Ima2DImage> &image_, std::int32_t outWidth_,
                                  std::int32_t outHeight_, std::int32_t resamplingType_, T minValue_, T maxValue_)
    : ImaResampleOp(image_, outWidth_, outHeight_, resamplingType_), minValue(minValue_), maxValue(maxValue_),
      tables(tableLock) {
  if (resamplingType == ImaResamplingType::BILINEAR || resamplingType == ImaResamplingType::BICUBIC)
    firstTapIndex = false;
}

template <class T>
ImaResampleOpT<T>::~ImaResampleOpT() = default;

template <class T>
bool ImaResampleOpT<T>::outputInfo(ImaOutputInfo &info, int) {
  return typedDescription(info, ImaDataType(typeid(T), sizeof(T)), "input datatype does not match the templated datatype",
                          !(maxValue < minValue),
                          "Min value should not be greater than Max Value when using BICUBIC resampling");
}

template <class T>
void ImaResampleOpT<T>::buildTables(RealTables &t) const {
  // The indexes come first because every fraction below is taken from them. The other vectors are
  // appended to, so the table object must arrive empty.
  buildIndexes(t);
  for (std::int32_t j = 0; j < outHeight; ++j) t.yFractions.push_back(fraction(j, inHeight, outHeight, t.yIndex[j]));
  if (resamplingType == ImaResamplingType::BILINEAR) {
    for (std::int32_t i = 0; i < outWidth; ++i) t.xWeights.push_back(fraction(i, inWidth, outWidth, t.xIndex[i]));
    t.yWeights = t.yFractions;
    return;
  }
  double w[4];
  for (std::int32_t i = 0; i < outWidth; ++i) {
    cubicWeights(fraction(i, inWidth, outWidth, t.xIndex[i]), w);
    // Weights for output column i start at 4 * i, the layout bicubic relies on.
    t.xWeights.insert(t.xWeights.end(), w, w + 4);
  }
  for (const double fy : t.yFractions) {
    cubicWeights(fy, w);
    t.yWeights.insert(t.yWeights.end(), w, w + 4);
  }
}

template <class T>
T ImaResampleOpT<T>::stored(double v, bool clamp) const {
  // Bounds are applied to the double before rounding, so an overshoot never reaches the conversion
  // to T: with a maximum of 255, 286.875 gives 255.
  if (clamp) {
    if (v < static_cast<double>(minValue)) return minValue;
    if (v > static_cast<double>(maxValue)) return maxValue;
  }
  return imaRoundHalfAway<T>(v);
}

template <class T>
void ImaResampleOpT<T>::bilinear(ImaRectBuffer &buffer, const ImaRect &r, ImaRectBuffer &block,
                                 const RealTables &t) const {
  const ImaResampleBlock<T> in(block, buffer);
  for (std::int32_t band = 0; band < in.bands; ++band)
    for (std::int32_t y = r.y; y <= r.bottom(); ++y) {
      const double fy = t.yWeights[y];
      const T *row0 = in.at(in.source.x, t.yIndex[y], band);
      // The pointer is formed for every row but read only when fy is not 0, since the block may
      // end at row0.
      const T *row1 = row0 + in.line;
      T *target = in.outputRow(buffer, y, band);
      for (std::int32_t x = r.x; x <= r.right(); ++x) {
        // Bands are interleaved in the block, so the right-hand neighbour of a sample lies
        // in.bands further on.
        const std::ptrdiff_t m = static_cast<std::ptrdiff_t>(t.xIndex[x] - in.source.x) * in.bands, next = m + in.bands;
        const double fx = t.xWeights[x];
        const double p00 = row0[m];
        T &o = target[in.outputColumn(x)];
        // Each case reads only the neighbours that have weight. With 10 and 20 above, 30 and 40
        // below, fx = 0.25 and fy = 0.5, a is 12.5, c is 32.5 and the result 22.5, stored as 23
        // for an integer type. No clamp is needed, as interpolation stays between its samples.
        if (fy != 0 && fx != 0) {
          const double a = p00 + (row0[next] - p00) * fx;
          const double c = row1[m] + (row1[next] - row1[m]) * fx;
          o = stored(a + (c - a) * fy, false);
        } else if (fy != 0) {
          o = stored(p00 + fy * (row1[m] - p00), false);
        } else if (fx != 0) {
          o = stored(p00 + (row0[next] - p00) * fx, false);
        } else {
          o = row0[m];
        }
      }
    }
}

template <class T>
void ImaResampleOpT<T>::bicubic(ImaRectBuffer &buffer, const ImaRect &r, ImaRectBuffer &block,
                                const RealTables &t) const {
  const ImaResampleBlock<T> in(block, buffer);
  const std::ptrdiff_t line = in.line;
  // One spare 0 past the block: a column whose position falls on an input
  // column (fraction 0) still reads its tap at +2, with weight 0, one past
  // what the block holds.
  std::vector<double> row(static_cast<std::size_t>(in.source.width) + 1);
  for (std::int32_t y = r.y; y <= r.bottom(); ++y) {
    const double ty = t.yFractions[y];
    const double *wy = t.yWeights.data() + 4 * static_cast<std::ptrdiff_t>(y);
    for (std::int32_t band = 0; band < in.bands; ++band) {
      const T *p = in.at(in.source.x, t.yIndex[y], band);
      // On an input row the block may lack the row at +2, so the samples are taken as they are
      // instead of being multiplied by 0, 1, 0, 0.
      if (ty != 0) {
        for (std::int32_t c = 0; c < in.source.width; ++c) {
          const T *s = p + static_cast<std::ptrdiff_t>(c) * in.bands;
          // The vertical sums stay unrounded and unclamped in double; only the final value is
          // bounded.
          row[c] = s[-line] * wy[0] + s[0] * wy[1] + s[line] * wy[2] + s[2 * line] * wy[3];
        }
      } else {
        for (std::int32_t c = 0; c < in.source.width; ++c) row[c] = p[static_cast<std::ptrdiff_t>(c) * in.bands];
      }
      T *target = in.outputRow(buffer, y, band);
      for (std::int32_t x = r.x; x <= r.right(); ++x) {
        // The index is floor(u), so 1 comes off to reach the first tap. When enlarging 4 columns
        // to 8, the block starts at -2 and column 0 has index -1, giving offset 0.
        const double *taps = row.data() + (t.xIndex[x] - 1 - in.source.x);
        const double *w = t.xWeights.data() + 4 * static_cast<std::ptrdiff_t>(x);
        // Samples 0, 255, 255, 0 at fraction 0.5 give 286.875, which is why this result is
        // clamped.
        const double v = taps[0] * w[0] + taps[1] * w[1] + taps[2] * w[2] + taps[3] * w[3];
        target[in.outputColumn(x)] = stored(v, true);
      }
    }
  }
}

template <class T>
void ImaResampleOpT<T>::genRect(ImaRectBuffer &buffer, int) {
  if (copiedAtSameSize(buffer)) return;
  const ImaRect r = outputPart(buffer);
  if (r.isEmpty()) return;
  if (resamplingType == ImaResamplingType::NEAREST) {
    copyNearest<T>(buffer);
    return;
  }
  // Any other type leaves the buffer unwritten, and returns before sourceRect could throw for it.
  if (resamplingType != ImaResamplingType::BILINEAR && resamplingType != ImaResamplingType::BICUBIC) return;
  // The rectangle may reach past the image, so the block is fetched with its edges extended. The
  // pointer keeps it alive until the pass is done.
  const DroskSmartPtr<ImaRectBuffer> block = imaEdgeExtendedInput<T>(
      *image, sourceRect(inWidth, inHeight, outWidth, outHeight, resamplingType, r));
  // Nothing in the tables depends on the working buffer's layout: one key.
  const RealTables &t = tables.get(inWidth, inHeight, 0, [this](RealTables &made) { buildTables(made); });
  if (resamplingType == ImaResamplingType::BILINEAR)
    bilinear(buffer, r, *block, t);
  else
    bicubic(buffer, r, *block, t);
}

// A type added here also needs its copyNearest instantiation in the base's source file.
template class ImaResampleOpT<unsigned char>;
template class ImaResampleOpT<short>;
template class ImaResampleOpT<unsigned short>;
template class ImaResampleOpT<float>;
