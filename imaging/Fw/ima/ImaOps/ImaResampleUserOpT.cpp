/*
 * Renders output rectangles by running the caller's two kernels over an edge-extended block of the
 * input. outputInfo() checks the sample type before handing over to the shared parameter checks.
 * genRect() clips the request, fetches the source block and takes the horizontal weights from the
 * shared lazy tables. For each output row and band it then collapses the rows into doubles and
 * filters that line across, so rounding happens once, at the very end.
 */
#include "ImaResampleUserOpT.h"

#include <typeinfo>
#include <vector>

#include "ImaError.h"
#include "ImaResampleBlock.h"
#include "imaEdgeExtendedInput.h"
#include "imaRoundHalfAway.h"

namespace ima_resample_user_op_t {

const char *const kImaResampleUserOpTFile = "ImaResampleUserOp";

}  // namespace ima_resample_user_op_t

template <class T>
ImaResampleUserOpT<T>::ImaResampleUserOpT(const DroskSmartPtr<Ima2DImage> &image_, std::int32_t outWidth_,
                                          std::int32_t outHeight_, Function xKernel_, std::int32_t xTaps_,
                                          Function yKernel_, std::int32_t yTaps_, T minValue_, T maxValue_)
    : ImaResampleUserOp(image_, outWidth_, outHeight_, xKernel_, xTaps_, yKernel_, yTaps_), minValue(minValue_),
      maxValue(maxValue_) {}

template <class T>
ImaResampleUserOpT<T>::~ImaResampleUserOpT() = default;

template <class T>
bool ImaResampleUserOpT<T>::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  if (info.getDataType() != ImaDataType(typeid(T), sizeof(T))) {
    info.setError(ImaError(603, "Inptut data type does not match expected type in ImaResampleUserOpT<TYPE>::outputInfo(..)",
                           ima_resample_user_op_t::kImaResampleUserOpTFile, __LINE__));
    return false;
  }
  return checkedDescription(info);
}

template <class T>
void ImaResampleUserOpT<T>::genRect(ImaRectBuffer &buffer, int) {
  const ImaRect r = buffer.getRect().intersect(ImaRect(0, 0, outWidth, outHeight));
  if (r.isEmpty()) return;
  // Only the functions are tested here; sourceRect() below throws for bad tap counts, and does so
  // before they size the vectors.
  if (xKernel == nullptr || yKernel == nullptr)
    throw ImaError(13, "The interpolation function must be set and its size must be at least 1",
                   ima_resample_user_op_t::kImaResampleUserOpTFile, __LINE__);
  // The source rectangle can reach past the image, with negative coordinates too, hence the
  // edge-extended block.
  const DroskSmartPtr<ImaRectBuffer> block = imaEdgeExtendedInput<T>(*image, sourceRect(r));
  const Tables &t = tables.get(inWidth, inHeight, 1, [this](Tables &made) { buildWeights(made, 1); });
  const ImaResampleBlock<T> in(*block, buffer);
  const ImaRect &src = in.source;
  const std::ptrdiff_t line = in.line;
  std::vector<double> wy(static_cast<std::size_t>(yTaps)), row(static_cast<std::size_t>(src.width));
  const std::int32_t yBack = (yTaps - 1) / 2, xBack = (xTaps - 1) / 2;
  for (std::int32_t y = r.y; y <= r.bottom(); ++y) {
    // The vertical offset is worked out as buildWeights() does it for columns, but the weights are
    // computed once per output row and shared by its bands.
    const std::int64_t n = (2 * static_cast<std::int64_t>(y) + 1) * inHeight -
                           static_cast<std::int64_t>(outHeight) * (2 * static_cast<std::int64_t>(t.yIndex[y]) + 1);
    const double ty = static_cast<double>(n) / (2.0 * outHeight);
    for (std::int32_t k = 0; k < yTaps; ++k) wy[k] = yKernel(k - ty - yBack);
    for (std::int32_t band = 0; band < in.bands; ++band) {
      const T *first = in.at(src.x, t.yIndex[y] - yBack, band);
      for (std::int32_t c = 0; c < src.width; ++c) {
        const T *s = first + static_cast<std::ptrdiff_t>(c) * in.bands;
        double sum = 0;
        // Samples of one band lie in.bands elements apart along a row, and line elements lead to
        // the next row.
        for (std::int32_t k = 0; k < yTaps; ++k) sum += s[k * line] * wy[k];
        row[c] = sum;
      }
      T *target = in.outputRow(buffer, y, band);
      for (std::int32_t x = r.x; x <= r.right(); ++x) {
        // row starts at input column src.x, so that is subtracted. The first output column
        // therefore starts at offset 0, and the last tap of the last column lands on src.width -
        // 1.
        const double *taps = row.data() + (t.xIndex[x] - xBack - src.x);
        const double *w = t.xWeights.data() + static_cast<std::ptrdiff_t>(x) * xTaps;
        double s = 0;
        for (std::int32_t k = 0; k < xTaps; ++k) s += taps[k] * w[k];
        T v;
        // Clamping comes before rounding so that the converted value fits T: with bounds 0 and
        // 255, 300.2 becomes 255 and 254.5 rounds to 255.
        if (s < static_cast<double>(minValue))
          v = minValue;
        else if (s > static_cast<double>(maxValue))
          v = maxValue;
        else
          v = imaRoundHalfAway<T>(s);
        target[in.outputColumn(x)] = v;
      }
    }
  }
}

// The member templates are defined here, so other sources can link only against these four sample
// types.
template class ImaResampleUserOpT<unsigned char>;
template class ImaResampleUserOpT<short>;
template class ImaResampleUserOpT<unsigned short>;
template class ImaResampleUserOpT<float>;
