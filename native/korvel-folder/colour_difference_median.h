// False colour suppression after a demosaic: each pixel's red and blue
// taken as its green plus the median of its 3 × 3 neighbours' colour
// differences (red less green, blue less green), as raw developers do. A
// demosaic resolves detail in green, the mosaic's densest colour; what it
// gets wrong at the finest detail (a one-pixel line, a fine texture's
// speckle) is a colour difference that no neighbour shares, which the
// median takes out while a colour edge, shared by its neighbours along the
// edge, stays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvel {

// What the medians work in, kept by the caller from one call to the next
// (a band's megabyte or two, taken afresh from the system each time, cost
// more in page faults than the medians themselves).
struct ColourDifferenceRoom {
  std::vector<float> sorted, differences;
};

// The colour differences after the median for rows [first, last) of an
// image of rows × columns pixels of four 16-bit samples (red, green, blue,
// unused), read row-major: (last − first) × columns values each in `red`
// and `blue`, resized to fit. Outside the image the median reads the
// nearest row or column. Rows may be worked on in parallel: each call
// reads the row either side of its own.
//
// One pass: on the detail roll's exports (tools/positives/detail_check.cpp)
// a second took at most half a per cent more of the chart's pixels under
// chroma 0.10 on any road and left the textures and the smooth ground as
// they were, for some 5 % more of the decode's processor time.
void colour_difference_medians(const std::uint16_t (*image)[4], std::size_t rows, std::size_t columns,
                               std::size_t first, std::size_t last, std::vector<float> &red,
                               std::vector<float> &blue, ColourDifferenceRoom &room);

}  // namespace korvel
