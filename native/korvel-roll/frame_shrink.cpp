#include "frame_shrink.h"

#include <algorithm>

namespace korvel {

Image16 shrink_frame(ImageOf<const std::uint16_t> image, std::uint64_t factor) {
  const std::size_t h = image.rows, w = image.columns, k = image.channels;
  if (factor < 2) {
    Image16 copy = Image16::zeros(h, w, k);
    parallel_rows(h, [&](std::size_t y) {
      for (std::size_t x = 0; x < w; ++x)
        for (std::size_t c = 0; c < k; ++c) copy.at(y, x, c) = image.at(y, x, c);
    });
    return copy;
  }
  const std::size_t m = factor > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(factor);
  const std::size_t rows = std::max<std::size_t>(h / m, 1), columns = std::max<std::size_t>(w / m, 1);
  const std::size_t block_h = std::min(h, m), block_w = std::min(w, m);
  const std::uint64_t divisor = static_cast<std::uint64_t>(block_h) * block_w;
  Image16 out = Image16::zeros(rows, columns, k);
  if (image.empty() || k == 0) return out;
  parallel_rows(rows, [&](std::size_t oy) {
    std::vector<std::uint64_t> sums(k);
    for (std::size_t ox = 0; ox < columns; ++ox) {
      std::fill(sums.begin(), sums.end(), 0);
      for (std::size_t y = oy * m; y < oy * m + block_h; ++y)
        for (std::size_t x = ox * m; x < ox * m + block_w; ++x)
          for (std::size_t c = 0; c < k; ++c) sums[c] += image.at(y, x, c);
      for (std::size_t c = 0; c < k; ++c) out.at(oy, ox, c) = static_cast<std::uint16_t>(sums[c] / divisor);
    }
  });
  return out;
}

}  // namespace korvel
