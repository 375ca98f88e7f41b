/*
 * Fills the table in three passes: the stretch between the first and last bucket by interpolation,
 * then the entries below and above it by integer steps. The middle must come first, because both
 * ends take their start value and slope from it.
 */
#include "cnaExpandLut.h"

#include "orvRoundHalfUp.h"

void cnaExpandLut(const float *T, std::int32_t nB, std::int16_t *table, std::int32_t entries) {
  const std::int32_t s = entries / nB;
  if (nB < 2 || s < 1) {
    for (std::int32_t i = 0; i < entries; ++i) table[i] = static_cast<std::int16_t>(i);
    return;
  }
  // T[k] is placed at entry s / 2 + k * s: with s = 10, T[0] goes to entry 5 and T[1] to entry 15.
  std::int32_t j = s / 2;
  for (std::int32_t k = 0; k + 1 < nB; ++k) {
    float x = static_cast<float>(s) * T[k];
    const float step = T[k + 1] - T[k];
    table[j++] = static_cast<std::int16_t>(orvRoundHalfUp(x));
    for (std::int32_t n = 1; n < s; ++n) {
      x = x + step;
      table[j++] = static_cast<std::int16_t>(orvRoundHalfUp(x));
    }
  }

  std::int32_t x = table[s / 2];
  std::int32_t step = table[s / 2 + 1] - table[s / 2];
  for (std::int32_t e = s / 2 - 1; e >= 0; --e) {
    x -= step;
    if (x < 0) {
      for (; e >= 0; --e) table[e] = 0;
      break;
    }
    table[e] = static_cast<std::int16_t>(x);
  }

  // The end of the buckets' part: entries − (s + 1) / 2 when s divides
  // the table.
  const std::int32_t e0 = s / 2 + (nB - 1) * s;
  // The upper slope needs two entries before e0.
  if (e0 < 2) return;
  x = table[e0 - 1];
  step = table[e0 - 1] - table[e0 - 2];
  for (std::int32_t e = e0; e < entries; ++e) {
    x += step;
    if (x > 4095) {
      for (; e < entries; ++e) table[e] = 4095;
      break;
    }
    table[e] = static_cast<std::int16_t>(x);
  }
}
