// Non-maximum suppression: a sample survives only as the maximum of its
// window, so the candidate scan looks at one position per red spot.
#include <cstdint>
#include <memory>

#include "RE_DetectorImage.h"

std::int32_t RE_Suppress_Peaks(JImage16 &image, std::int32_t n, std::int32_t plane) {
  if (!image.isUsable() || plane < 1 || plane > image.planes) return -1;
  if (n <= 1) return 0;
  std::unique_ptr<JImage16> window(JImage16::create(nullptr, image.width, image.height, 1, image.maxValue));
  if (!window) return -1;
  std::copy(image.plane(plane), image.plane(plane) + image.planeSamples, window->plane(1));
  // The running window maximum of the dilation sees 0 outside the image.
  if (window->dilate(n, n, 1) != 0) return -1;
  std::int16_t *to = image.plane(plane);
  const std::int16_t *max = window->plane(1);
  for (std::int32_t i = 0; i < image.planeSamples; ++i)
    if (to[i] < max[i]) to[i] = 0;
  return 0;
}
