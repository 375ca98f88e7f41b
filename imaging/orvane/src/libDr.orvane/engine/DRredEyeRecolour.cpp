/*
 * Turns the red pupils marked in a class map to grey, in place, by way of hue, lightness and
 * saturation planes. The window is converted first, then holes are looked for inside the candidate
 * boxes, and from map and holes come the ring and the affected plane. Saturation and lightness are
 * edited next, and the affected pixels are converted back last. The order matters, because the
 * hole search reads the hues and the ring pass relies on a finished affected plane.
 */
#include "DRredEyeRecolour.h"

#include "DRmorphology.h"
#include "DRpixels.h"
#include "DRstatus.h"

namespace DRredEyeRecolourFile {

// Both limits are inclusive and lie on the 0 to 65535 scale of the hue plane.
constexpr int32_t kHoleHueLow = 15420, kHoleHueHigh = 28270;

int32_t roundedScale(int32_t v, float factor) { return static_cast<int32_t>(v * static_cast<double>(factor) + 0.5); }

// A pixel counts as enclosed when class-map pixels lie on both sides of it,
// inside the box, along at least three of the four lines through it.
bool enclosed(const DRbitPlane* map, int32_t x, int32_t y, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  static const int32_t kLines[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  int32_t lines = 0;
  for (const auto& d : kLines) {
    int sides = 0;
    for (int32_t sign : {1, -1}) {
      for (int32_t k = 1;; ++k) {
        const int32_t xx = x + sign * k * d[0], yy = y + sign * k * d[1];
        // Leaving the box ends this side without a hit. The caller has clipped the box to the
        // window, so no bit outside the plane is read.
        if (xx < x0 || xx > x1 || yy < y0 || yy > y1) break;
        if (DRplaneGetBitFast(map, xx, yy)) {
          ++sides;
          break;
        }
      }
    }
    if (sides == 2) ++lines;
  }
  return lines >= 3;
}

// True when one of the eight neighbours is clear. Neighbours outside the plane are passed over, so
// touching the window's edge does not by itself make a pixel border.
bool borderPixel(const DRbitPlane* map, int32_t x, int32_t y) {
  for (int32_t dy = -1; dy <= 1; ++dy)
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const int32_t xx = x + dx, yy = y + dy;
      if ((dx || dy) && xx >= 0 && yy >= 0 && xx < map->width && yy < map->height && !DRplaneGetBitFast(map, xx, yy))
        return true;
    }
  return false;
}

} // namespace DRredEyeRecolourFile

int32_t DRredEyeRecolour(const DRredEyeRecolourJob* job) {
  using namespace DRredEyeRecolourFile;
  if (!job || !job->image || !job->hsl || !job->candidates) return kDRbadArgument;
  if (!job->classMap || !job->ring || !job->holes || !job->affected) return kDRnoPlane;
  const int32_t w = job->width, h = job->height, n = w * h;
  if (job->classMap->width != w || job->classMap->height != h) return kDRsizeMismatch;
  int16_t *hue = job->hsl, *light = job->hsl + n, *sat = job->hsl + 2 * n;
  int16_t *r = job->image, *g = job->image + n, *b = job->image + 2 * n;
  const DRbitPlane* map = job->classMap;

  // The whole window is converted, so that every pixel the recolouring
  // touches has its own hue, lightness and saturation, even one of a region
  // that grew beyond its candidate's box.
  for (int32_t i = 0; i < n; ++i) {
    int32_t hv = 0, lv = 0, sv = 0;
    DRrgbToHsl(job->low, job->high, r[i], g[i], b[i], 0, 65535, &hv, &lv, &sv);
    hue[i] = static_cast<int16_t>(hv), light[i] = static_cast<int16_t>(lv), sat[i] = static_cast<int16_t>(sv);
  }
  // The planes are signed 16-bit but hold values up to 65535: 40000 is stored as -25536 and must
  // be widened through uint16_t to read as 40000 again.
  auto u16 = [](int16_t v) { return static_cast<int32_t>(static_cast<uint16_t>(v)); };

  DRplaneFill(job->holes, 0);
  for (int32_t c = 0; c < job->count && job->candidates[c].count != 0; ++c) {
    const DRredCandidate& cand = job->candidates[c];
    const int32_t x0 = cand.minX < 0 ? 0 : cand.minX, y0 = cand.minY < 0 ? 0 : cand.minY;
    const int32_t x1 = cand.maxX >= w ? w - 1 : cand.maxX, y1 = cand.maxY >= h ? h - 1 : cand.maxY;
    if (x1 - x0 < 3 || y1 - y0 < 3) continue;
    // The box's own edge is left out: a pixel there has map pixels on both sides along one line at
    // most, short of the three needed.
    for (int32_t y = y0 + 1; y < y1; ++y)
      for (int32_t x = x0 + 1; x < x1; ++x) {
        const int32_t hv = u16(hue[y * w + x]);
        if (DRplaneGetBitFast(map, x, y) || hv < kHoleHueLow || hv > kHoleHueHigh) continue;
        if (enclosed(map, x, y, x0, y0, x1, y1)) DRplaneSetBitFast(job->holes, x, y, 1);
      }
  }

  // The ring is what a 3 by 3 dilation adds around the map, less the holes. The affected plane
  // then joins map, ring and holes, so the holes must be complete before this point.
  int32_t status = DRplaneDilate(job->ring, map, 1, 3, 3);
  if (status == kDRok) status = DRplaneCombine(job->ring, job->ring, map, 2);
  if (status == kDRok) status = DRplaneCombine(job->ring, job->ring, job->holes, 2);
  if (status == kDRok) status = DRplaneCombine(job->affected, map, job->ring, 7);
  if (status == kDRok) status = DRplaneCombine(job->affected, job->affected, job->holes, 7);
  if (status != kDRok) return status;

  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      if (!DRplaneGetBitFast(map, x, y)) continue;
      const int32_t i = y * w + x;
      sat[i] = 0;
      const float factor = borderPixel(map, x, y) ? job->borderLightnessFactor : job->bodyLightnessFactor;
      light[i] = static_cast<int16_t>(roundedScale(u16(light[i]), factor));
    }
  // The ring takes the least saturation of its untouched neighbourhood, so
  // the grey pupil does not sit in a red halo.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int32_t i = y * w + x;
      // Zero cannot be lowered further, so such a pixel needs no search.
      if (!DRplaneGetBitFast(job->ring, x, y) || sat[i] == 0) continue;
      int32_t least = u16(sat[i]);
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
          const int32_t xx = x + dx, yy = y + dy;
          // Skipping affected neighbours keeps the zeroed pupil from draining the ring and makes
          // the result independent of scan order. A ring pixel without an untouched neighbour
          // keeps its own saturation.
          if (xx < 0 || yy < 0 || xx >= w || yy >= h || DRplaneGetBitFast(job->affected, xx, yy)) continue;
          const int32_t sv = u16(sat[yy * w + xx]);
          if (sv < least) least = sv;
        }
      sat[i] = static_cast<int16_t>(least);
    }
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int32_t i = y * w + x;
      if (DRplaneGetBitFast(job->holes, x, y)) sat[i] = 0;
      // Pixels outside the affected plane are not converted back, so they keep their exact
      // samples.
      if (!DRplaneGetBitFast(job->affected, x, y)) continue;
      int32_t rv = 0, gv = 0, bv = 0;
      DRhslToRgb(0, 65535, u16(hue[i]), u16(light[i]), u16(sat[i]), job->low, job->high, &rv, &gv, &bv);
      r[i] = static_cast<int16_t>(rv), g[i] = static_cast<int16_t>(gv), b[i] = static_cast<int16_t>(bv);
    }
  return kDRok;
}
