/*
 * Corrects three planes in place by sending samples through a table and a 3 x 3 matrix with
 * offsets. colNegKernel copies the matrix out of the record, then splits each plane at fixedCount:
 * fixedSimd takes steps of eight where it is built and asked for, fixedPortable finishes the
 * groups of four, and tail does the rest in floating point. The ranges must not overlap, since a
 * sample handled twice would be corrected twice.
 */
#include "colNegKernel.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace col_neg_kernel {

constexpr std::uint32_t kIndexMask = 0x3FFF;
// Together these clamp a signed sum by unsigned saturation. kBias + kCeiling equals kFloor (32768
// + 28675 = 61443), so a sum in range comes back unchanged: 100 becomes 61543, then 100 again.
// From 4092 up the addition sticks at 65535 and gives 4092; -5 becomes 61438, below kFloor, and
// gives 0. Changing one constant alone shifts the output or its limit.
constexpr std::uint16_t kBias = 0x8000;
constexpr std::uint16_t kCeiling = 0x7003;
constexpr std::uint16_t kFloor = 0xF003;
constexpr std::int32_t kLanes = 4;

// The record's items copied out at the start of a call: the host may
// reuse its record for the next call while this one runs.
struct Matrix {
  std::int16_t coefficients[3][3][kLanes];
  std::int16_t offsets[3][kLanes];
};

Matrix readMatrix(const PIColorCorrectParams &params) {
  Matrix m{};
  for (int o = 0; o < 3; ++o) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < kLanes; ++j) m.coefficients[o][i][j] = params.coefficients[o][i][j];
    for (int j = 0; j < kLanes; ++j) m.offsets[o][j] = params.offsets[o][j];
  }
  return m;
}

void writeConstants(PIColorCorrectParams &params) {
  const std::uint16_t constants[3] = {kBias, kCeiling, kFloor};
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < kLanes; ++j) params.kernelConstants[k][j] = static_cast<std::int16_t>(constants[k]);
}

// One 16-bit lane of the multimedia instructions the fixed-point form
// is defined by.
std::int16_t multiplyHigh(std::int16_t a, std::int16_t b) {
  // Two 16-bit factors cannot overflow 32 bits. A coefficient acts as its value over 65536: 16384
  // times 4000 gives 1000. Rounding is downward, so -1 times 1 gives -1, not 0.
  const std::int32_t product = static_cast<std::int32_t>(a) * b;
  // Floor of product / 65536: the high half of the 32-bit product.
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(product) >> 16);
}
std::int16_t addSaturated(std::int16_t a, std::int16_t b) {
  return static_cast<std::int16_t>(std::clamp(static_cast<std::int32_t>(a) + b, -32768, 32767));
}
std::uint16_t addWrapped(std::uint16_t a, std::uint16_t b) { return static_cast<std::uint16_t>(a + b); }
std::uint16_t addUnsignedSaturated(std::uint16_t a, std::uint16_t b) {
  return static_cast<std::uint16_t>(std::min<std::uint32_t>(std::uint32_t{a} + b, 65535));
}
std::uint16_t subtractUnsignedSaturated(std::uint16_t a, std::uint16_t b) {
  return static_cast<std::uint16_t>(a > b ? a - b : 0);
}

// Only the low 16 bits of the entry count here, and they are read as signed, so an entry of 40000
// becomes -25536.
std::int16_t entryWord(const std::uint32_t *table, std::uint16_t sample) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(table[sample & kIndexMask]));
}

struct Planes {
  std::uint16_t *red;
  std::uint16_t *green;
  std::uint16_t *blue;
};

// Positions [begin, end) of the fixed-point part, group by group of four
// (begin is a multiple of 4), lane = position mod 4.
void fixedPortable(const Planes &p, std::size_t begin, std::size_t end, const Matrix &m,
                   const std::uint32_t *table) {
  std::uint16_t *out[3] = {p.red, p.green, p.blue};
  for (std::size_t group = begin; group < end; group += kLanes)
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      const std::size_t s = group + lane;
      // All three inputs are fetched before any output is stored, because the outputs overwrite
      // the same samples.
      const std::int16_t in[3] = {entryWord(table, p.red[s]), entryWord(table, p.green[s]),
                                  entryWord(table, p.blue[s])};
      for (int o = 0; o < 3; ++o) {
        std::int16_t t = addSaturated(multiplyHigh(m.coefficients[o][0][lane], in[0]),
                                      multiplyHigh(m.coefficients[o][1][lane], in[1]));
        // Each addition saturates by itself, so the order counts: products of 16000 each and an
        // offset of -32000 run 32000, 32767, 767, where a plain sum would give 16000 and clamp to
        // 4092.
        t = addSaturated(t, multiplyHigh(m.coefficients[o][2][lane], in[2]));
        t = addSaturated(t, m.offsets[o][lane]);
        const std::uint16_t biased = addWrapped(static_cast<std::uint16_t>(t), kBias);
        out[o][s] = subtractUnsignedSaturated(addUnsignedSaturated(biased, kCeiling), kFloor);
      }
    }
}

#if defined(__SSE2__)
// Both halves of the register carry the record's four lanes.
__m128i lanesTwice(const std::int16_t (&lanes)[kLanes]) {
  // _mm_set_epi16 takes its highest element first, so lane 0 lands lowest and element k carries
  // lane k mod 4.
  return _mm_set_epi16(lanes[3], lanes[2], lanes[1], lanes[0], lanes[3], lanes[2], lanes[1], lanes[0]);
}

// Whole steps of eight from `begin` (a multiple of 4); answers where the
// portable form takes over.
std::size_t fixedSimd(const Planes &p, std::size_t begin, std::size_t end, const Matrix &m,
                      const std::uint32_t *table) {
  __m128i c[3][3];
  __m128i offset[3];
  for (int o = 0; o < 3; ++o) {
    for (int i = 0; i < 3; ++i) c[o][i] = lanesTwice(m.coefficients[o][i]);
    offset[o] = lanesTwice(m.offsets[o]);
  }
  const __m128i bias = _mm_set1_epi16(static_cast<short>(kBias));
  const __m128i ceiling = _mm_set1_epi16(static_cast<short>(kCeiling));
  const __m128i floor = _mm_set1_epi16(static_cast<short>(kFloor));
  std::uint16_t *out[3] = {p.red, p.green, p.blue};
  std::size_t s = begin;
  for (; s + 8 <= end; s += 8) {
    alignas(16) std::int16_t words[3][8];
    for (int k = 0; k < 8; ++k) {
      words[0][k] = entryWord(table, p.red[s + k]);
      words[1][k] = entryWord(table, p.green[s + k]);
      words[2][k] = entryWord(table, p.blue[s + k]);
    }
    const __m128i in[3] = {_mm_load_si128(reinterpret_cast<const __m128i *>(words[0])),
                           _mm_load_si128(reinterpret_cast<const __m128i *>(words[1])),
                           _mm_load_si128(reinterpret_cast<const __m128i *>(words[2]))};
    for (int o = 0; o < 3; ++o) {
      __m128i t = _mm_adds_epi16(_mm_mulhi_epi16(c[o][0], in[0]), _mm_mulhi_epi16(c[o][1], in[1]));
      t = _mm_adds_epi16(t, _mm_mulhi_epi16(c[o][2], in[2]));
      t = _mm_adds_epi16(t, offset[o]);
      t = _mm_subs_epu16(_mm_adds_epu16(_mm_add_epi16(t, bias), ceiling), floor);
      _mm_storeu_si128(reinterpret_cast<__m128i *>(out[o] + s), t);
    }
  }
  return s;
}
#endif

// The tail in floating point with lane 0 of the record; the products of
// 16-bit and 32-bit values are exact in double.
void tail(const Planes &p, std::size_t begin, std::size_t end, const Matrix &m, const std::uint32_t *table) {
  std::uint16_t *out[3] = {p.red, p.green, p.blue};
  for (std::size_t s = begin; s < end; ++s) {
    const double in[3] = {static_cast<double>(table[p.red[s] & kIndexMask]),
                          static_cast<double>(table[p.green[s] & kIndexMask]),
                          static_cast<double>(table[p.blue[s] & kIndexMask])};
    for (int o = 0; o < 3; ++o) {
      // The products are summed before anything is rounded: three products worth 2.5 each give 7
      // here, but 2 + 2 + 2 = 6 in fixed point.
      const double v = (m.coefficients[o][0][0] * in[0] + m.coefficients[o][1][0] * in[1] +
                        m.coefficients[o][2][0] * in[2]) / 65536.0 + m.offsets[o][0];
      out[o][s] = static_cast<std::uint16_t>(std::clamp(v, 0.0, 4095.0));
    }
  }
}

}  // namespace col_neg_kernel

bool colNegKernelHasSimd() {
#if defined(__SSE2__)
  return true;
#else
  return false;
#endif
}

void colNegKernel(std::uint16_t *planes, std::int32_t width, std::int32_t height, PIColorCorrectParams &params,
                  const std::uint32_t *table, ColNegKernelMode mode) {
  namespace k = col_neg_kernel;
  // This comes ahead of the return for an empty size, so the constants reach the record even when
  // no sample is touched.
  k::writeConstants(params);
  if (width <= 0 || height <= 0) return;
  const k::Matrix m = k::readMatrix(params);
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // The split is by position in the plane, not by row: width 10 and height 3 give 30 samples, the
  // first 24 in fixed point and the last 6 in the tail. A width below 4 leaves everything to the
  // tail.
  const std::size_t fixedCount =
      static_cast<std::size_t>(width / k::kLanes) * k::kLanes * static_cast<std::size_t>(height);
  const k::Planes p{planes, planes + count, planes + 2 * count};
  std::size_t s = 0;
#if defined(__SSE2__)
  if (mode == ColNegKernelMode::Simd) s = k::fixedSimd(p, 0, fixedCount, m, table);
#else
  (void)mode;
#endif
  k::fixedPortable(p, s, fixedCount, m, table);
  k::tail(p, fixedCount, count, m, table);
}
