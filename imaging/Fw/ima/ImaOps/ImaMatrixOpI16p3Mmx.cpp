/*
 * Applies a matrix to three- or four-band short images in fixed-point arithmetic. The constructor
 * quantises each row to 16-bit coefficients and a shift, and packs these with the offsets and
 * clamp words into one record. If a row cannot be quantised it sets setupFailed, which outputInfo
 * reports and genRect throws on. For each tile genRect unpacks the record and picks a pixel loop
 * compiled for the band counts and the order of the bounds.
 */
#include "ImaMatrixOpI16p3Mmx.h"

#include <algorithm>
#include <cmath>

#include "DroskEnv.h"
#include "ImaError.h"
#include "ImaFixedPointRange.h"
#include "ImaKernelQuantization.h"
#include "imaMmxArithmetic.h"
#include "imaPointInput.h"
#include "imaRoundHalfAway.h"
#include "imaSeparablePasses.h"

namespace ima_matrix_op_i16p3_mmx {

const char *const kImaMatrixOpI16p3MmxFile = "ImaMatrixOpI16p3Mmx";

// Packs four values into one word, the first in the lowest 16 bits. The step through an unsigned
// 16-bit type keeps a negative value's sign bits out of the higher lanes: 1, -1, 0, 0 becomes
// 0xFFFF0001.
std::uint64_t lanes(const std::int32_t v[4]) {
  std::uint64_t word = 0;
  for (int k = 0; k < 4; ++k) word |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(v[k])) << (16 * k);
  return word;
}

// Drops the fraction, so 3.9 gives 3 and -3.9 gives -3. Magnitudes from 2.0e9 up and not-a-number
// give 0, which keeps the cast within 32 bits.
std::int32_t truncated(double v) {
  const double t = std::trunc(v);
  return std::fabs(t) < 2.0e9 ? static_cast<std::int32_t>(t) : 0;
}

}  // namespace ima_matrix_op_i16p3_mmx

using ima_matrix_op_i16p3_mmx::kImaMatrixOpI16p3MmxFile;

ImaMatrixOpI16p3Mmx::ImaMatrixOpI16p3Mmx(const DroskSmartPtr<Ima2DImage> &input, const ImaMatrixBase &matrix_,
                                         std::int32_t outputBands_, double minimum, double maximum, bool clip_)
    : ImaMatrixOpBase(input, outputBands_, clip_),
      minValue(ima_matrix_op_i16p3_mmx::truncated(minimum)),
      maxValue(ima_matrix_op_i16p3_mmx::truncated(maximum)) {
  using ima_matrix_op_i16p3_mmx::lanes;
  matrix.assign(matrix_);
  // A null input counts as zero bands, and the row loop then marks the set-up as failed. Four is
  // the number of lanes in a word.
  const std::int32_t n = std::min(input.isNull() ? 0 : input->dataOrg()->numBands, 4);
  const std::int32_t rowsUsed = std::min(std::min(matrix.rows, outputBands), 4);
  // A column beyond the input bands holds the constants: for three bands, column 3 of a 3x4
  // matrix.
  const bool offsetColumn = matrix.columns >= n + 1;
  // The row loop would otherwise read coefficients past the matrix's last column. Returning early
  // leaves the record unfinished, so setupFailed must be tested before the record is used.
  if (matrix.columns < n) {
    setupFailed = true;
    return;
  }
  for (std::int32_t r = 0; r < rowsUsed; ++r) {
    double row[4] = {0, 0, 0, 0};
    for (std::int32_t i = 0; i < n; ++i) row[i] = matrix.get(r, i);
    std::int32_t scale = 0, negativeSum = 0, quantised[4] = {0, 0, 0, 0};
    // The quantiser refuses rows too large for 16 bits and rows of zeros
    // (whose automatic scale has no bound).
    if (n < 1 || quantizeKernel(row, n, 2, scale, negativeSum, quantised)) {
      setupFailed = true;
      return;
    }
    fixed.rows[r].coefficients = lanes(quantised);
    // Shifting right by the scale's base-two logarithm takes the scale out of the sum again; a
    // scale of 8192 gives a shift of 13.
    fixed.rows[r].shift = static_cast<std::uint64_t>(floorLog2(scale));
  }
  std::int32_t offsets[4] = {0, 0, 0, 0};
  // Constants are rounded and held to 16 bits because a lane keeps only the low 16 bits: 40000 is
  // stored as 32767 and would otherwise turn negative.
  if (offsetColumn)
    for (std::int32_t r = 0; r < std::min(outputBands, 4) && r < matrix.rows; ++r)
      offsets[r] = std::clamp<std::int32_t>(imaRoundHalfAway<std::int32_t>(matrix.get(r, n)), -32768, 32767);
  fixed.offsets = lanes(offsets);
  // The clamp words hold 16 bits: bounds beyond the samples' range (a
  // colour space up to 65535, say) are held to it first, rather than
  // wrapped into words that clamp to nonsense.
  ImaFixedPointRange::compute(std::clamp<std::int32_t>(minValue, -32768, 32767),
                              std::clamp<std::int32_t>(maxValue, -32768, 32767), fixed.clampWords);
}

ImaMatrixOpI16p3Mmx::~ImaMatrixOpI16p3Mmx() = default;

// Makes its own sequence of checks, with the processor test placed ahead of the matrix tests.
bool ImaMatrixOpI16p3Mmx::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, inputImage.get())) return false;
  if (info.getDataType() != ImaDataType(ImaDataType::Short)) {
    info.setError(ImaError(603, "Input image data type does not match the expected type", "ImaMatrixOp", 165));
    return false;
  }
  // Taken before the output's band count replaces it, for the range check at the end.
  const std::int32_t inBands = info.numBands();
  info.setNumBands(outputBands);
  if (!DroskEnv::isIntelMmx()) {
    info.setError(ImaError(16, "MMX not detected and is required for using ImaMatrixOpI16p3Mmx",
                           kImaMatrixOpI16p3MmxFile, 407));
    return false;
  }
  if (matrix.size == 0) {
    info.setError(ImaError(13, "the matrix must have entries", kImaMatrixOpI16p3MmxFile, 412));
    return false;
  }
  if (clip && maxValue < minValue) {
    info.setError(
        ImaError(13, "minval clipping value must be <= maxval when clipping is enabled", kImaMatrixOpI16p3MmxFile, 420));
    return false;
  }
  // A failure in the constructor surfaces here, together with band counts for which no pixel loop
  // exists.
  if (setupFailed || inBands < 3 || inBands > 4 || outputBands < 3 || outputBands > 4) {
    info.setError(ImaError(153, "The fixed-point matrix kernel takes three or four bands of quantised rows",
                           kImaMatrixOpI16p3MmxFile, __LINE__));
    return false;
  }
  return true;
}

namespace ima_matrix_op_i16p3_mmx {

// The unpacked record: lanes as 32-bit integers.
struct Lanes {
  // First index the output row, second the input lane.
  std::int32_t k[4][4];
  std::int32_t shift[4];
  std::int32_t offset[4];
  // Points into the kernel's own record, so this structure must not outlive the kernel.
  const std::uint64_t *clampWords;
  // The bounds the clamp words hold (16 bits each).
  std::int32_t low, high;
};

// Every pixel of a tile: NIN input lanes (a three-band pixel's fourth lane
// has a zero coefficient, so its product is left out), NOUT rows computed
// and stored. With Ordered the bounds are in order inside 16 bits, where
// the four clamp words compute exactly the plain clamp, which is taken.
template <int NIN, int NOUT, bool Ordered>
void pixels(const short *const in[4], std::ptrdiff_t inPixel, std::ptrdiff_t inLine, short *const out[4],
            std::ptrdiff_t outPixel, std::ptrdiff_t outLine, std::int32_t width, std::int32_t height, const Lanes &l) {
  using ima_mmx_arithmetic::saturate16;
  // Offsets are worked out afresh for each pixel from the line and pixel steps, which differ
  // between the two buffers.
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      const std::ptrdiff_t a = y * inLine + x * inPixel, b = y * outLine + x * outPixel;
      // All input lanes are read once here and reused by each output row.
      std::int32_t s[NIN];
      for (int i = 0; i < NIN; ++i) s[i] = in[i][a];
      for (int r = 0; r < NOUT; ++r) {
        // Products of 16-bit lanes with coefficients whose magnitudes sum
        // to at most 16384: the sum is exact in 32 bits.
        std::int32_t sum = 0;
        // Only NIN lanes are summed, so for three-band input the fourth coefficient is never used.
        for (int i = 0; i < NIN; ++i) sum += s[i] * l.k[r][i];
        // Saturates twice, before and after the offset, so the order shows in the result: a
        // shifted sum of 40000 with offset -10000 gives 32767 - 10000 = 22767, not 30000. The
        // right shift rounds negative sums down, not toward zero.
        const std::int16_t w = saturate16(saturate16(sum >> l.shift[r]) + l.offset[r]);
        if constexpr (Ordered)
          out[r][b] = static_cast<short>(w < l.low ? l.low : (w > l.high ? l.high : w));
        else
          out[r][b] = ima_mmx_arithmetic::clampFourWords(w, l.clampWords, r);
      }
    }
}

// Settles the order of the bounds once per tile. Reversed bounds, which outputInfo lets pass when
// clipping is off, go through the clamp words instead of the plain comparison.
template <int NIN, int NOUT>
void pixels(const short *const in[4], std::ptrdiff_t inPixel, std::ptrdiff_t inLine, short *const out[4],
            std::ptrdiff_t outPixel, std::ptrdiff_t outLine, std::int32_t width, std::int32_t height, const Lanes &l) {
  if (l.low <= l.high)
    pixels<NIN, NOUT, true>(in, inPixel, inLine, out, outPixel, outLine, width, height, l);
  else
    pixels<NIN, NOUT, false>(in, inPixel, inLine, out, outPixel, outLine, width, height, l);
}

}  // namespace ima_matrix_op_i16p3_mmx

void ImaMatrixOpI16p3Mmx::genRect(ImaRectBuffer &buffer, int) {
  using ima_mmx_arithmetic::lane16;
  using namespace ima_matrix_op_i16p3_mmx;
  const ImaRect r = buffer.getRect();
  if (r.isEmpty()) return;
  const std::int32_t nIn = inputImage->dataOrg()->numBands, nOut = buffer.getDataOrg()->numBands;
  // Checked before any record is unpacked, since a failed set-up leaves it incomplete and the band
  // arrays hold four entries.
  if (setupFailed || nIn < 3 || nIn > 4 || nOut < 3 || nOut > 4)
    throw ImaError(153, "The fixed-point matrix kernel takes three or four bands of quantised rows",
                   kImaMatrixOpI16p3MmxFile, __LINE__);
  const DroskSmartPtr<ImaRectBuffer> source = imaPointInput(*inputImage, buffer, kImaMatrixOpI16p3MmxFile);
  const ima_separable_passes::Samples<short> in(*source), out(buffer);
  const short *inBand[4];
  short *outBand[4] = {nullptr, nullptr, nullptr, nullptr};
  // With three input bands the fourth pointer repeats band 0, so that no band beyond the image is
  // asked for; the three-lane loops do not read it.
  for (std::int32_t i = 0; i < 4; ++i) inBand[i] = in.bandStart(*source, i < nIn ? i : 0);
  for (std::int32_t b = 0; b < nOut; ++b) outBand[b] = out.bandStart(buffer, b);
  Lanes l{};
  for (std::int32_t row = 0; row < 4; ++row) {
    // Unpacked once per tile, which spares the pixel loop the lane extraction.
    for (std::int32_t i = 0; i < 4; ++i) l.k[row][i] = lane16(fixed.rows[row].coefficients, i);
    l.shift[row] = static_cast<std::int32_t>(fixed.rows[row].shift);
    l.offset[row] = lane16(fixed.offsets, row);
  }
  l.clampWords = fixed.clampWords;
  // Must match the clamping the constructor applied before it computed the clamp words, or the
  // plain comparison would differ from them. Bounds of 0 and 65535 become 0 and 32767.
  l.low = std::clamp<std::int32_t>(minValue, -32768, 32767);
  l.high = std::clamp<std::int32_t>(maxValue, -32768, 32767);
  // The band counts become template arguments, which gives the inner loops fixed lengths. The
  // check above leaves just these four combinations.
  if (nIn == 3 && nOut == 3)
    pixels<3, 3>(inBand, in.pixel, in.line, outBand, out.pixel, out.line, r.width, r.height, l);
  else if (nIn == 3)
    pixels<3, 4>(inBand, in.pixel, in.line, outBand, out.pixel, out.line, r.width, r.height, l);
  else if (nOut == 3)
    pixels<4, 3>(inBand, in.pixel, in.line, outBand, out.pixel, out.line, r.width, r.height, l);
  else
    pixels<4, 4>(inBand, in.pixel, in.line, outBand, out.pixel, out.line, r.width, r.height, l);
}
