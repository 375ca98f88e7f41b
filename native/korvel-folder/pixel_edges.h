// Places a frame box's edges to the pixel. The search finds the box on every
// 8th line, so each edge lies somewhere in the 7 lines between the last
// sampled line of film (base or holder) and the first sampled line of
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
// r1 + row_inset of the small image, columns likewise), each placed on the
// first grid line of picture after the film outside it, or on the first
// line of film after the picture. The sampled lines keep the search's
// reading; a line between them is film where most of it is: a column over
// the box's sampled rows, a row over its sampled columns, above 0.72 of the
// search's brightest level (bare base) or, where the sampled line outside
// is dark (the holder, not a dense band of picture inside the base), under
// 0.06 of it. On a turned view a line near the edge reads pixels on both
// sides of it; half of them is where the edge crosses. An edge with no
// sampled line of film beyond it stays at the grid's border, or moves to
// the first line of film between the last sample and that border.
GridBox pixel_edges(const UprightView &view, const SmallBox &box);

}  // namespace korvel
