/*
 * Shrinks an image by a whole factor, making each output sample from the sum of a square block of
 * source samples divided by the block's area. outputInfo checks the source and announces the
 * reduced size. compute scales the wanted rectangle up to source coordinates, obtains those
 * samples in place or as a copy, and averages them band by band.
 */
#include "ImaBlockAverageOpTT.h"

#include "ImaError.h"
#include "ImaPlaneView.h"
#include "divideHalfAwayFromZero.h"

namespace ima_block_average_op_tt {

const char *const kImaBlockAverageOpTTFile = "ImaBlockAverageOp";

// Sums every f x f block of the source buffer into the output's samples,
// in the sum type Sum, a block row at a time.
template <class T, class Sum>
void averageBlocks(ImaRectBuffer &from, ImaRectBuffer &output, std::int32_t f) {
  const std::int32_t area = f * f;
  const std::int32_t bands = output.getDataOrg()->numBands;
  for (std::int32_t band = 0; band < bands; ++band) {
    const ImaPlaneView<T> in(from, band), out(output, band);
    for (std::int32_t y = 0; y < out.height; ++y) {
      T *target = out.row(y);
      for (std::int32_t x = 0; x < out.width; ++x) {
        Sum sum = 0;
        for (std::int32_t v = 0; v < f; ++v) {
          // Blocks are counted from the start of both views, which works because compute requests
          // the source rectangle scaled by the same factor. With f = 3, output x = 2, y = 1 starts
          // at source row 3, column 6.
          const T *source = in.row(y * f + v) + static_cast<std::ptrdiff_t>(x) * f * in.pixel;
          for (std::int32_t u = 0; u < f; ++u) sum += source[u * in.pixel];
        }
        target[x * out.pixel] = static_cast<T>(divideHalfAwayFromZero(sum, area));
      }
    }
  }
}

}  // namespace ima_block_average_op_tt

template <class T, class S>
ImaBlockAverageOpTT<T, S>::ImaBlockAverageOpTT(const DroskSmartPtr<Ima2DImage> &source, std::int32_t factor)
    : ImaBlockAverageOpBase(source, factor) {}

template <class T, class S>
ImaBlockAverageOpTT<T, S>::~ImaBlockAverageOpTT() = default;

// Reports a refusal through both status and info and returns false, whereas compute throws.
template <class T, class S>
bool ImaBlockAverageOpTT<T, S>::outputInfo(ImaOutputInfo &info, int) {
  using ima_block_average_op_tt::kImaBlockAverageOpTTFile;
  const ConstDroskSmartPtr<ImaDataOrg> org = source->dataOrg();
  if (org.isNull() || org->getDataType() != ImaDataType::Short) {
    status = ImaError(603, "Input data type does not match expected type", kImaBlockAverageOpTTFile, __LINE__);
    info.setError(status);
    return false;
  }
  if (factor < 1) {
    status = ImaError(13, "factor must be positive", kImaBlockAverageOpTTFile, __LINE__);
    info.setError(status);
    return false;
  }
  const ImaRect &whole = source->imageRect();
  info.dataOrg = org;
  // The division drops an incomplete last block: a width of 101 with factor 2 gives 50, so no
  // block reaches past the source's edge.
  info.setSize(whole.width / factor, whole.height / factor);
  return true;
}

template <class T, class S>
void ImaBlockAverageOpTT<T, S>::compute(ImaRectBuffer &output) {
  using namespace ima_block_average_op_tt;
  // Tested again because compute does not rely on outputInfo having been called first.
  if (factor < 1) throw ImaError(153, "BlockAverage factor must be positive", kImaBlockAverageOpTTFile, __LINE__);
  const ImaRect &rect = output.getRect();
  if (rect.width <= 0 || rect.height <= 0) return;
  const std::int32_t bands = output.getDataOrg()->numBands;
  // With factor 2, an output rectangle at (10, 5) of 50 x 20 needs the source at (20, 10) of 100 x
  // 40.
  const ImaRect wanted(rect.x * factor, rect.y * factor, rect.width * factor, rect.height * factor);
  // A source that holds the rectangle in one tile is read in place.
  DroskSmartPtr<ImaRectBuffer> from = source->getData(wanted, false);
  if (from.isNull()) {
    // The copy covers the same rectangle as an in-place tile would, so averageBlocks needs no
    // second case.
    from = DroskSmartPtr<ImaRectBuffer>(new ImaRectBuffer(wanted, bands, PixelInterleaved, ImaDataType(ImaDataType::Short)));
    if (!source->getRect(from, true)) throw ImaError(3, "BlockAverage could not read its source", kImaBlockAverageOpTTFile, __LINE__);
  }
  // Sums of four 16-bit samples fit 32 bits; larger blocks add in S.
  if (factor == 2)
    averageBlocks<T, std::int32_t>(*from, output, factor);
  else
    averageBlocks<T, S>(*from, output, factor);
}

// Blocks other than 2 x 2 are summed in double, which holds whole numbers exactly up to 2^53.
template class ImaBlockAverageOpTT<short, double>;
