/*
 * Fills a table of 50 by 83 weights that fall from 100 at the neutral point towards a floor, at a
 * rate set by hue. Up to six sectors give a radius and a floor for ranges of hue on a circle of
 * 120 steps. Makesfs unpacks them and lets validate refuse bad ones before anything is written.
 * Then directions spreads them over all hues, and the grid loop looks up each cell's hue. The
 * order matters, because directions relies on sectors that ascend, do not overlap and leave
 * limited gaps.
 */
#include "SbaAxes.h"
#include "SbaEntries.h"

namespace sba_makesfs {

constexpr std::int32_t kSectors = 6;
constexpr std::int16_t kSine[31] = {0,   52,  105, 156, 208, 259, 309, 358, 407, 454, 500,
                                    545, 588, 629, 669, 707, 743, 777, 809, 839, 866, 891,
                                    914, 934, 951, 966, 978, 988, 995, 999, 1000};

struct Sector {
  std::int32_t start, radius, end, floor;
};

// Sine in thousandths for 3-degree steps, mirrored at 30: sine(40) reads entry 20, which is 866.
// Anything outside 0 to 60 gives 0.
std::int32_t sine(std::int32_t k) {
  if (k > 30) k = 60 - k;
  return k < 0 || k > 30 ? 0 : kSine[k];
}

// The hue index `steps` after `hue`, wrapping past 120.
std::int32_t hueAfter(std::int32_t hue, std::int32_t steps) { return (hue - 1 + steps) % 120 + 1; }

std::int32_t validate(const Sector *s) {
  if (s[0].start == 0) return 14;
  bool ended = false;
  for (std::int32_t i = 0; i < kSectors; ++i) {
    const Sector &r = s[i];
    // The first zero start ends the list, and everything after it must be zero too.
    if (r.start == 0) ended = true;
    if (ended) {
      if (r.start != 0 || r.radius != 0 || r.end != 0 || r.floor != 0) return 6;
      continue;
    }
    if (r.end == 0 || r.radius == 0) return 6;
    if (r.start < 1 || r.start > 120) return 10;
    if (r.end < 1 || r.end > 120) return 12;
    if (r.radius < 1 || r.radius > 2000) return 11;
    if (r.floor < 0 || r.floor > 100) return 13;
  }
  const bool single = s[1].start == 0;
  for (std::int32_t i = 0; i < kSectors && s[i].start != 0; ++i) {
    const Sector &r = s[i];
    std::int32_t next = s[(i + 1) % kSectors].start;
    if (next == 0) {
      next = s[0].start;
    } else if (i != kSectors - 1 && r.start >= next) {
      return 7;
    }
    if (single) {
      // One sector: it must cover half the circle, which leaves no gap of
      // 60 steps or more to test.
      if ((r.end - r.start + 120) % 120 < 60) return 8;
      continue;
    }
    // A sector whose end is below its start wraps past 120: with 110 to 10, the next start must
    // lie in 11 to 109.
    if (r.end < r.start ? next >= r.start || next <= r.end : r.start <= next && next <= r.end) return 9;
    if ((next - r.end + 120) % 120 >= 60) return 8;
  }
  return 0;
}

void directions(const Sector *s, std::int32_t radius[121], std::int32_t floor[121]) {
  // Index 0 is never returned by hueAfter, so it keeps radius 1 and floor 0.
  for (std::int32_t h = 0; h <= 120; ++h) radius[h] = 1, floor[h] = 0;
  for (std::int32_t i = 0; i < kSectors && s[i].start != 0; ++i) {
    const Sector &r = s[i];
    const Sector &following = i + 1 < kSectors && s[i + 1].start != 0 ? s[i + 1] : s[0];
    const std::int32_t span = (r.end - r.start + 120) % 120;
    for (std::int32_t j = 0; j <= span; ++j) radius[hueAfter(r.start, j)] = r.radius, floor[hueAfter(r.start, j)] = r.floor;
    const std::int32_t n = following.start - r.end + (following.start < r.end ? 120 : 0);
    for (std::int32_t j = 1; j < n; ++j) {
      // Joins the two radii by a straight chord, not an arc. With both radii 100, n = 20 and j =
      // 10, t is 100000 and the radius becomes 87.
      const std::int32_t t = sine(j) * r.radius + sine(n - j) * following.radius;
      const std::int32_t h = hueAfter(r.end, j);
      radius[h] = t == 0 ? r.radius : (sine(n) * r.radius * following.radius + t / 2) / t;
      floor[h] = r.floor + SbaAxes::roundedDivide(j * (following.floor - r.floor), n);
    }
  }
}

}  // namespace sba_makesfs

using namespace sba_makesfs;

extern "C" std::int32_t IMA_CDECL Makesfs(const std::int16_t *definition, std::uint8_t *table) {
  if (definition == nullptr) return 1;
  Sector sectors[kSectors];
  for (std::int32_t i = 0; i < kSectors; ++i)
    sectors[i] = {definition[4 * i], definition[4 * i + 1], definition[4 * i + 2], definition[4 * i + 3]};
  const std::int32_t code = validate(sectors);
  if (code != 0) return code;
  std::int32_t radius[121], floor[121];
  directions(sectors, radius, floor);
  for (std::int32_t row = 0; row < 50; ++row)
    for (std::int32_t column = 0; column < 83; ++column) {
      // Neutral, where both are 0, is row 24, column 41.
      const std::int32_t gm = -384 + 16 * row, ill = -656 + 16 * column;
      const std::int32_t h = SbaAxes::hueIndex(-4082 * gm - 7071 * ill, 8165 * gm, 7071 * ill - 4082 * gm);
      const std::int32_t e = SbaAxes::newtonRoot(100 * (gm * gm + ill * ill));
      // A gap of half the circle has a chord through the neutral point: its
      // radius is 0 and every distance away from neutral is the floor.
      std::int32_t weight = radius[h] == 0 ? (e == 0 ? 100 : 0) : 100 - SbaAxes::roundedDivide(e, radius[h]);
      // Floors are never negative, so this also lifts negative weights before the cast to a byte.
      if (weight < floor[h]) weight = floor[h];
      table[row * 83 + column] = static_cast<std::uint8_t>(weight);
    }
  return 0;
}
