#include "film_base_gains.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace korvel {

std::array<float, 3> film_base_gains(LibRaw &raw) {
  constexpr std::array<float, 3> none = {1.0f, 1.0f, 1.0f};
  const auto &data = raw.imgdata;
  const std::uint16_t *mosaic = data.rawdata.raw_image;
  if (data.idata.filters == 0 || mosaic == nullptr || data.idata.colors != 3) return none;
  const auto &s = data.sizes;
  const unsigned maximum = data.color.maximum;
  // Bins of 2^shift values each, as few as hold every value up to the
  // white level itself: a clipped sample counts in the last.
  constexpr unsigned kBins = 1024;
  const unsigned shift = [&] {
    unsigned k = 0;
    while (maximum >> k >= kBins) ++k;
    return k;
  }();
  std::vector<std::uint32_t> counts(4 * kBins, 0);
  // The mosaic is walked within the buffer the decoder made for it (rows of
  // its pitch, as many as the sensor has), never by the picture's size
  // alone: for a staggered mosaic the decoder gives the size of the picture
  // it makes of the mosaic later, larger than the mosaic.
  const std::size_t pitch = s.raw_pitch / sizeof(std::uint16_t);
  const auto inside = [](std::size_t sensor, unsigned margin, unsigned picture) {
    return sensor > margin ? static_cast<unsigned>(std::min<std::size_t>(sensor - margin, picture)) : 0u;
  };
  const unsigned rows = inside(s.raw_height, s.top_margin, s.height);
  const unsigned columns = inside(std::min<std::size_t>(s.raw_width, pitch), s.left_margin, s.width);
  // Every fourth pair of rows (both rows of the mosaic's pattern) tells the
  // levels as well as every row, at a quarter of the reading.
  for (unsigned y = 0; y < rows; ++y) {
    if ((y / 2) % 4 != 0) continue;
    const std::uint16_t *row = mosaic + static_cast<std::size_t>(y + s.top_margin) * pitch + s.left_margin;
    int colour[2] = {raw.COLOR(static_cast<int>(y), 0),
                     raw.COLOR(static_cast<int>(y), 1)};
    const bool plain = data.idata.filters > 1000;  // a 2-column pattern; X-Trans and others ask per photosite
    for (unsigned x = 0; x < columns; ++x) {
      const int c = plain ? colour[x & 1] : raw.COLOR(static_cast<int>(y), static_cast<int>(x));
      ++counts[static_cast<std::size_t>(c & 3) * kBins + (std::min<unsigned>(row[x], maximum) >> shift)];
    }
  }
  std::array<double, 4> level{};
  std::array<std::uint64_t, 4> total{};
  for (int c = 0; c < 4; ++c) {
    for (unsigned b = 0; b < kBins; ++b) total[c] += counts[c * kBins + b];
    std::uint64_t seen = 0;
    for (unsigned b = 0; b < kBins && total[c] > 0; ++b) {
      seen += counts[c * kBins + b];
      if (seen * 100 >= total[c] * 99) {
        level[c] = (b + 0.5) * (1u << shift) - (data.color.black + data.color.cblack[c]);
        break;
      }
    }
  }
  // A second green (the mosaic's fourth colour) counts with the first.
  if (total[3] > 0) level[1] = (level[1] * total[1] + level[3] * total[3]) / (total[1] + total[3]);
  const double range = static_cast<double>(maximum) - data.color.black;
  const double dimmest = std::min({level[0], level[1], level[2]});
  // A scan dark in every colour tells no film base: left as it is.
  if (range <= 0 || dimmest < range / 64) return none;
  std::array<float, 3> gains{};
  for (int c = 0; c < 3; ++c) gains[c] = static_cast<float>(dimmest / level[c]);
  return gains;
}

}  // namespace korvel
