#include "pixel_edges.h"

#include <algorithm>
#include <vector>

namespace korvel {
namespace {

bool bounds_picture(const LineKind &kind, bool dark_bounds) { return kind.bright || (dark_bounds && kind.dark); }

// One direction of the view: its lines across the box, read at full
// resolution, and the small image's sampled lines among them.
template <class ReadLine>
struct EdgeAxis {
  ReadLine kind_of;            // LineKind of grid line n
  std::uint64_t lines;         // grid lines in this direction
  std::size_t samples;         // sampled lines (every 8th)

  // The first picture line of the run that starts at sample `first`.
  std::uint64_t start(std::size_t first) const {
    if (first == 0) return 0;
    const std::uint64_t outside = 8 * (first - 1), inside = 8 * static_cast<std::uint64_t>(first);
    const bool dark_bounds = kind_of(outside).dark;
    std::uint64_t start = outside + 1;
    // From the picture's side: the line after the last one of film.
    for (std::uint64_t n = outside + 1; n < inside; ++n)
      if (bounds_picture(kind_of(n), dark_bounds)) start = n + 1;
    return start;
  }

  // The first line of film after the run that ends before sample `end`, or
  // the grid's end.
  std::uint64_t end(std::size_t end) const {
    if (end == 0) return 0;
    const std::uint64_t inside = 8 * static_cast<std::uint64_t>(end - 1);
    const std::uint64_t outside = std::min<std::uint64_t>(8 * static_cast<std::uint64_t>(end), lines);
    // Beyond the last sample a dark line is outside every bright one: the
    // holder, as the search takes it.
    const bool dark_bounds = end >= samples || kind_of(outside).dark;
    for (std::uint64_t n = inside + 1; n < outside; ++n)
      if (bounds_picture(kind_of(n), dark_bounds)) return n;
    return outside;
  }
};

template <class ReadLine>
EdgeAxis<ReadLine> edge_axis(ReadLine read, std::uint64_t lines, std::size_t samples) {
  return {read, lines, samples};
}

}  // namespace

GridBox pixel_edges(const UprightView &view, const SmallBox &box) {
  const std::size_t q = (view.rows() + 7) / 8, r = (view.columns() + 7) / 8;
  const std::size_t r0 = box.r0 - box.row_inset, r1 = box.r1 + box.row_inset;
  const std::size_t c0 = box.c0 - box.column_inset, c1 = box.c1 + box.column_inset;
  std::vector<float> line;
  // A column over every sampled row, as the search classifies columns.
  const auto column_kind = [&](std::uint64_t x) {
    line.clear();
    for (std::size_t i = 0; i < q; ++i) line.push_back(view.luminance(8 * i, x));
    return line_kind(line, box.ref);
  };
  // A row over the sampled columns of the box, as the search classifies rows.
  const auto row_kind = [&](std::uint64_t y) {
    line.clear();
    for (std::size_t j = c0; j < c1; ++j) line.push_back(view.luminance(y, 8 * j));
    return line_kind(line, box.ref);
  };
  const auto columns = edge_axis(column_kind, view.columns(), r);
  const auto rows = edge_axis(row_kind, view.rows(), q);
  return {rows.start(r0), rows.end(r1), columns.start(c0), columns.end(c1)};
}

}  // namespace korvel
