// Places a frame box's edges to the pixel. The search finds the box on every
// 8th line, so each edge lies somewhere in the 7 lines between the last
// sampled line of film base (or holder) and the first sampled line of
// picture; the full-resolution lines between the two show where it crosses.
#pragma once

#include <cstdint>

#include "frame_finding.h"
#include "upright_view.h"

namespace korvel {

// Rows [top, bottom) and columns [left, right) of an upright view's grid.
struct GridBox {
  std::uint64_t top = 0, bottom = 0, left = 0, right = 0;
};

// The box's edges before its fiftieth is taken off (rows r0 − row_inset …
// r1 + row_inset of the small image, columns likewise), each moved to the
// first grid line of picture after the film around it, or to the first line
// of film after the picture. A line is read as the search reads the small
// image's lines: a column over the sampled rows, a row over the sampled
// columns of the box, against the same brightest level; a dark line bounds
// the picture only where the sampled line outside the edge is dark too (the
// holder, not a dense band of picture against the base). An edge with no
// sampled line of film beyond it stays at the image's border, or moves to
// the first line of film between the last sample and that border.
GridBox pixel_edges(const UprightView &view, const SmallBox &box);

}  // namespace korvel
