/*
 * Measures the spread of three-band images, derives limits from it and marks pixels beyond them.
 * Images are planar: band b starts at b * width * height. DRsigmaThresholds takes its spread from
 * DRbandSigma and fills limits that the dark and light classifiers read, and the plane classifiers
 * share one template that walks the pixels and differ only in their test. DRlocalContrastDetect
 * works apart from these, comparing each pixel with the mean of its surroundings.
 */
#include "DRclassify.h"

#include "DRstatus.h"

#include <cmath>

namespace DRclassifyFile {

// Sets each pixel of the rectangle (or the whole image) whose three samples
// pass the test, at its place relative to the rectangle.
template <typename Test>
int32_t classify(const int16_t* image, int32_t width, int32_t height, const DRclassRect* rect, DRbitPlane* plane,
                 Test test) {
  if (!plane) return kDRnoPlane;
  // A null rectangle means the whole image. A rectangle's top left pixel lands at 0, 0 of the
  // plane, so the plane needs the rectangle's size, not the image's.
  const DRclassRect r = rect ? *rect : DRclassRect{0, 0, width, height};
  if (r.x < 0 || r.y < 0 || r.x + r.width > width || r.y + r.height > height) return kDRbadArgument;
  if (r.width > plane->width || r.height > plane->height) return kDRsizeMismatch;
  const int32_t n = width * height;
  for (int32_t y = 0; y < r.height; ++y)
    for (int32_t x = 0; x < r.width; ++x) {
      const int32_t at = (r.y + y) * width + r.x + x;
      const int32_t v[3] = {image[at], image[n + at], image[2 * n + at]};
      if (test(v)) DRplaneSetBitFast(plane, x, y, 1);
    }
  return kDRok;
}

} // namespace DRclassifyFile

int32_t DRmean(const double* values, int32_t count, double* out) {
  double sum = 0;
  for (int32_t i = 0; i < count; ++i) sum += values[i];
  *out = sum / count;
  return kDRok;
}

int32_t DRstdDev(const double* values, int32_t count, double* out) {
  double sum = 0, squares = 0;
  for (int32_t i = 0; i < count; ++i) {
    sum += values[i];
    squares += values[i] * values[i];
  }
  // Population variance as the mean square minus the squared mean. Rounding can push it slightly
  // below zero for equal values, which the clamp keeps out of the square root.
  const double variance = squares / count - (sum * sum) / (static_cast<double>(count) * count);
  *out = std::sqrt(variance > 0 ? variance : 0);
  return kDRok;
}

int32_t DRbandSigma(const int16_t* image, int32_t width, int32_t height, const DRclassRect* rect, double* out0,
                    double* out1, double* out2) {
  const DRclassRect r = rect ? *rect : DRclassRect{0, 0, width, height};
  if (r.x < 0 || r.y < 0 || r.x + r.width > width || r.y + r.height > height) return kDRbadArgument;
  // Taken as double so that n * n below cannot overflow an integer; an empty rectangle yields a
  // spread of 0.
  const double n = static_cast<double>(r.width) * r.height;
  const int32_t plane = width * height;
  double* outs[3] = {out0, out1, out2};
  for (int b = 0; b < 3; ++b) {
    double sum = 0, squares = 0;
    for (int32_t y = r.y; y < r.y + r.height; ++y)
      for (int32_t x = r.x; x < r.x + r.width; ++x) {
        const double v = image[b * plane + y * width + x];
        sum += v;
        squares += v * v;
      }
    const double variance = n > 0 ? squares / n - (sum * sum) / (n * n) : 0;
    *outs[b] = std::sqrt(variance > 0 ? variance : 0);
  }
  return kDRok;
}

int32_t DRsigmaThresholds(const int16_t* image, int32_t width, int32_t height, const DRclassRect* rect, int32_t level,
                          double k0, double k1, double k2, int32_t light, DRbandLimits* out) {
  double sigma[3];
  const int32_t status = DRbandSigma(image, width, height, rect, &sigma[0], &sigma[1], &sigma[2]);
  if (status != kDRok) return status;
  // Level 255 gives a middle of 128 and a margin of 27, so light thresholds stay at or below 155
  // and dark ones at or above 101.
  const int32_t h = (level + 1) / 2;
  const int32_t margin = (level * 54 / 255) / 2;
  const double k[3] = {k0, k1, k2};
  for (int b = 0; b < 3; ++b) {
    out->middle[b] = static_cast<int16_t>(h);
    int32_t t;
    if (light) {
      // The offset of one keeps the threshold off the middle even at zero spread. With middle 128,
      // k = 4 and sigma = 5 this gives 149; the dark branch gives 107.
      t = static_cast<int32_t>(h + 1 + k[b] * sigma[b] + 0.5);
      if (t > h + margin) t = h + margin;
    } else {
      t = static_cast<int32_t>(h - 1 - k[b] * sigma[b] + 0.5);
      if (t < h - margin) t = h - margin;
    }
    out->threshold[b] = static_cast<int16_t>(t);
  }
  return kDRok;
}

int32_t DRclassifyInRange(const int16_t* image, int32_t width, int32_t height, const DRbandLimits* limits,
                          DRbitPlane* plane) {
  // Here middle and threshold act as low and high bounds, both inclusive, and all three bands must
  // lie between them.
  return DRclassifyFile::classify(image, width, height, nullptr, plane, [&](const int32_t* v) {
    for (int b = 0; b < 3; ++b)
      if (v[b] < limits->middle[b] || v[b] > limits->threshold[b]) return false;
    return true;
  });
}

namespace DRclassifyFile {

// Dark: every band at or below its middle and one below its threshold;
// light: the mirror image.
int32_t classifySide(const int16_t* image, int32_t width, int32_t height, const DRclassRect* rect,
                     const DRbandLimits* limits, DRbitPlane* plane, int32_t sign) {
  // With sign 1, middle 128 and threshold 107, the pixel (120, 106, 128) is set, (120, 110, 128)
  // is not because no band is below 107, and (90, 90, 129) is not because one band is above the
  // middle.
  return classify(image, width, height, rect, plane, [&](const int32_t* v) {
    bool beyond = false;
    for (int b = 0; b < 3; ++b) {
      if (sign * (v[b] - limits->middle[b]) > 0) return false;
      beyond = beyond || sign * (v[b] - limits->threshold[b]) < 0;
    }
    return beyond;
  });
}

} // namespace DRclassifyFile

int32_t DRclassifyDark(const int16_t* image, int32_t width, int32_t height, const DRclassRect* rect,
                       const DRbandLimits* limits, DRbitPlane* plane) {
  return DRclassifyFile::classifySide(image, width, height, rect, limits, plane, 1);
}

int32_t DRclassifyLight(const int16_t* image, int32_t width, int32_t height, const DRclassRect* rect,
                        const DRbandLimits* limits, DRbitPlane* plane) {
  return DRclassifyFile::classifySide(image, width, height, rect, limits, plane, -1);
}

int32_t DRclassifyAnyAbove(const int16_t* image, int32_t width, int32_t height, const int16_t* bounds,
                           DRbitPlane* plane) {
  // One band reaching its bound is enough, and equality counts.
  return DRclassifyFile::classify(image, width, height, nullptr, plane, [&](const int32_t* v) {
    return v[0] >= bounds[0] || v[1] >= bounds[1] || v[2] >= bounds[2];
  });
}

int32_t DRlocalContrastDetect(const int16_t* image, int32_t width, int32_t height, int16_t markValue, int32_t flags,
                              int32_t darkLevel, int32_t lightLevel, int32_t darkRatio, int32_t lightRatio,
                              int32_t window, int16_t* target) {
  if (width < window || height < window) return kDRbadArgument;
  // The window is taken to be odd, so that r pixels on each side and the centre add up to it.
  const int32_t r = window / 2;
  const int64_t k = static_cast<int64_t>(window) * window * 100;
  const int32_t plane = width * height;
  for (int pass = 0; pass < 2; ++pass) {
    const bool dark = pass == 0;
    if (!(flags & (dark ? 1 : 2))) continue;
    const int32_t ratio = dark ? darkRatio : lightRatio;
    const int32_t level = dark ? darkLevel : lightLevel;
    // Solves centre * 100 against mean * ratio without a division per pixel: window 5 and ratio 80
    // give q = 2500 / 80 = 31. A centre of 60 then counts as dark against a sum of 2000, since
    // 2000 >= 1860. A ratio of -1 leaves only the level test.
    const int64_t q = ratio == -1 ? 0 : k / ratio;
    // Pixels closer than r to an edge have no full window and are not marked.
    for (int32_t y = r; y < height - r; ++y) {
      // Window sums slide along the row: one column leaves, one enters.
      int64_t sums[3] = {0, 0, 0};
      for (int32_t x = r; x < width - r; ++x) {
        for (int b = 0; b < 3; ++b) {
          const int16_t* p = image + b * plane;
          // The first pixel of each row builds its sums in full; the sums must then slide at every
          // x, marked or not, which is why the test comes after them.
          if (x == r) {
            for (int32_t yy = y - r; yy <= y + r; ++yy)
              for (int32_t xx = 0; xx < window; ++xx) sums[b] += p[yy * width + xx];
          } else {
            for (int32_t yy = y - r; yy <= y + r; ++yy)
              sums[b] += p[yy * width + x + r] - p[yy * width + x - r - 1];
          }
        }
        const int32_t at = y * width + x;
        bool mark = true;
        for (int b = 0; b < 3 && mark; ++b) {
          const int32_t centre = image[b * plane + at];
          mark = dark ? centre <= level : centre >= level;
          if (mark && ratio != -1) mark = dark ? sums[b] >= q * centre : q * centre >= sums[b];
        }
        // Other pixels of the target keep their values, so marks from both passes add up.
        if (mark) target[at] = markValue;
      }
    }
  }
  return kDRok;
}
