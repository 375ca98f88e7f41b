#include "pixel_edges.h"

#include <algorithm>
#include <span>
#include <vector>

#include "stats.h"

namespace korvel {
namespace {

// The lines of one direction of the view, read across the box.
template <class Level>
struct EdgeAxis {
  Level level;          // the median luminance of grid line n across the box
  std::uint64_t lines;  // grid lines in this direction
  std::size_t samples;  // sampled lines (every 8th)
  float ref;            // the search's brightest level

  bool dark(std::uint64_t n) const { return level(n) < 0.06f * ref; }
  bool film(std::uint64_t n, bool dark_bounds) const {
    const float v = level(n);
    return v > 0.72f * ref || (dark_bounds && v < 0.06f * ref);
  }

  // The first picture line of the run that starts at sample `first`.
  std::uint64_t start(std::size_t first) const {
    if (first == 0) return 0;
    const std::uint64_t outside = 8 * static_cast<std::uint64_t>(first - 1);
    const std::uint64_t inside = 8 * static_cast<std::uint64_t>(first);
    const bool dark_bounds = dark(outside);
    std::uint64_t start = outside + 1;
    // From the picture's side: the line after the last one of film.
    for (std::uint64_t n = outside + 1; n < inside; ++n)
      if (film(n, dark_bounds)) start = n + 1;
    return start;
  }

  // The first line of film after the run that ends before sample `end`, or
  // the grid's end.
  std::uint64_t end(std::size_t end) const {
    if (end == 0) return 0;
    const std::uint64_t inside = 8 * static_cast<std::uint64_t>(end - 1);
    const std::uint64_t outside = std::min<std::uint64_t>(8 * static_cast<std::uint64_t>(end), lines);
    // Past the last sample a dark line is outside every bright one: the
    // holder, as the search takes it.
    const bool dark_bounds = end >= samples || dark(outside);
    for (std::uint64_t n = inside + 1; n < outside; ++n)
      if (film(n, dark_bounds)) return n;
    return outside;
  }
};

template <class Level>
EdgeAxis<Level> edge_axis(Level level, std::uint64_t lines, std::size_t samples, float ref) {
  return {level, lines, samples, ref};
}

}  // namespace

GridBox pixel_edges(const UprightView &view, const SmallBox &box) {
  const std::size_t q = (view.rows() + 7) / 8, r = (view.columns() + 7) / 8;
  const std::size_t r0 = box.r0 - box.row_inset, r1 = box.r1 + box.row_inset;
  const std::size_t c0 = box.c0 - box.column_inset, c1 = box.c1 + box.column_inset;
  std::vector<float> line;
  const auto median = [&line] { return line.empty() ? 0.0f : percentile_by_rank(std::span<float>(line), 0.5); };
  // A column over the box's sampled rows.
  const auto column_level = [&](std::uint64_t x) {
    line.clear();
    for (std::size_t i = r0; i < r1; ++i) line.push_back(view.luminance(8 * i, x));
    return median();
  };
  // A row over the box's sampled columns.
  const auto row_level = [&](std::uint64_t y) {
    line.clear();
    for (std::size_t j = c0; j < c1; ++j) line.push_back(view.luminance(y, 8 * j));
    return median();
  };
  const auto columns = edge_axis(column_level, view.columns(), r, box.ref);
  const auto rows = edge_axis(row_level, view.rows(), q, box.ref);
  return {rows.start(r0), rows.end(r1), columns.start(c0), columns.end(c1)};
}

}  // namespace korvel
