#include "upsampleBlocks.h"

#include <vector>

#include "ImaDataType.h"
#include "ImaSimpleDataOrg.h"

namespace upsample_blocks {

template <class T>
constexpr std::int32_t kTypeCode = ImaDataType::Short;
template <>
constexpr std::int32_t kTypeCode<std::uint8_t> = ImaDataType::UnsignedChar;

std::int32_t floorDivide(std::int32_t a, std::int32_t b) {
  const std::int32_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// n samples (step `inStep`) enlarged by k into k n samples (step
// `outStep`), from the last one backwards. Along one pair the numerator
// 2k s_i + e (s_i+1 - s_i) + k changes by 2 (s_i+1 - s_i) a sample, so
// each sample costs one addition and one division truncating toward zero.
// A single sample has no pair: it is repeated.
template <class T>
void enlargeLine(const T *in, std::int32_t inStep, std::int32_t n, T *out, std::int32_t outStep, std::int32_t k) {
  if (n == 1) {
    for (std::int32_t p = 0; p < k; ++p) out[p * outStep] = in[0];
    return;
  }
  const std::int32_t twoK = 2 * k;
  std::int32_t pair = -1;
  std::int32_t numerator = 0;
  std::int32_t change = 0;
  for (std::int32_t p = k * n - 1; p >= 0; --p) {
    std::int32_t i = floorDivide(2 * p - (k - 1), twoK);
    i = i < 0 ? 0 : i > n - 2 ? n - 2 : i;
    if (i != pair) {
      pair = i;
      const std::int32_t first = in[i * inStep];
      change = static_cast<std::int32_t>(in[(i + 1) * inStep]) - first;
      const std::int32_t e = 2 * p - 2 * i * k - (k - 1);
      numerator = twoK * first + e * change + k;
    } else {
      numerator -= 2 * change;
    }
    out[p * outStep] = static_cast<T>(numerator / twoK);
  }
}

// The same enlargement down the columns of n rows of `width` samples lying
// together, into rows `line` apart (samples `pixel` apart): each output row
// from its pair of source rows, the last first.
template <class T>
void enlargeRows(const T *rows, std::int32_t width, std::int32_t n, T *out, std::int32_t pixel, std::int32_t line,
                 std::int32_t k) {
  const std::int32_t twoK = 2 * k;
  for (std::int32_t p = k * n - 1; p >= 0; --p) {
    T *target = out + static_cast<std::ptrdiff_t>(p) * line;
    if (n == 1) {
      for (std::int32_t x = 0; x < width; ++x) target[x * pixel] = rows[x];
      continue;
    }
    std::int32_t i = floorDivide(2 * p - (k - 1), twoK);
    i = i < 0 ? 0 : i > n - 2 ? n - 2 : i;
    const std::int32_t e = 2 * p - 2 * i * k - (k - 1);
    const T *first = rows + static_cast<std::ptrdiff_t>(i) * width;
    const T *second = first + width;
    for (std::int32_t x = 0; x < width; ++x) {
      const std::int32_t s = first[x];
      target[x * pixel] = static_cast<T>((twoK * s + e * (static_cast<std::int32_t>(second[x]) - s) + k) / twoK);
    }
  }
}

}  // namespace upsample_blocks

template <class T>
std::int32_t upsampleBlocks(DroskSmartPtr<ImaRectBuffer> source, DroskSmartPtr<ImaRectBuffer> destination) {
  using namespace upsample_blocks;
  if (source.isNull() || destination.isNull()) return -1;
  std::int32_t sw = 0, sh = 0, sb = 0, dw = 0, dh = 0, db = 0;
  ImaDataType st, dt;
  source->getGeometry(sw, sh, sb, st);
  destination->getGeometry(dw, dh, db, dt);
  if (st != kTypeCode<T> || dt != kTypeCode<T> || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return -3;
  if (dw % sw != 0 || dh % sh != 0 || sb != db) return -4;
  const std::int32_t fx = dw / sw, fy = dh / sh;
  const auto &in = dynamic_cast<const ImaSimpleDataOrg &>(*source->getDataOrg());
  const auto &out = dynamic_cast<const ImaSimpleDataOrg &>(*destination->getDataOrg());
  const std::int32_t size = static_cast<std::int32_t>(sizeof(T));
  const std::int32_t inPixel = in.pixelStride / size, inLine = in.lineStride / size;
  const std::int32_t outPixel = out.pixelStride / size, outLine = out.lineStride / size;
  // The rows are enlarged into a block of their own, from which the column
  // pass fills the destination a whole row at a time (the rows' samples
  // lie together, the columns' do not).
  std::vector<T> rows(static_cast<std::size_t>(sh) * static_cast<std::size_t>(dw));
  for (std::int32_t band = 0; band < db; ++band) {
    const T *from = reinterpret_cast<const T *>(source->data() + in.offsetOf(0, 0, band));
    T *to = reinterpret_cast<T *>(destination->data() + out.offsetOf(0, 0, band));
    for (std::int32_t y = 0; y < sh; ++y)
      enlargeLine(from + y * inLine, inPixel, sw, rows.data() + static_cast<std::size_t>(y) * dw, 1, fx);
    enlargeRows(rows.data(), dw, sh, to, outPixel, outLine, fy);
  }
  return 0;
}

template std::int32_t upsampleBlocks<short>(DroskSmartPtr<ImaRectBuffer>, DroskSmartPtr<ImaRectBuffer>);
template std::int32_t upsampleBlocks<std::uint8_t>(DroskSmartPtr<ImaRectBuffer>, DroskSmartPtr<ImaRectBuffer>);
