/*
 * Resamples 8-bit images of 3 or 4 bands with 14-bit fixed-point weights. The constructor prepares
 * the weight tables and clamp words, and genRect only reads them, so this kernel has no lazy
 * build. For each output row, genRect filters vertically into 16-bit values, over the whole block
 * row or just the taps of one column, then filters those horizontally into the output. Indexes
 * name the first tap, so in BICUBIC an unfiltered sample is the second tap, not the first.
 */
#include "ImaResampleOpU8P3Mmx.h"

#include <vector>

#include "DroskEnv.h"
#include "ImaError.h"
#include "ImaFixedPointRange.h"
#include "ImaResampleBlock.h"
#include "imaPackedPass.h"
#include "imaEdgeExtendedInput.h"

namespace ima_resample_op_u8p3_mmx {

const char *const kImaResampleOpU8P3MmxFile = "ImaResampleOpU8P3Mmx";
const char *const kNeedsThreeOrFour = "ImaResampleOpU8P3Mmx needs images of 3 or 4 bands";

// The vector form's clamp with the four words of ImaFixedPointRange, lane 0
// of each: add the first (wrapping), add the second and subtract the third
// with unsigned saturation, add the fourth (wrapping).
std::int16_t clampWith(std::int16_t x, const std::uint64_t words[4]) {
  const auto word = [words](std::int32_t k) { return static_cast<std::uint32_t>(words[k] & 0xFFFF); };
  // The cast makes a negative lane its 16-bit pattern, -1 becoming 65535, so the addition wraps as
  // a lane would.
  std::uint32_t y = (static_cast<std::uint16_t>(x) + word(0)) & 0xFFFFu;
  // The sum is formed in 32 bits, so it can be compared with 0xFFFF before it is cut off.
  // Saturating here merges all large values into one, and the next line does the same for small
  // ones at 0; the result then runs from word(3) up to at most word(3) + 0xFFFF - word(2), before
  // the last wrap.
  y = y + word(1) > 0xFFFF ? 0xFFFFu : y + word(1);
  y = y < word(2) ? 0u : y - word(2);
  y = (y + word(3)) & 0xFFFFu;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(y));
}

}  // namespace ima_resample_op_u8p3_mmx

using ima_resample_op_u8p3_mmx::kImaResampleOpU8P3MmxFile;

// The bounds kept here serve outputInfo's order check. NEAREST needs no packed tables, as the base
// has already built its indexes.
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

// Computes the words anew on each call; genRect uses the stored clampWords instead.
std::int16_t ImaResampleOpU8P3Mmx::clampLane(std::int16_t x, std::int32_t lo, std::int32_t hi) {
  std::uint64_t words[4];
  ImaFixedPointRange::compute(lo, hi, words);
  return ima_resample_op_u8p3_mmx::clampWith(x, words);
}

bool ImaResampleOpU8P3Mmx::outputInfo(ImaOutputInfo &info, int) {
  // The description must be filled first, because the type and band checks below read it.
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
    info.setError(ImaError(129, ima_resample_op_u8p3_mmx::kNeedsThreeOrFour, kImaResampleOpU8P3MmxFile, __LINE__));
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
  using ima_packed_pass::fourTaps;
  using ima_packed_pass::twoTaps;
  // The copy and NEAREST paths return before the band check, so only the packed filters insist on
  // 3 or 4 bands.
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
  const std::int32_t bands = in.bands;
  if (bands != 3 && bands != 4)
    throw ImaError(129, ima_resample_op_u8p3_mmx::kNeedsThreeOrFour, kImaResampleOpU8P3MmxFile, __LINE__);
  const std::ptrdiff_t line = in.line;
  const std::int32_t taps = cubic ? 4 : 2;
  // Reductions of 2 (BILINEAR) or 4 (BICUBIC) and more run the vertical
  // pass only on the columns the output reads.
  const bool wholeRow = ratio < taps;
  // Holds either one filtered row of the block or just the taps of the current column. The values
  // are signed 16-bit because BICUBIC sums can be negative or exceed 255 between the passes.
  std::vector<std::int16_t> vertical(static_cast<std::size_t>(wholeRow ? in.source.width : taps) * bands);
  std::vector<unsigned char *> outRows(static_cast<std::size_t>(bands));
  for (std::int32_t y = r.y; y <= r.bottom(); ++y) {
    const unsigned char *rows = in.at(in.source.x, index.yIndex[y], 0);
    // BICUBIC has two weight quadwords per row and BILINEAR one, hence the step.
    const std::uint64_t *wy = yPacked.data() + static_cast<std::ptrdiff_t>(y) * (cubic ? 2 : 1);
    // BILINEAR tests its second weight, w: when that is 0 the row passes through unfiltered.
    const bool rowFiltered = cubic ? yNonZero[y] != 0 : ima_packed_pass::lane(*wy, 1) != 0;
    // Gives one vertically filtered sample; c counts columns from the block's left edge, not the
    // image's.
    const auto columnValue = [&](std::int32_t c, std::int32_t band) -> std::int16_t {
      const unsigned char *s = rows + static_cast<std::ptrdiff_t>(c) * in.bands + band;
      if (!cubic) return rowFiltered ? twoTaps(s[0], s[line], *wy) : static_cast<std::int16_t>(s[0]);
      // The rows start at tap -1, so the row that the position falls on is one line further down.
      if (!rowFiltered) return s[line];
      const std::int32_t p[4] = {s[0], s[line], s[2 * line], s[3 * line]};
      return fourTaps(p, wy);
    };
    // A whole row of samples takes the same weights: one run over them.
    if (wholeRow && rowFiltered)
      imaPackedVerticalPass(rows, line, in.source.width * bands, wy, cubic, vertical.data(), true);
    else if (wholeRow)
      for (std::int32_t c = 0; c < in.source.width * bands; ++c) vertical[c] = rows[(cubic ? line : 0) + c];
    for (std::int32_t band = 0; band < bands; ++band) outRows[band] = in.outputRow(buffer, y, band);
    for (std::int32_t x = r.x; x <= r.right(); ++x) {
      // Offset of the column's first tap within the block.
      const std::int32_t m = index.xIndex[x] - in.source.x;
      if (!wholeRow)
        for (std::int32_t k = 0; k < taps; ++k)
          for (std::int32_t band = 0; band < bands; ++band) vertical[k * bands + band] = columnValue(m + k, band);
      // In both layouts tap k of a band lies at v[k * bands + band]; only the start differs. With
      // m = 5 and 3 bands a whole row is entered at 15, and tap 1 of band 1 is element 19 of the
      // row.
      const std::int16_t *v = vertical.data() + (wholeRow ? static_cast<std::ptrdiff_t>(m) * bands : 0);
      const std::uint64_t *wx = xPacked.data() + static_cast<std::ptrdiff_t>(x) * (cubic ? 2 : 1);
      const bool columnFiltered = cubic ? xNonZero[x] != 0 : ima_packed_pass::lane(*wx, 1) != 0;
      const std::ptrdiff_t at = in.outputColumn(x);
      for (std::int32_t band = 0; band < bands; ++band) {
        const std::int16_t *lane = v + band;
        std::int16_t result;
        if (!cubic) {
          // BILINEAR weights are not negative and sum to exactly 16384, so this branch has no
          // overshoot to clamp.
          result = columnFiltered ? twoTaps(lane[0], lane[bands], *wx) : lane[0];
        } else {
          if (columnFiltered) {
            const std::int32_t p[4] = {lane[0], lane[bands], lane[2 * bands], lane[3 * bands]};
            result = fourTaps(p, wx);
          } else {
            // With fraction 0 the sample wanted is tap 0, the second of the four.
            result = lane[bands];
          }
          // The clamp also covers columns that were not filtered horizontally, since the vertical
          // pass alone can overshoot 0 to 255. It must come before the value is cut to its low
          // byte, where 256 would turn into 0.
          result = ima_resample_op_u8p3_mmx::clampWith(result, clampWords);
        }
        outRows[band][at] = static_cast<unsigned char>(static_cast<std::uint16_t>(result) & 0xFF);
      }
    }
  }
}
