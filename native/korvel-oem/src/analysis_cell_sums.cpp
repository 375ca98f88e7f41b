#include "analysis_cell_sums.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <vector>

#include "pixel_maps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvel {

namespace {

// Cells summed side by side in float.
constexpr std::size_t kCellGroup = 8;

// Adds row `y` of `Group` neighbouring cells, whose column spans are
// `spans`, to their three channel sums, each left to right.
template <std::size_t Group>
void add_cell_row(const ImageOf<const std::uint16_t> &view, std::size_t y,
                  const std::pair<std::size_t, std::size_t> *spans, std::array<float, 3> *sums) {
  std::size_t common = spans[0].second;
  for (std::size_t g = 1; g < Group; ++g) common = std::min(common, spans[g].second);
  std::array<std::array<float, 3>, Group> sum;
  std::array<const std::uint16_t *, Group> first;
  const std::uint16_t *row = view.data + static_cast<std::ptrdiff_t>(y) * view.row_stride;
  for (std::size_t g = 0; g < Group; ++g) {
    sum[g] = sums[g];
    first[g] = row + static_cast<std::ptrdiff_t>(spans[g].first) * view.column_stride;
  }
  const auto add = [&](std::size_t g, std::size_t x) {
    const std::uint16_t *sample = first[g] + static_cast<std::ptrdiff_t>(x) * view.column_stride;
    sum[g][0] += static_cast<float>(sample[0]);
    sum[g][1] += static_cast<float>(sample[view.channel_stride]);
    sum[g][2] += static_cast<float>(sample[2 * view.channel_stride]);
  };
  for (std::size_t x = 0; x < common; ++x)
#pragma GCC unroll 8
    for (std::size_t g = 0; g < Group; ++g) add(g, x);
  for (std::size_t g = 0; g < Group; ++g) {
    for (std::size_t x = common; x < spans[g].second; ++x) add(g, x);
    sums[g] = sum[g];
  }
}

// The same for a frame whose pixels hold their three samples side by side
// (a column stride of three, a channel stride of one), a pixel's samples
// added as the lanes of one vector: a pixel is read as four samples (the
// fourth, the next pixel's first, lands in a lane that is never kept), each
// lane taking its channel's samples in the order of `add_cell_row`, so to
// the same bits. A cell's last pixel is read as three, so that nothing past
// the cell's row is read.
template <std::size_t Group>
void add_side_by_side_cell_row(const ImageOf<const std::uint16_t> &view, std::size_t y,
                               const std::pair<std::size_t, std::size_t> *spans, std::array<float, 3> *sums) {
#if defined(__SSE2__)
  std::size_t common = spans[0].second;
  for (std::size_t g = 1; g < Group; ++g) common = std::min(common, spans[g].second);
  const auto four = [](const std::uint16_t *pixel) {
    const __m128i samples = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(pixel));
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(samples, _mm_setzero_si128()));
  };
  const auto three = [](const std::uint16_t *pixel) {
    return _mm_setr_ps(static_cast<float>(pixel[0]), static_cast<float>(pixel[1]), static_cast<float>(pixel[2]), 0.0f);
  };
  __m128 sum[Group];
  std::array<const std::uint16_t *, Group> first;
  const std::uint16_t *row = view.data + static_cast<std::ptrdiff_t>(y) * view.row_stride;
  for (std::size_t g = 0; g < Group; ++g) {
    sum[g] = _mm_setr_ps(sums[g][0], sums[g][1], sums[g][2], 0.0f);
    first[g] = row + 3 * spans[g].first;
  }
  const std::size_t wide = common > 0 ? common - 1 : 0;
  for (std::size_t x = 0; x < wide; ++x)
#pragma GCC unroll 8
    for (std::size_t g = 0; g < Group; ++g) sum[g] = _mm_add_ps(sum[g], four(first[g] + 3 * x));
  for (std::size_t g = 0; g < Group; ++g) {
    const std::size_t n = spans[g].second;
    for (std::size_t x = wide; x + 1 < n; ++x) sum[g] = _mm_add_ps(sum[g], four(first[g] + 3 * x));
    if (n > 0) sum[g] = _mm_add_ps(sum[g], three(first[g] + 3 * (n - 1)));
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, sum[g]);
    sums[g] = {lanes[0], lanes[1], lanes[2]};
  }
#else
  add_cell_row<Group>(view, y, spans, sums);
#endif
}

// The float sums in their own order. Where a row's samples lie together in
// memory, the grid row is read a frame row at a time; where they lie a frame
// row apart (a turned frame), a group of cells is read to its end before the
// next, so that its samples stay within a few kilobytes and pages.
// Neighbouring cells are summed side by side, independent chains for the
// processor to run at once.
void add_float_sums(const ImageOf<const std::uint16_t> &view, std::size_t top, std::size_t height, AnalysisSpans spans,
                    std::span<std::array<float, 3>> sums) {
  const std::size_t cells = spans.size();
  const bool side_by_side = view.column_stride == 3 && view.channel_stride == 1;
  const auto add_group = side_by_side ? &add_side_by_side_cell_row<kCellGroup> : &add_cell_row<kCellGroup>;
  const auto add_one = side_by_side ? &add_side_by_side_cell_row<1> : &add_cell_row<1>;
  const auto add_group_row = [&](std::size_t cell, std::size_t y) {
    if (cell + kCellGroup <= cells) {
      add_group(view, top + y, &spans[cell], &sums[cell]);
    } else {
      for (; cell < cells; ++cell) add_one(view, top + y, &spans[cell], &sums[cell]);
    }
  };
  if (std::abs(view.column_stride) <= std::abs(view.row_stride)) {
    for (std::size_t y = 0; y < height; ++y)
      for (std::size_t cell = 0; cell < cells; cell += kCellGroup) add_group_row(cell, y);
  } else {
    for (std::size_t cell = 0; cell < cells; cell += kCellGroup)
      for (std::size_t y = 0; y < height; ++y) add_group_row(cell, y);
  }
}

// A float holds every integer up to 2^24, so a float sum of whole samples
// that never passes it is their integer sum, in any order.
constexpr std::uint64_t kExactInFloat = std::uint64_t{1} << 24;

// Cells of more samples than this could carry a 32-bit lane past its range.
constexpr std::size_t kMostExactSamples = 65536;

#if defined(__SSE2__)
// The lanes that a run's last one to three pixels fill of the twelve read.
alignas(16) constexpr std::uint32_t kTailLanes[4][12] = {
    {},
    {~0u, ~0u, ~0u},
    {~0u, ~0u, ~0u, ~0u, ~0u, ~0u},
    {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u},
};

// A cell's integer sums as runs of its pixels (three samples each, side by
// side) are added: twelve samples (four pixels) at a time into the lanes of
// three vectors, whose lane l of vector v holds the samples at 4v + l modulo
// 12 of the runs, so the channel (4v + l) modulo 3. The one to three pixels
// after the last four are read as four where `after`, the pixels that
// follow the run in memory, allow (the lanes past the run cleared), and one
// by one where not.
class ExactCellSums {
 public:
  void add_run(const std::uint16_t *samples, std::size_t pixels, std::size_t after) {
    const __m128i zero = _mm_setzero_si128();
    std::size_t x = 0;
    for (; x + 8 <= pixels; x += 8, samples += 24) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(samples));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(samples + 8));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(samples + 16));
      lanes_[0] = _mm_add_epi32(lanes_[0], _mm_add_epi32(_mm_unpacklo_epi16(a, zero), _mm_unpackhi_epi16(b, zero)));
      lanes_[1] = _mm_add_epi32(lanes_[1], _mm_add_epi32(_mm_unpackhi_epi16(a, zero), _mm_unpacklo_epi16(c, zero)));
      lanes_[2] = _mm_add_epi32(lanes_[2], _mm_add_epi32(_mm_unpacklo_epi16(b, zero), _mm_unpackhi_epi16(c, zero)));
    }
    if (x + 4 <= pixels) {
      for (std::size_t v = 0; v < 3; ++v) {
        const __m128i four = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(samples + 4 * v));
        lanes_[v] = _mm_add_epi32(lanes_[v], _mm_unpacklo_epi16(four, zero));
      }
      x += 4;
      samples += 12;
    }
    const std::size_t rest = pixels - x;
    if (rest > 0 && after + rest >= 4) {
      for (std::size_t v = 0; v < 3; ++v) {
        const __m128i four = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(samples + 4 * v));
        const __m128i kept = _mm_load_si128(reinterpret_cast<const __m128i *>(kTailLanes[rest] + 4 * v));
        lanes_[v] = _mm_add_epi32(lanes_[v], _mm_and_si128(_mm_unpacklo_epi16(four, zero), kept));
      }
      return;
    }
    for (; x < pixels; ++x, samples += 3)
      for (std::size_t k = 0; k < 3; ++k) rest_[k] += samples[k];
  }

  std::array<std::uint64_t, 3> totals() const {
    alignas(16) std::uint32_t lanes[12];
    for (std::size_t v = 0; v < 3; ++v) _mm_store_si128(reinterpret_cast<__m128i *>(lanes + 4 * v), lanes_[v]);
    std::array<std::uint64_t, 3> total{rest_[0], rest_[1], rest_[2]};
    for (std::size_t i = 0; i < 12; ++i) total[i % 3] += lanes[i];
    return total;
  }

 private:
  __m128i lanes_[3] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
  std::array<std::uint32_t, 3> rest_{};
};

// The integer sums, where pixels hold their three samples side by side and
// the sums allow, read in the order memory holds them: along the rows, a
// grid row to a task, when pixels lie side by side; along the columns, a
// grid column to a task, when a turned frame's do (each column, a frame row,
// read from end to end). Empty where they do not allow: where a cell's sums
// pass what a float holds exactly, or are set to (as a quarter of the cell
// read tells), which ends the reading early.
std::optional<std::vector<std::array<float, 3>>> exact_sums(const ImageOf<const std::uint16_t> &view,
                                                            AnalysisSpans row_spans, AnalysisSpans column_spans) {
  const bool along_rows = view.column_stride == 3;
  if (view.channel_stride != 1 || (!along_rows && std::abs(view.row_stride) != 3)) return std::nullopt;
  for (const auto &row : row_spans)
    for (const auto &column : column_spans)
      if (row.second * column.second > kMostExactSamples) return std::nullopt;
  const std::size_t rows = row_spans.size(), columns = column_spans.size();
  std::vector<std::array<float, 3>> sums(rows * columns);
  std::atomic<bool> too_large{false};
  // Whether a cell's sums after `read` of its `whole` lines reach past what
  // a float holds exactly, or are on their way to.
  const auto past_exact = [](const ExactCellSums &cell, std::size_t read, std::size_t whole) {
    const std::array<std::uint64_t, 3> total = cell.totals();
    return *std::max_element(total.begin(), total.end()) * whole > kExactInFloat * read;
  };
  // One task's `count` cells, read a line (a frame row, or a turned
  // frame's column) at a time by `add_line(line, cells)` and checked once a
  // quarter of their lines is read; then their sums as floats, to every
  // `step`th cell of the grid from `first`, unless one passes what a float
  // holds exactly.
  const auto run_task = [&](std::size_t count, std::size_t lines, const auto &add_line, std::size_t first,
                            std::size_t step) {
    std::vector<ExactCellSums> cells(count);
    const std::size_t checked = std::max<std::size_t>(lines / 4, 1);
    for (std::size_t line = 0; line < lines && !too_large.load(std::memory_order_relaxed); ++line) {
      add_line(line, cells);
      if (line + 1 == checked)
        for (const ExactCellSums &cell : cells)
          if (past_exact(cell, checked, lines)) too_large = true;
    }
    for (std::size_t k = 0; k < count && !too_large; ++k) {
      const std::array<std::uint64_t, 3> total = cells[k].totals();
      if (*std::max_element(total.begin(), total.end()) > kExactInFloat) too_large = true;
      for (std::size_t c = 0; c < 3; ++c) sums[first + k * step][c] = static_cast<float>(total[c]);
    }
  };
  if (along_rows) {
    parallel_rows(rows, [&](std::size_t i) {
      const auto [top, height] = row_spans[i];
      const auto add_row = [&](std::size_t y, std::vector<ExactCellSums> &cells) {
        const std::uint16_t *row = view.data + static_cast<std::ptrdiff_t>(top + y) * view.row_stride;
        for (std::size_t j = 0; j < columns; ++j) {
          const auto [left, width] = column_spans[j];
          cells[j].add_run(row + 3 * left, width, view.columns - left - width);
        }
      };
      run_task(columns, height, add_row, i * columns, 1);
    });
  } else {
    parallel_rows(columns, [&](std::size_t j) {
      const std::size_t left = column_spans[j].first;
      const auto add_column = [&](std::size_t x, std::vector<ExactCellSums> &cells) {
        const std::uint16_t *column = view.data + static_cast<std::ptrdiff_t>(left + x) * view.column_stride;
        for (std::size_t i = 0; i < rows; ++i) {
          // A run of a column starts at its lowest address.
          const auto [top, height] = row_spans[i];
          const std::size_t lowest = view.row_stride > 0 ? top : top + height - 1;
          const std::size_t after = view.row_stride > 0 ? view.rows - top - height : top;
          cells[i].add_run(column + static_cast<std::ptrdiff_t>(lowest) * view.row_stride, height, after);
        }
      };
      run_task(rows, column_spans[j].second, add_column, j, columns);
    });
  }
  if (too_large) return std::nullopt;
  return sums;
}
#else
std::optional<std::vector<std::array<float, 3>>> exact_sums(const ImageOf<const std::uint16_t> &, AnalysisSpans,
                                                            AnalysisSpans) {
  return std::nullopt;
}
#endif

}  // namespace

std::vector<std::array<float, 3>> oem_analysis_cell_sums(const ImageOf<const std::uint16_t> &view,
                                                         AnalysisSpans row_spans, AnalysisSpans column_spans) {
  if (auto sums = exact_sums(view, row_spans, column_spans)) return std::move(*sums);
  const std::size_t columns = column_spans.size();
  std::vector<std::array<float, 3>> sums(row_spans.size() * columns);
  parallel_rows(row_spans.size(), [&](std::size_t i) {
    add_float_sums(view, row_spans[i].first, row_spans[i].second, column_spans,
                   std::span(sums).subspan(i * columns, columns));
  });
  return sums;
}

}  // namespace korvel
