/*
 * Filters 8-bit rows vertically into 16-bit results, two or four taps per sample. Where SSE2 is
 * built in and requested, whole groups of eight go through the vector code, and the scalar code
 * finishes from the index it returns. Both must round, shift and saturate alike, or results would
 * change at the point of handover.
 */
#include "imaPackedPass.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ima_packed_pass_file {

void scalarRun(const std::uint8_t *top, std::ptrdiff_t line, std::int32_t first, std::int32_t count,
               const std::uint64_t *weights, bool cubic, std::int16_t *out) {
  // Indices count from the start of the row, so a run can resume at any `first`.
  for (std::int32_t i = first; i < count; ++i) {
    const std::uint8_t *s = top + i;
    if (!cubic) {
      out[i] = ima_packed_pass::twoTaps(s[0], s[line], *weights);
    } else {
      const std::int32_t p[4] = {s[0], s[line], s[2 * line], s[3 * line]};
      out[i] = ima_packed_pass::fourTaps(p, weights);
    }
  }
}

#if defined(__SSE2__)
// Eight samples of a row as 16-bit lanes.
__m128i row8(const std::uint8_t *s) {
  // Loads exactly eight bytes, and interleaving with zero widens them as unsigned values.
  return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(s)), _mm_setzero_si128());
}

// The pair-sum of rows a and b with the pair (wa, wb) for eight samples:
// the low four and the high four as 32-bit sums.
void pairSums(__m128i a, __m128i b, __m128i pair, __m128i &low, __m128i &high) {
  // Interleaving gives a0, b0, a1, b1 and so on, so each multiply-add yields a * wa + b * wb for
  // one sample.
  low = _mm_madd_epi16(_mm_unpacklo_epi16(a, b), pair);
  high = _mm_madd_epi16(_mm_unpackhi_epi16(a, b), pair);
}

std::int32_t vectorRun(const std::uint8_t *top, std::ptrdiff_t line, std::int32_t count, const std::uint64_t *weights,
                       bool cubic, std::int16_t *out) {
  const __m128i round = _mm_set1_epi32(8192);
  // Odd samples meet lanes 2 and 3 of the quadword, which must therefore repeat lanes 0 and 1, the
  // only ones the scalar code reads.
  const __m128i pair0 = _mm_set1_epi64x(static_cast<long long>(weights[0]));
  const __m128i pair1 = cubic ? _mm_set1_epi64x(static_cast<long long>(weights[1])) : _mm_setzero_si128();
  std::int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const std::uint8_t *s = top + i;
    __m128i low, high;
    pairSums(row8(s), row8(s + line), pair0, low, high);
    if (cubic) {
      __m128i low2, high2;
      pairSums(row8(s + 2 * line), row8(s + 3 * line), pair1, low2, high2);
      low = _mm_add_epi32(low, low2);
      high = _mm_add_epi32(high, high2);
    }
    // Adding 8192 before the shift rounds to nearest: samples 10 and 13 with weights 8192 each
    // give 188416, then 196608, then 12.
    low = _mm_srai_epi32(_mm_add_epi32(low, round), 14);
    high = _mm_srai_epi32(_mm_add_epi32(high, round), 14);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packs_epi32(low, high));
  }
  // A multiple of eight: for a count of 20 it is 16, leaving samples 16 to 19 to the scalar run.
  return i;
}
#endif

}  // namespace ima_packed_pass_file

void imaPackedVerticalPass(const std::uint8_t *top, std::ptrdiff_t line, std::int32_t count,
                           const std::uint64_t *weights, bool cubic, std::int16_t *out, bool vector) {
  std::int32_t done = 0;
#if defined(__SSE2__)
  if (vector) done = ima_packed_pass_file::vectorRun(top, line, count, weights, cubic, out);
#else
  (void)vector;
#endif
  ima_packed_pass_file::scalarRun(top, line, done, count, weights, cubic, out);
}
