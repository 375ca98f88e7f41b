// The analysis images' cell sums: the sums a float gives, however the frame
// lies in memory and whatever its counts.
#include "analysis_cell_sums.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace korvel {
namespace {

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;
using Sample = std::function<std::uint16_t(std::size_t y, std::size_t x, std::size_t k)>;

// A frame of `rows` × `columns` as the analysis reads it, laid out in memory
// one of the ways a frame reaches it.
enum class Layout { side_by_side, turned, column_major, four_channels, planes };

struct Frame {
  std::vector<std::uint16_t> memory;
  ImageOf<const std::uint16_t> view;
};

Frame frame_of(Layout layout, std::size_t rows, std::size_t columns, const Sample &sample) {
  Frame frame;
  const std::size_t channels = layout == Layout::four_channels ? 4 : 3;
  frame.memory.assign(rows * columns * channels, 0);
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(rows), c = static_cast<std::ptrdiff_t>(columns);
  const std::uint16_t *data = frame.memory.data();
  switch (layout) {
    case Layout::side_by_side:
      frame.view = ImageOf<const std::uint16_t>(data, rows, columns, 3, 3 * c, 3, 1);
      break;
    case Layout::four_channels:
      frame.view = ImageOf<const std::uint16_t>(data, rows, columns, 4, 4 * c, 4, 1);
      break;
    case Layout::turned:
      // A portrait frame of `columns` rows turned a quarter: view (y, x) is
      // stored at row x, column rows − 1 − y.
      frame.view = ImageOf<const std::uint16_t>(data + 3 * (r - 1), rows, columns, 3, -3, 3 * r, 1);
      break;
    case Layout::column_major:
      frame.view = ImageOf<const std::uint16_t>(data, rows, columns, 3, 3, 3 * r, 1);
      break;
    case Layout::planes:
      frame.view = ImageOf<const std::uint16_t>(data, rows, columns, 3, c, 1, r * c);
      break;
  }
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t k = 0; k < channels; ++k) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * frame.view.row_stride +
                                  static_cast<std::ptrdiff_t>(x) * frame.view.column_stride +
                                  static_cast<std::ptrdiff_t>(k) * frame.view.channel_stride;
        frame.memory[static_cast<std::size_t>(frame.view.data + at - data)] = k < 3 ? sample(y, x, k) : 65535;
      }
  return frame;
}

// Each cell's sums as floats take them: row by row, left to right.
std::vector<std::array<float, 3>> float_sums(const Frame &frame, const Spans &row_spans, const Spans &column_spans) {
  std::vector<std::array<float, 3>> sums;
  const auto &v = frame.view;
  for (const auto &[top, height] : row_spans)
    for (const auto &[left, width] : column_spans) {
      std::array<float, 3> sum{};
      for (std::size_t y = top; y < top + height; ++y)
        for (std::size_t x = left; x < left + width; ++x)
          for (std::size_t k = 0; k < 3; ++k)
            sum[k] += static_cast<float>(v.data[static_cast<std::ptrdiff_t>(y) * v.row_stride +
                                                static_cast<std::ptrdiff_t>(x) * v.column_stride +
                                                static_cast<std::ptrdiff_t>(k) * v.channel_stride]);
      sums.push_back(sum);
    }
  return sums;
}

constexpr Layout kLayouts[] = {Layout::side_by_side, Layout::turned, Layout::column_major, Layout::four_channels,
                               Layout::planes};

TEST(AnalysisCellSums, AreTheFloatSumsRowByRowHoweverTheFrameLies) {
  // Cells of 1 to 27 samples across (a pixel at a time, four, eight and the
  // rest) and 1 to 12 down, some apart, some at the frame's ends (where
  // nothing past them may be read), on counts of 14 bits (every sum an exact
  // integer), of 16 (some cells' sums past 2^24) and bright ones of 16 (most
  // past).
  const Spans row_spans = {{0, 6}, {6, 12}, {18, 1}, {20, 11}};
  const Spans column_spans = {{0, 1}, {1, 3}, {4, 4}, {8, 7}, {15, 8}, {23, 13}, {40, 27}, {67, 2}, {65, 6}};
  const std::size_t rows = 31, columns = 71;
  const struct {
    const char *name;
    int least, most;
  } counts[] = {{"14 bits", 0, 16383}, {"16 bits", 0, 65535}, {"bright 16 bits", 50000, 65535}};
  for (const auto &count : counts) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> draw(count.least, count.most);
    std::vector<std::uint16_t> drawn(rows * columns * 3);
    for (std::uint16_t &d : drawn) d = static_cast<std::uint16_t>(draw(random));
    const Sample sample = [&](std::size_t y, std::size_t x, std::size_t k) { return drawn[(y * columns + x) * 3 + k]; };
    for (const Layout layout : kLayouts) {
      SCOPED_TRACE(std::string(count.name) + ", layout " + std::to_string(static_cast<int>(layout)));
      const Frame frame = frame_of(layout, rows, columns, sample);
      EXPECT_EQ(oem_analysis_cell_sums(frame.view, row_spans, column_spans),
                float_sums(frame, row_spans, column_spans));
    }
  }
}

TEST(AnalysisCellSums, KeepTheFloatSumWhereItStopsBeingExact) {
  // Two cells of 8 rows by 384: the first two rows dark, so a quarter of
  // each cell read gives no sign of what follows; then 256 samples of 65535
  // and one of 256 bring each sum to 2^24. The first cell's every later
  // sample is 1, which a float of 2^24 cannot take (it rounds back to
  // 2^24), so its sum stays 2^24 where the integers' would be 2047 more; the
  // second's are 0, so its sum is exactly 2^24 either way.
  const std::size_t rows = 8, columns = 768;
  const Sample sample = [](std::size_t y, std::size_t x, std::size_t) -> std::uint16_t {
    if (y < 2) return 0;
    const std::size_t at = (y - 2) * 384 + x % 384;
    if (at < 256) return 65535;
    if (at < 257) return 256;
    return x < 384 ? 1 : 0;
  };
  const Spans row_spans = {{0, rows}}, column_spans = {{0, 384}, {384, 384}};
  for (const Layout layout : {Layout::side_by_side, Layout::turned, Layout::column_major}) {
    SCOPED_TRACE("layout " + std::to_string(static_cast<int>(layout)));
    const Frame frame = frame_of(layout, rows, columns, sample);
    const std::vector<std::array<float, 3>> sums = oem_analysis_cell_sums(frame.view, row_spans, column_spans);
    const float limit = 16777216.0f;
    EXPECT_EQ(sums, (std::vector<std::array<float, 3>>{{limit, limit, limit}, {limit, limit, limit}}));
    EXPECT_EQ(sums, float_sums(frame, row_spans, column_spans));
  }
}

}  // namespace
}  // namespace korvel
