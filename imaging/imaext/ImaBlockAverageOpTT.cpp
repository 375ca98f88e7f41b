#include "ImaBlockAverageOpTT.h"

#include "ImaError.h"
#include "ImaSimpleDataOrg.h"
#include "divideHalfAwayFromZero.h"

namespace ima_block_average_op_tt {

const char *const kImaBlockAverageOpTTFile = "ImaBlockAverageOp";

// The sample at (x, y) of a band, by byte offsets.
template <class T>
T &sampleAt(std::uint8_t *base, const ImaSimpleDataOrg &org, std::int32_t x, std::int32_t y, std::int32_t band) {
  return *reinterpret_cast<T *>(base + org.offsetOf(x, y, band));
}

// Sums every f x f block of the source buffer into the output's samples,
// in the sum type Sum.
template <class T, class Sum>
void averageBlocks(ImaRectBuffer &from, ImaRectBuffer &output, std::int32_t f) {
  const auto &in = dynamic_cast<const ImaSimpleDataOrg &>(*from.getDataOrg());
  const auto &out = dynamic_cast<const ImaSimpleDataOrg &>(*output.getDataOrg());
  const ImaRect &rect = output.getRect();
  std::uint8_t *source = from.data();
  std::uint8_t *target = output.data();
  const std::int32_t area = f * f;
  for (std::int32_t band = 0; band < out.numBands; ++band)
    for (std::int32_t y = 0; y < rect.height; ++y)
      for (std::int32_t x = 0; x < rect.width; ++x) {
        Sum sum = 0;
        for (std::int32_t v = 0; v < f; ++v)
          for (std::int32_t u = 0; u < f; ++u) sum += sampleAt<T>(source, in, x * f + u, y * f + v, band);
        sampleAt<T>(target, out, x, y, band) = static_cast<T>(divideHalfAwayFromZero(sum, area));
      }
}

}  // namespace ima_block_average_op_tt

template <class T, class S>
ImaBlockAverageOpTT<T, S>::ImaBlockAverageOpTT(const DroskSmartPtr<Ima2DImage> &source, std::int32_t factor)
    : ImaBlockAverageOpBase(source, factor) {}

template <class T, class S>
ImaBlockAverageOpTT<T, S>::~ImaBlockAverageOpTT() = default;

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
  info.setSize(whole.width / factor, whole.height / factor);
  return true;
}

template <class T, class S>
void ImaBlockAverageOpTT<T, S>::compute(ImaRectBuffer &output) {
  using namespace ima_block_average_op_tt;
  if (factor < 1) throw ImaError(153, "BlockAverage factor must be positive", kImaBlockAverageOpTTFile, __LINE__);
  const ImaRect &rect = output.getRect();
  if (rect.width <= 0 || rect.height <= 0) return;
  const std::int32_t bands = output.getDataOrg()->numBands;
  const DroskSmartPtr<ImaRectBuffer> from(
      new ImaRectBuffer(ImaRect(rect.x * factor, rect.y * factor, rect.width * factor, rect.height * factor), bands,
                        PixelInterleaved, ImaDataType(ImaDataType::Short)));
  if (!source->getRect(from, true))
    throw ImaError(3, "BlockAverage could not read its source", kImaBlockAverageOpTTFile, __LINE__);
  // Sums of four 16-bit samples fit 32 bits; larger blocks add in S.
  if (factor == 2)
    averageBlocks<T, std::int32_t>(*from, output, factor);
  else
    averageBlocks<T, S>(*from, output, factor);
}

template class ImaBlockAverageOpTT<short, double>;
