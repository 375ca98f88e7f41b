/*
 * Converts real filter kernels to integers under a scale that a filter can undo with a rounding
 * constant and a shift. quantizeKernel truncates the scaled coefficients, then hands out missing
 * units by largest remainder to bring the integer sum towards the scaled real sum.
 * prepareSeparableKernels works on private copies, moves gain between the two kernels, quantises
 * both and writes the tables last. Outputs may be unset when a function returns true, so callers
 * must test the result first.
 */
#include "ImaKernelQuantization.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "ImaMmxPacking.h"

namespace ima_kernel_quantization {

constexpr std::int32_t kLocalRemainders = 20;
constexpr std::int32_t kPackedLimit = 16384;

std::int32_t fixedPointLimit(std::int32_t precision) { return precision > 1 ? 16384 : 256; }

// Truncation toward zero of a finite value; values beyond the 64-bit range
// saturate (a plain cast would be undefined there), which the callers treat
// as far over the limit.
std::int64_t truncated(long double v) {
  constexpr long double kBound = 9.0e18L;
  if (v >= kBound) return std::numeric_limits<std::int64_t>::max();
  if (v <= -kBound) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

// s x sum + 0.2, truncated: the scaled target of a sum.
std::int64_t scaledTarget(std::int32_t s, long double sum) { return truncated(s * sum + 0.2L); }

void copyDoubles(const double *source, std::int32_t n, double *destination, bool reverse) {
  for (std::int32_t i = 0; i < n; ++i) destination[i] = source[reverse ? n - 1 - i : i];
}

std::uint64_t roundingWord(std::int32_t scale) {
  const std::uint32_t half = static_cast<std::uint32_t>(scale / 2);
  return static_cast<std::uint64_t>(half) << 32 | half;
}

// Adding half the scale and then shifting right divides to the nearest integer: scale 256 gives
// 128 and 8. Words 3 and 4 are left untouched.
void writeIntegerTable(std::int32_t *table, std::int32_t scale, const std::int32_t *coefficients, std::int32_t n) {
  table[0] = scale / 2;
  table[1] = 0;
  table[2] = floorLog2(scale);
  std::memcpy(table + kKernelTableHeaderWords, coefficients, static_cast<std::size_t>(n) * sizeof(std::int32_t));
}

// With n = 3 the pairs are (q0, q1) and (q2, 0), or (0, q2) as the last one when lastHigh is set;
// the zero makes the spare lane add nothing to a sum of products.
void writePairs(std::uint64_t *table, const std::int32_t *q, std::int32_t n, bool lastHigh) {
  std::uint64_t *pairs = table + kPackedKernelHeaderWords;
  for (std::int32_t j = 0; 2 * j + 1 < n; ++j) pairs[j] = packTwo16(q[2 * j], q[2 * j + 1]);
  if (n % 2 != 0) pairs[n / 2] = lastHigh ? packTwo16(0, q[n - 1]) : packTwo16(q[n - 1], 0);
}

}  // namespace ima_kernel_quantization

using ima_kernel_quantization::scaledTarget;

long double sumOfMagnitudes(const double *values, std::int32_t n) {
  long double sum = 0;
  for (std::int32_t i = 0; i < n; ++i) sum += std::fabs(static_cast<long double>(values[i]));
  return sum;
}

bool isSymmetricKernel(const double *values, std::int32_t n) {
  for (std::int32_t i = 0; i < n / 2; ++i)
    if (values[i] != values[n - 1 - i]) return false;
  return true;
}

std::int32_t floorLog2(std::int32_t a) {
  std::int32_t halvings = 0;
  for (; a > 1; a >>= 1) ++halvings;
  return halvings;
}

// The scale only ever goes down, so a small kernel keeps the full limit. For precision 2 and a
// magnitude sum of 3 the target falls from 49152 to 24576 to 12288, giving scale 4096 and
// scaledSum 12288. Neither output is written on failure.
bool chooseKernelScale(const double *values, std::int32_t n, std::int32_t precision, std::int32_t &scale,
                       std::int32_t &scaledSum) {
  const std::int32_t limit = ima_kernel_quantization::fixedPointLimit(precision);
  const long double magnitude = sumOfMagnitudes(values, n);
  if (!std::isfinite(magnitude)) return true;
  std::int32_t s = limit;
  std::int64_t d = scaledTarget(s, magnitude);
  while (d > limit && s >= 1) {
    s /= 2;
    d = scaledTarget(s, magnitude);
  }
  if (s < 1) return true;
  scale = s;
  scaledSum = static_cast<std::int32_t>(d);
  return false;
}

bool quantizeKernel(const double *values, std::int32_t n, std::int32_t precision, std::int32_t &scale,
                    std::int32_t &negativeSum, std::int32_t *coefficients) {
  const bool symmetric = isSymmetricKernel(values, n);
  const std::int32_t limit = ima_kernel_quantization::fixedPointLimit(precision);
  const bool automatic = scale == 0;
  // Any given scale is a positive integer; its magnitude is used.
  std::int64_t s = automatic ? limit : std::llabs(scale);
  long double positive = 0, negative = 0;
  // NaN fails the >= 0 test and lands in the negative sum, so the finite check below still rejects
  // it.
  for (std::int32_t i = 0; i < n; ++i) (values[i] >= 0 ? positive : negative) += values[i];
  const long double magnitude = positive - negative, sum = positive + negative;
  if (!std::isfinite(magnitude)) return true;
  auto e = [&] { return scaledTarget(static_cast<std::int32_t>(s), magnitude); };
  if (!automatic) {
    // The absolute value was taken in 64 bits because the lowest 32-bit integer has no positive
    // counterpart; it must be refused before e() narrows s.
    if (s > std::numeric_limits<std::int32_t>::max() || e() > limit) return true;
  } else {
    while (s >= 1 && e() > limit) s /= 2;
    if (s < 1) return true;
    // A kernel of zeros (or of vanishing size) never reaches half the
    // limit: the doubling stops where the scale would leave 32 bits.
    while (e() < limit / 2) {
      if (s > std::numeric_limits<std::int32_t>::max() / 2) return true;
      // Unlike chooseKernelScale, this can pass the limit: a magnitude sum of 0.25 at limit 16384
      // ends with scale 32768 and target 8192.
      s *= 2;
    }
  }
  if (coefficients == nullptr) return false;

  // The 0.2 added by scaledTarget absorbs small shortfalls in a positive sum: 255.99 still gives
  // 256, while 255.5 gives 255.
  const std::int64_t magnitudeTarget = e(), sumTarget = scaledTarget(static_cast<std::int32_t>(s), sum);
  double localRemainders[ima_kernel_quantization::kLocalRemainders];
  std::unique_ptr<double[]> heapRemainders;
  double *r = localRemainders;
  if (n > ima_kernel_quantization::kLocalRemainders) {
    heapRemainders.reset(new double[static_cast<std::size_t>(n)]);
    r = heapRemainders.get();
  }
  std::int32_t *q = coefficients;
  std::int64_t m = 0, t = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double scaled = static_cast<double>(s) * values[i];
    q[i] = static_cast<std::int32_t>(scaled);  // |scaled| stays within the limit here
    m += std::llabs(q[i]);
    t += q[i];
    r[i] = scaled - q[i];
  }
  // Mirrored steps add two units, so an odd gap goes to the middle: {0.2, 0.6, 0.2} at scale 256
  // truncates to 51, 153, 51 and the middle becomes 154. Its remainder is cleared because the loop
  // below would apply a middle step twice.
  if (symmetric && n % 2 != 0) {
    if ((magnitudeTarget - m) % 2 != 0) {
      ++q[n / 2];
      ++m;
      ++t;
    }
    r[n / 2] = 0;
  } else if (symmetric && ((magnitudeTarget - m) % 2 != 0 || (sumTarget - t) % 2 != 0)) {
    // With no middle coefficient, steps of two could never close an odd gap. Only the counts move
    // here, so t then stands one above the real sum of the coefficients.
    ++m;
    ++t;
  }
  // Each pass moves the coefficient with the largest remainder by one unit. m grows even when the
  // step is 0, which bounds the loop. {0.3, 0.7} at scale 256 truncates to 76 and 179 with
  // remainders near 0.8 and 0.2, so the first becomes 77 and the sum 256.
  while (t != sumTarget && m < magnitudeTarget) {
    std::int32_t k = 0;
    for (std::int32_t i = 1; i < n; ++i)
      if (std::fabs(r[i]) > std::fabs(r[k])) k = i;
    const std::int32_t step = r[k] > 0 ? 1 : r[k] < 0 ? -1 : 0;
    q[k] += step;
    t += step;
    r[k] = 0;
    ++m;
    if (symmetric) {
      q[n - 1 - k] += step;
      t += step;
      r[n - 1 - k] = 0;
      ++m;
    }
  }
  std::int64_t negatives = 0;
  for (std::int32_t i = 0; i < n; ++i)
    if (q[i] < 0) negatives -= q[i];
  negativeSum = static_cast<std::int32_t>(negatives);
  scale = static_cast<std::int32_t>(s);
  return false;
}

bool prepareSeparableKernels(const double *first, std::int32_t m, std::int32_t allowance, const double *second,
                             std::int32_t n, std::int32_t reserve, bool reverse, bool lastHigh, std::int32_t *firstTable,
                             std::int32_t *secondTable, std::uint64_t *firstPacked, std::uint64_t *secondPacked) {
  using namespace ima_kernel_quantization;
  const bool normalise = allowance >= 0 && reserve >= 0;
  if (!normalise) allowance = reserve = 0;
  if (m < 0 || n < 0) return true;
  // One work block: the two real copies, then the two integer kernels.
  const std::size_t reals = static_cast<std::size_t>(m) + static_cast<std::size_t>(n);
  // The doubles come first so that the integers behind them are aligned as well. Working on copies
  // keeps the reversal and the gain out of the caller's kernels.
  std::unique_ptr<unsigned char[]> work(new unsigned char[reals * (sizeof(double) + sizeof(std::int32_t))]);
  double *firstCopy = reinterpret_cast<double *>(work.get());
  double *secondCopy = firstCopy + m;
  std::int32_t *firstInts = reinterpret_cast<std::int32_t *>(secondCopy + n);
  std::int32_t *secondInts = firstInts + m;
  copyDoubles(first, m, firstCopy, reverse);
  copyDoubles(second, n, secondCopy, reverse);

  const long double magnitude = sumOfMagnitudes(secondCopy, n);
  if (magnitude > 2.0L) return true;
  if (normalise) {
    // A second kernel of zeros cannot be brought to its magnitude sum.
    if (magnitude == 0) return true;
    // The first kernel gets the inverse gain, so the product of the two is preserved: magnitude
    // 0.5 with reserve 0 gives g = 2, which doubles the second and halves the first.
    const long double g = (1 - reserve / 16384.0L) / magnitude;
    for (std::int32_t i = 0; i < n; ++i) secondCopy[i] = static_cast<double>(secondCopy[i] * g);
    for (std::int32_t i = 0; i < m; ++i) firstCopy[i] = static_cast<double>(firstCopy[i] * (1 / g));
  }
  std::int32_t scale2 = 0, negative = 0;
  if (quantizeKernel(secondCopy, n, 2, scale2, negative, secondInts)) return true;
  std::int32_t scale1 = 0, scaledSum1 = 0;
  if (chooseKernelScale(firstCopy, m, 2, scale1, scaledSum1)) return true;
  // The addition is done in 64 bits so that a large allowance cannot overflow it. A scaled sum of
  // 16384 at scale 16384 with allowance 100 is over the limit, so the scale drops to 8192.
  if (static_cast<std::int64_t>(allowance) + scaledSum1 > kPackedLimit) scale1 /= 2;
  // Halving a scale of 1 leaves none; 0 would ask for an automatic choice.
  if (scale1 < 1) return true;
  if (quantizeKernel(firstCopy, m, 2, scale1, negative, firstInts)) return true;

  // Tables are written only after both kernels have quantised, so a failed call leaves them as
  // they were.
  if (firstTable != nullptr && secondTable != nullptr) {
    writeIntegerTable(secondTable, scale2, secondInts, n);
    writeIntegerTable(firstTable, scale1, firstInts, m);
  }
  if (firstPacked != nullptr && secondPacked != nullptr) {
    writePairs(secondPacked, secondInts, n, lastHigh);
    secondPacked[0] = roundingWord(scale2);
    writePairs(firstPacked, firstInts, m, lastHigh);
    firstPacked[0] = roundingWord(scale1);
    firstPacked[1] = 0;
    secondPacked[2] = static_cast<std::uint64_t>(floorLog2(scale2));
    firstPacked[2] = static_cast<std::uint64_t>(floorLog2(scale1));
  }
  return false;
}

void allocKernelBlock(std::int32_t p1, std::int32_t p2, void *&block, std::uint64_t *&firstPacked,
                      std::uint64_t *&secondPacked) {
  // The 148 bytes are two headers of 9 words, 144 bytes, plus 4 for the alignment shift. With p1 =
  // 3 and p2 = 2 the block has 188 bytes and the second table starts 12 words after the first.
  const std::size_t bytes = 8 * (static_cast<std::size_t>(p1) + static_cast<std::size_t>(p2)) + 148;
  block = std::malloc(bytes);
  if (block == nullptr) {
    firstPacked = secondPacked = nullptr;
    return;
  }
  // The allocator's blocks are at least 4-byte aligned, so this lies within
  // the first 4 bytes of the block.
  const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(block) + 4) & ~static_cast<std::uintptr_t>(7);
  firstPacked = reinterpret_cast<std::uint64_t *>(start);
  secondPacked = firstPacked + kPackedKernelHeaderWords + p1;
}
