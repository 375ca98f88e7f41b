// The detector's preprocessing: redness, closed to fill glints, minus its
// opening, leaves the bright red details narrower than the opening window.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "RE_DetectorImage.h"
#include "RE_Parameters.h"

// Each output sample is R minus the larger of G and B, held at zero: 200, 80, 120 gives 80, while
// a grey pixel or one with more green or blue than red gives 0. The caller owns the new one-plane
// image and gets null when the input has fewer than three planes or no image can be made.
JImage16 *RE_Redness(const JImage16 &image, bool fast) {
  if (!image.isUsable() || image.planes < 3) return nullptr;
  JImage16 *out = JImage16::create(image.name, image.width, image.height, 1, image.maxValue);
  if (out == nullptr) return nullptr;
  const std::int16_t *r = image.plane(1), *g = image.plane(2), *b = image.plane(3);
  std::int16_t *to = out->plane(1);
  const std::int32_t n = image.planeSamples;
  // Both loops share this index, so the plain loop picks up where the fast one stops: with n = 10
  // the fast loop handles 8 samples and the plain one the last 2.
  std::int32_t i = 0;
  // Four samples a step, as the vector unit takes them; the rest one by one.
  if (fast)
    for (; i + 4 <= n; i += 4)
      for (std::int32_t k = i; k < i + 4; ++k)
        to[k] = static_cast<std::int16_t>(std::max<std::int32_t>(0, r[k] - std::max(g[k], b[k])));
  for (; i < n; ++i) to[i] = static_cast<std::int16_t>(std::max<std::int32_t>(0, r[i] - std::max(g[i], b[i])));
  return out;
}

template <class Sample>
std::int32_t RE_Closing(JImage<Sample> &image, std::int32_t w, std::int32_t h, std::int32_t plane) {
  return image.close(w, h, plane);
}

template <class Sample>
std::int32_t RE_Opening(JImage<Sample> &image, std::int32_t w, std::int32_t h, std::int32_t plane) {
  // A failed erosion ends the opening with its own status; the dilation runs only on properly
  // eroded samples.
  const std::int32_t status = image.erode(w, h, plane);
  return status != 0 ? status : image.dilate(w, h, plane);
}

// Changes a in place and leaves b alone. The planes are walked as flat runs of samples, so both
// images must have the same width and height; the plane number counts from 1.
std::int32_t RE_Difference(JImage16 &a, const JImage16 &b, std::int32_t plane, bool fast) {
  if (!a.isUsable() || !b.isUsable() || a.width != b.width || a.height != b.height || plane < 1 ||
      plane > a.planes || plane > b.planes)
    return -1;
  std::int16_t *to = a.plane(plane);
  const std::int16_t *from = b.plane(plane);
  const std::int32_t n = a.planeSamples;
  std::int32_t i = 0;
  if (fast)
    for (; i + 4 <= n; i += 4)
      for (std::int32_t k = i; k < i + 4; ++k)
        to[k] = static_cast<std::int16_t>(std::max<std::int32_t>(0, to[k] - from[k]));
  for (; i < n; ++i) to[i] = static_cast<std::int16_t>(std::max<std::int32_t>(0, to[i] - from[i]));
  return 0;
}

// Keeps the larger of the two samples in a, under the same size and plane checks as RE_Difference.
std::int32_t RE_Maximum_Merge(JImage8 &a, const JImage8 &b, std::int32_t plane) {
  if (!a.isUsable() || !b.isUsable() || a.width != b.width || a.height != b.height || plane < 1 ||
      plane > a.planes || plane > b.planes)
    return -1;
  std::uint8_t *to = a.plane(plane);
  const std::uint8_t *from = b.plane(plane);
  for (std::int32_t i = 0; i < a.planeSamples; ++i) to[i] = std::max(to[i], from[i]);
  return 0;
}

JImage16 *RE_Red_Top_Hat(const JImage16 &image, std::int32_t closeWidth, std::int32_t openWidth,
                         std::int32_t maxValue, bool fast) {
  std::unique_ptr<JImage16> closed(RE_Redness(image, fast));
  if (!closed) return nullptr;
  RE_Closing(*closed, closeWidth, closeWidth, 1);
  // The opening works in place, so it needs its own copy; the closed image must survive as the
  // value to subtract from.
  std::unique_ptr<JImage16> opened(closed->clone());
  if (!opened) return nullptr;
  // The opening's erosion sees this maximum outside the image.
  opened->maxValue = maxValue + 1;
  RE_Opening(*opened, openWidth, openWidth, 1);
  // A spot of 90 that the opening flattens to 10 leaves 80 here, while a wide area that the
  // opening keeps leaves 0.
  if (RE_Difference(*closed, *opened, 1, fast) != 0) return nullptr;
  return closed.release();
}

JImage16 *RE_Red_Top_Hat(const JImage16 &image, const RE_Parameters &parameters) {
  return RE_Red_Top_Hat(image, parameters.W_close, parameters.W_open, parameters.MaxValue, parameters.UseMMX != 0);
}

// The template bodies live in this file, so the sample types that other files link against are
// instantiated here.
template std::int32_t RE_Closing(JImage8 &, std::int32_t, std::int32_t, std::int32_t);
template std::int32_t RE_Closing(JImage16 &, std::int32_t, std::int32_t, std::int32_t);
template std::int32_t RE_Opening(JImage8 &, std::int32_t, std::int32_t, std::int32_t);
template std::int32_t RE_Opening(JImage16 &, std::int32_t, std::int32_t, std::int32_t);
