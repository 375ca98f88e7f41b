#include "ImaResampleOpU8P3Mmx.h"

#include <vector>

#include "DroskEnv.h"
#include "ImaError.h"
#include "ImaFixedPointRange.h"
#include "ImaResampleBlock.h"
#include "imaEdgeExtendedInput.h"

namespace ima_resample_op_u8p3_mmx {

const char *const kImaResampleOpU8P3MmxFile = "ImaResampleOpU8P3Mmx";

// Lane k (0 lowest) of a packed quadword, as a signed 16-bit weight.
std::int32_t lane(std::uint64_t packed, std::int32_t k) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(packed >> (16 * k)));
}

// One pass's end: the 32-bit multiply-add sum (the vector form adds in 32
// bits and wraps), plus the rounding constant 8192, shifted right
// arithmetically by 14 (toward minus infinity) and saturated to signed 16
// bits as the pack instruction does.
std::int16_t passResult(std::int64_t sum) {
  const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum + 8192));
  const std::int32_t v = wrapped >> 14;
  return static_cast<std::int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

// Two taps with the pair (1 - w, w) of a BILINEAR quadword.
std::int16_t twoTaps(std::int32_t a, std::int32_t b, std::uint64_t weights) {
  return passResult(static_cast<std::int64_t>(a) * lane(weights, 0) + static_cast<std::int64_t>(b) * lane(weights, 1));
}

// Four taps with the pairs (w0, w1) and (w2, w3) of a BICUBIC entry.
std::int16_t fourTaps(const std::int32_t p[4], const std::uint64_t *weights) {
  return passResult(static_cast<std::int64_t>(p[0]) * lane(weights[0], 0) +
                    static_cast<std::int64_t>(p[1]) * lane(weights[0], 1) +
                    static_cast<std::int64_t>(p[2]) * lane(weights[1], 0) +
                    static_cast<std::int64_t>(p[3]) * lane(weights[1], 1));
}

// The vector form's clamp with the four words of ImaFixedPointRange, lane 0
// of each: add the first (wrapping), add the second and subtract the third
// with unsigned saturation, add the fourth (wrapping).
std::int16_t clampWith(std::int16_t x, const std::uint64_t words[4]) {
  const auto word = [words](std::int32_t k) { return static_cast<std::uint32_t>(words[k] & 0xFFFF); };
  std::uint32_t y = (static_cast<std::uint16_t>(x) + word(0)) & 0xFFFFu;
  y = y + word(1) > 0xFFFF ? 0xFFFFu : y + word(1);
  y = y < word(2) ? 0u : y - word(2);
  y = (y + word(3)) & 0xFFFFu;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(y));
}

}  // namespace ima_resample_op_u8p3_mmx

using ima_resample_op_u8p3_mmx::kImaResampleOpU8P3MmxFile;

ImaResampleOpU8P3Mmx::ImaResampleOpU8P3Mmx(const DroskSmartPtr<Ima2DImage> &image_, std::int32_t outWidth_,
                                           std::int32_t outHeight_, std::int32_t resamplingType_,
                                           std::int32_t minimum_, std::int32_t maximum_)
    : ImaResampleOpBase(image_, outWidth_, outHeight_, resamplingType_),
      minimum(static_cast<std::uint16_t>(minimum_ < 0 ? 0 : minimum_)),
      maximum(static_cast<std::uint16_t>(maximum_ > 255 ? 255 : maximum_)) {
  if (resamplingType == ImaResamplingType::BILINEAR || resamplingType == ImaResamplingType::BICUBIC)
    buildPackedTables();
  // Results are bounded by 0 and 255 alone, whatever the bounds given.
  ImaFixedPointRange::compute(0, 255, clampWords);
}

ImaResampleOpU8P3Mmx::~ImaResampleOpU8P3Mmx() = default;

std::int16_t ImaResampleOpU8P3Mmx::clampLane(std::int16_t x, std::int32_t lo, std::int32_t hi) {
  std::uint64_t words[4];
  ImaFixedPointRange::compute(lo, hi, words);
  return ima_resample_op_u8p3_mmx::clampWith(x, words);
}

bool ImaResampleOpU8P3Mmx::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  if (!DroskEnv::isIntelMmx()) {
    info.setError(ImaError(16, "MMX not detected and is required for using ImaResampleOpU8P3Mmx",
                           kImaResampleOpU8P3MmxFile, 918));
    return false;
  }
  if (info.getDataType() != ImaDataType(ImaDataType::UnsignedChar)) {
    info.setError(ImaError(603, "input datatype must be u8_t", kImaResampleOpU8P3MmxFile, 924));
    return false;
  }
  // The packed form holds the bands of one pixel in its four lanes.
  if (info.numBands() != 3 && info.numBands() != 4) {
    info.setError(ImaError(129, "ImaResampleOpU8P3Mmx needs images of 3 or 4 bands", kImaResampleOpU8P3MmxFile,
                           __LINE__));
    return false;
  }
  if (resamplingType == ImaResamplingType::BICUBIC && maximum < minimum) {
    info.setError(ImaError(13, "Min value must not be greater than Max value when using BICUBIC resampling",
                           kImaResampleOpU8P3MmxFile, 932));
    return false;
  }
  return sizeDescription(info, 13, "output width, height, or both cannot be < 1", __LINE__);
}

void ImaResampleOpU8P3Mmx::genRect(ImaRectBuffer &buffer, int) {
  using ima_resample_op_u8p3_mmx::fourTaps;
  using ima_resample_op_u8p3_mmx::twoTaps;
  if (copiedAtSameSize(buffer)) return;
  const ImaRect r = outputPart(buffer);
  if (r.isEmpty()) return;
  if (resamplingType == ImaResamplingType::NEAREST) {
    copyNearest<unsigned char>(buffer);
    return;
  }
  const bool cubic = resamplingType == ImaResamplingType::BICUBIC;
  if (!cubic && resamplingType != ImaResamplingType::BILINEAR) return;
  const DroskSmartPtr<ImaRectBuffer> block = imaEdgeExtendedInput<unsigned char>(
      *image, sourceRect(inWidth, inHeight, outWidth, outHeight, resamplingType, r));
  const ImaResampleBlock<unsigned char> in(*block, buffer);
  // Only the bands that reach the output are computed: with three bands the
  // vector form also computes a fourth lane, which is never written.
  const std::int32_t bands = in.bands < 4 ? in.bands : 4;
  const std::ptrdiff_t line = in.line;
  const std::int32_t taps = cubic ? 4 : 2;
  // Reductions of 2 (BILINEAR) or 4 (BICUBIC) and more run the vertical
  // pass only on the columns the output reads.
  const bool wholeRow = ratio < taps;
  std::vector<std::int16_t> vertical(static_cast<std::size_t>(wholeRow ? in.source.width : taps) * bands);
  std::vector<unsigned char *> outRows(static_cast<std::size_t>(bands));
  for (std::int32_t y = r.y; y <= r.bottom(); ++y) {
    const unsigned char *rows = in.at(in.source.x, index.yIndex[y], 0);
    const std::uint64_t *wy = yPacked.data() + static_cast<std::ptrdiff_t>(y) * (cubic ? 2 : 1);
    const bool rowFiltered = cubic ? yNonZero[y] != 0 : ima_resample_op_u8p3_mmx::lane(*wy, 1) != 0;
    const auto columnValue = [&](std::int32_t c, std::int32_t band) -> std::int16_t {
      const unsigned char *s = rows + static_cast<std::ptrdiff_t>(c) * in.bands + band;
      if (!cubic) return rowFiltered ? twoTaps(s[0], s[line], *wy) : static_cast<std::int16_t>(s[0]);
      if (!rowFiltered) return s[line];
      const std::int32_t p[4] = {s[0], s[line], s[2 * line], s[3 * line]};
      return fourTaps(p, wy);
    };
    if (wholeRow)
      for (std::int32_t c = 0; c < in.source.width; ++c)
        for (std::int32_t band = 0; band < bands; ++band) vertical[c * bands + band] = columnValue(c, band);
    for (std::int32_t band = 0; band < bands; ++band) outRows[band] = in.outputRow(buffer, y, band);
    for (std::int32_t x = r.x; x <= r.right(); ++x) {
      const std::int32_t m = index.xIndex[x] - in.source.x;
      if (!wholeRow)
        for (std::int32_t k = 0; k < taps; ++k)
          for (std::int32_t band = 0; band < bands; ++band) vertical[k * bands + band] = columnValue(m + k, band);
      const std::int16_t *v = vertical.data() + (wholeRow ? static_cast<std::ptrdiff_t>(m) * bands : 0);
      const std::uint64_t *wx = xPacked.data() + static_cast<std::ptrdiff_t>(x) * (cubic ? 2 : 1);
      const bool columnFiltered = cubic ? xNonZero[x] != 0 : ima_resample_op_u8p3_mmx::lane(*wx, 1) != 0;
      const std::ptrdiff_t at = in.outputColumn(x);
      for (std::int32_t band = 0; band < bands; ++band) {
        const std::int16_t *lane = v + band;
        std::int16_t result;
        if (!cubic) {
          result = columnFiltered ? twoTaps(lane[0], lane[bands], *wx) : lane[0];
        } else {
          if (columnFiltered) {
            const std::int32_t p[4] = {lane[0], lane[bands], lane[2 * bands], lane[3 * bands]};
            result = fourTaps(p, wx);
          } else {
            result = lane[bands];
          }
          result = ima_resample_op_u8p3_mmx::clampWith(result, clampWords);
        }
        outRows[band][at] = static_cast<unsigned char>(static_cast<std::uint16_t>(result) & 0xFF);
      }
    }
  }
}
