/*
 * Interpolates 8-bit samples by table lookup. The constructor lines up one weighted-difference
 * table per phase; genRect then takes from the lazily built PhaseTables an input index and a phase
 * table for the columns and rows it writes, and forms a result as one sample plus a looked-up
 * difference. A weight below 1 never moves a sample past its neighbour, so results stay in 0 to
 * 255 and their differences stay within the tables; no clamping is needed.
 */
#include "Ima8bitResampleOp.h"

#include <cmath>
#include <typeinfo>

#include "DroskProcessWide.h"
#include "ImaError.h"
#include "ImaResampleBlock.h"
#include "imaEdgeExtendedInput.h"

namespace ima_8bit_resample_op {

const char *const kIma8bitResampleOpFile = "Ima8bitResampleOp";
constexpr std::int32_t kSpan = 511;  // differences -255 ... 255
constexpr std::int32_t kSharedPhases = 16;

std::int32_t roundedAway(double v) { return static_cast<std::int32_t>(v >= 0 ? v + 0.5 : v - 0.5); }

// The sixteen-phase tables of the whole process: made once on first use
// (the holder publishes them with release and acquire) and never freed.
struct SharedPhaseTables {
  SharedPhaseTables() {
    // 0.0625 is exactly 1/16 in binary, so the products carry no error and halves are met exactly:
    // phase 4 at difference 10 gives 2.5, stored as 3 in values[4][265].
    for (std::int32_t p = 0; p < kSharedPhases; ++p)
      for (std::int32_t d = -255; d <= 255; ++d) values[p][d + 255] = roundedAway((p * 0.0625) * d);
  }
  std::int32_t values[kSharedPhases][512] = {};
};

DroskProcessWide<SharedPhaseTables> sharedPhaseTables;

// One axis: index and phase table per output position.
void phaseAxis(std::int32_t in, std::int32_t out, std::int32_t n, const std::vector<const std::int32_t *> &phases,
               std::vector<std::int32_t> &indexes, std::vector<const std::int32_t *> &chosen) {
  indexes.assign(static_cast<std::size_t>(out + 1), 0);
  chosen.assign(static_cast<std::size_t>(out), nullptr);
  for (std::int32_t i = 0; i < out; ++i) {
    // The centre of output i lies at (2i + 1) * in / (2 * out) - 0.5 in input coordinates,
    // computed in 64 bits because the product can pass 32. Adding out before dividing keeps the
    // numerator positive, so truncation is a floor and j may be -1. For in 2, out 4, n 16,
    // position 0 gives j -1, f 0.75 and phase 12; position 1 gives j 0, f 0.25 and phase 4.
    const std::int64_t two = 2 * static_cast<std::int64_t>(out), odd = 2 * static_cast<std::int64_t>(i) + 1;
    std::int32_t j = static_cast<std::int32_t>((odd * in + out) / two) - 1;
    const double f = static_cast<double>(odd * in - (2 * static_cast<std::int64_t>(j) + 1) * out) / two;
    const auto q = static_cast<std::int32_t>(f * n + 0.5);
    // A fraction that rounds up to a whole step takes the next sample unweighted: n 16 and f 0.98
    // give q 16, so j advances and the table stays null.
    if (q >= n) ++j;
    if (q > 0 && q < n) chosen[i] = phases[q];
    indexes[i] = j;
  }
}

}  // namespace ima_8bit_resample_op

using ima_8bit_resample_op::kIma8bitResampleOpFile;

Ima8bitResampleOp::Ima8bitResampleOp(const DroskSmartPtr<Ima2DImage> &image_, std::int32_t outWidth_,
                                     std::int32_t outHeight_, std::int32_t resamplingType_, std::int32_t phaseCount_)
    : ImaResampleOp(image_, outWidth_, outHeight_, resamplingType_), phaseCount(phaseCount_), tables(tableLock) {
  constexpr std::int32_t shared = ima_8bit_resample_op::kSharedPhases, span = ima_8bit_resample_op::kSpan;
  if (phaseCount == shared) {
    ima_8bit_resample_op::SharedPhaseTables &process = ima_8bit_resample_op::sharedPhaseTables.get();
    // Entry 255 holds difference 0, so signed differences from -255 to 255 subscript the pointer
    // directly.
    for (std::int32_t p = 0; p < shared; ++p) phaseTables.push_back(process.values[p] + 255);
    return;
  }
  if (phaseCount < 1) return;
  // Sized in full before pointers into it are stored; growing it later would leave phaseTables
  // dangling.
  ownTables.assign(static_cast<std::size_t>(phaseCount) * span, 0);
  for (std::int32_t p = 0; p < phaseCount; ++p) {
    std::int32_t *table = ownTables.data() + static_cast<std::ptrdiff_t>(p) * span + 255;
    for (std::int32_t d = -255; d <= 255; ++d)
      table[d] = ima_8bit_resample_op::roundedAway(static_cast<double>(p) / phaseCount * d);
    phaseTables.push_back(table);
  }
}

Ima8bitResampleOp::~Ima8bitResampleOp() = default;

bool Ima8bitResampleOp::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  if (info.getDataType() != ImaDataType(ImaDataType::UnsignedChar)) {
    info.setError(ImaError(603, "U8 data is required to use the Ima8bitResample processing", kIma8bitResampleOpFile,
                           712));
    return false;
  }
  return sizeDescription(info, 603, "output image width, height, or both cannot be < 1", 718);
}

void Ima8bitResampleOp::buildTables(PhaseTables &t, std::int32_t pixelStep) const {
  ima_8bit_resample_op::phaseAxis(inWidth, outWidth, phaseCount, phaseTables, t.xIndex, t.columnPhase);
  ima_8bit_resample_op::phaseAxis(inHeight, outHeight, phaseCount, phaseTables, t.yIndex, t.rowPhase);
  t.xStep.assign(t.xIndex.size(), 0);
  // Distance in samples from the previous column's input sample, which is why the band count goes
  // into the tables; entry 0 stays 0.
  for (std::int32_t i = 1; i < outWidth; ++i) t.xStep[i] = pixelStep * (t.xIndex[i] - t.xIndex[i - 1]);
}

void Ima8bitResampleOp::genRect(ImaRectBuffer &buffer, int) {
  if (resamplingType == ImaResamplingType::NEAREST)
    throw ImaError(9, "optimized 8-bit nearest-neighbor resample not yet supported", kIma8bitResampleOpFile, 556);
  if (resamplingType == ImaResamplingType::BICUBIC)
    throw ImaError(9, "optimized 8-bit bicubic resample not yet supported", kIma8bitResampleOpFile, 565);
  if (resamplingType != ImaResamplingType::BILINEAR)
    throw ImaError(13, "Unrecognized Resample Type", kIma8bitResampleOpFile, 126);
  if (copiedAtSameSize(buffer)) return;
  const ImaRect r = outputPart(buffer);
  if (r.isEmpty()) return;
  // Indexes can be -1 and a weighted position also reads the following sample, so the input is
  // fetched with its edges extended.
  const DroskSmartPtr<ImaRectBuffer> block = imaEdgeExtendedInput<unsigned char>(
      *image, sourceRect(inWidth, inHeight, outWidth, outHeight, resamplingType, r));
  const std::int32_t bands = block->getDataOrg()->numBands;
  const PhaseTables &t =
      tables.get(inWidth, inHeight, bands, [this, bands](PhaseTables &made) { buildTables(made, bands); });
  const ImaResampleBlock<unsigned char> in(*block, buffer);
  const ImaRect &src = in.source;
  // Enlarging horizontally, the vertical step runs once per input column
  // of the row instead of twice per output column; the two orders can
  // differ by one, and the width comparison fixes which one a kernel uses.
  const bool verticalFirst = outWidth > inWidth;
  std::vector<std::int32_t> columnValues(verticalFirst ? static_cast<std::size_t>(src.width) : 0);
  for (std::int32_t band = 0; band < bands; ++band) {
    for (std::int32_t y = r.y; y <= r.bottom(); ++y) {
      const unsigned char *s0 = in.at(src.x, t.yIndex[y], band), *s1 = s0 + in.line;
      const std::int32_t *e = t.rowPhase[y];
      if (verticalFirst && e != nullptr)
        for (std::int32_t c = 0; c < src.width; ++c) {
          const std::int32_t a = s0[static_cast<std::ptrdiff_t>(c) * bands];
          columnValues[c] = a + e[s1[static_cast<std::ptrdiff_t>(c) * bands] - a];
        }
      unsigned char *target = in.outputRow(buffer, y, band);
      for (std::int32_t x = r.x; x <= r.right(); ++x) {
        const std::int32_t m = t.xIndex[x] - src.x;
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(m) * bands;
        const std::int32_t *f = t.columnPhase[x];
        const std::int32_t p00 = s0[at];
        std::int32_t v = p00;
        if (f != nullptr && e == nullptr) {
          v = p00 + f[s0[at + bands] - p00];
        } else if (f == nullptr && e != nullptr) {
          v = p00 + e[s1[at] - p00];
        } else if (f != nullptr && verticalFirst) {
          // Reached only with both tables present, since the two branches above take the cases
          // with one; columnValues has then been filled for this row.
          v = columnValues[m] + f[columnValues[m + 1] - columnValues[m]];
        } else if (f != nullptr) {
          // The order shows in the rounding: with phase 8 of 16 both ways and samples 0, 1 above
          // 2, 0, this branch gets top 1, bottom 1 and result 1, while the vertical-first branch
          // gets columns 1 and 0 and result 0.
          const std::int32_t top = p00 + f[s0[at + bands] - p00];
          const std::int32_t bottom = s1[at] + f[s1[at + bands] - s1[at]];
          v = top + e[bottom - top];
        }
        target[in.outputColumn(x)] = static_cast<unsigned char>(v);
      }
    }
  }
}
