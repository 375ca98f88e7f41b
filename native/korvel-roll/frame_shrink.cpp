#include "frame_shrink.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace korvel {

namespace {

// Whether each row's samples lie side by side, pixel after pixel, so that a
// block's rows can be added as plain runs of samples.
bool has_interleaved_rows(ImageOf<const std::uint16_t> image) {
  return image.channel_stride == 1 && image.column_stride == static_cast<std::ptrdiff_t>(image.channels);
}

// The block means of interleaved rows. Each output row first adds its block's
// input rows sample by sample into one 32-bit run (a loop the compiler widens
// into vector adds), then sums each block's pixels along that run. The sums
// are the same integers as a pixel-by-pixel sum in any order, and the mean
// is exact in double: a sum below 2^32 and its divisor are exact, and a
// quotient short of the next whole number by at least 1/divisor cannot round
// up to it.
void shrink_interleaved(ImageOf<const std::uint16_t> image, std::size_t m, std::size_t block_h,
                        std::size_t block_w, Image16 &out) {
  const std::size_t k = image.channels, columns = out.columns;
  const std::size_t used = (columns - 1) * m + block_w;  // input pixels any block reads, per row
  const double divisor = static_cast<double>(block_h * block_w);
  parallel_rows(out.rows, [&](std::size_t oy) {
    std::vector<std::uint32_t> run(used * k, 0);
    for (std::size_t y = oy * m; y < oy * m + block_h; ++y) {
      const std::uint16_t *row = image.pixel_ptr(y, 0);
      for (std::size_t i = 0; i < used * k; ++i) run[i] += row[i];
    }
    std::uint16_t *target = out.pixel_ptr(oy, 0);
    for (std::size_t ox = 0; ox < columns; ++ox) {
      const std::uint32_t *block = run.data() + ox * m * k;
      for (std::size_t c = 0; c < k; ++c) {
        std::uint32_t sum = 0;
        for (std::size_t j = 0; j < block_w; ++j) sum += block[j * k + c];
        *target++ = static_cast<std::uint16_t>(static_cast<double>(sum) / divisor);
      }
    }
  });
}

}  // namespace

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
  // A block of 65536 samples or fewer sums below 2^32.
  if (has_interleaved_rows(image) && divisor <= 65536) {
    shrink_interleaved(image, m, block_h, block_w, out);
    return out;
  }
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

Image16 pick_frame_samples(ImageOf<const std::uint16_t> image, std::uint64_t factor) {
  if (factor < 2) return shrink_frame(image, factor);
  const std::size_t h = image.rows, w = image.columns, k = image.channels;
  const std::size_t m = factor > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(factor);
  const std::size_t rows = std::max<std::size_t>(h / m, 1), columns = std::max<std::size_t>(w / m, 1);
  const std::size_t centre_y = std::min(h, m) / 2, centre_x = std::min(w, m) / 2;
  Image16 out = Image16::zeros(rows, columns, k);
  if (image.empty() || k == 0) return out;
  parallel_rows(rows, [&](std::size_t oy) {
    for (std::size_t ox = 0; ox < columns; ++ox)
      for (std::size_t c = 0; c < k; ++c) out.at(oy, ox, c) = image.at(oy * m + centre_y, ox * m + centre_x, c);
  });
  return out;
}

}  // namespace korvel
