/*
 * Smooths the interior of one 16-bit plane in place with a 3 x 3 binomial kernel, leaving the
 * outermost rows and columns unchanged.
 */
#include <cstdint>
#include <vector>

#include "RE_DetectorImage.h"

void RE_Binomial_Smooth(JImage16 &image, std::int32_t plane) {
  if (!image.isUsable() || plane < 1 || plane > image.planes || image.width < 3 || image.height < 3) return;
  const std::int32_t w = image.width;
  // Every neighbour is read unfiltered: three source rows are kept.
  std::vector<std::int16_t> above(image.row(1, plane), image.row(1, plane) + w);
  std::vector<std::int16_t> here(image.row(2, plane), image.row(2, plane) + w);
  for (std::int32_t y = 2; y < image.height; ++y) {
    const std::int16_t *below = image.row(y + 1, plane);
    std::vector<std::int16_t> next(below, below + w);
    std::int16_t *to = image.row(y, plane);
    for (std::int32_t x = 1; x + 1 < w; ++x) {
      const std::int32_t corners = above[x - 1] + above[x + 1] + next[x - 1] + next[x + 1];
      const std::int32_t sides = above[x] + next[x] + here[x - 1] + here[x + 1];
      // The weights 1, 2 and 4 add up to 16, hence the shift: a lone 160 among zeros becomes 640
      // >> 4 = 40.
      to[x] = static_cast<std::int16_t>((corners + 2 * sides + 4 * here[x]) >> 4);
    }
    above.swap(here);
    here.swap(next);
  }
}
