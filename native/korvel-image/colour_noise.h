// Colour noise of camera-scanned negatives, smoothed before the output cube.
//
// A camera photographing a dense negative records its blue (and, less so,
// its green) layer from very little light, so those channels carry noise
// several times the red's. The output cube is steep and then flat near
// white: noise straddling that top clips its bright side and pulls the
// channel's mean down, so a light grey renders with a cast towards the
// quieter channels although its mean working values are neutral. Averaging
// each pixel's colour (its channels' departures from their mean) over a
// small neighbourhood, while keeping the pixel's own level, takes that noise
// out of the colour without softening the picture's detail. Only
// neighbours of about the pixel's own level count, so that colour does not
// bleed across an edge between light and dark (a branch against the sky).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "colour.h"

namespace korvel {

// How far, in working units, a neighbour's level may lie from the pixel's
// for its colour to count: about twice the spread of the level differences
// that the noise of a camera's dense blue layer makes between neighbours,
// some stop and a half of exposure at mid grey.
inline constexpr float kColourNoiseLevelReach = 250.0f;

// The neighbourhood's radius for a frame or a preview shrunk by `shrink`:
// 2 (5 × 5 pixels) for the frame itself, 1 (3 × 3 samples) for a preview
// of any shrink. A preview takes one pixel of each block (frame_shrink.h in
// the roll library), so each of its samples carries a full pixel's grain,
// and samples a block apart carry grain of their own, where a camera raw's
// neighbouring pixels share much of theirs through the demosaicing: 3 × 3
// such samples hold about as much grain as a pixel's 5 × 5 neighbours, and
// the preview's light greys print as the export's.
std::size_t colour_noise_radius(std::uint64_t shrink);

// Replaces each pixel's channels x_c by m + mean(x_c − m) over the pixels of
// the (2·radius + 1)² around it that lie inside the frame and whose level is
// within kColourNoiseLevelReach of m, the pixel's own channel mean; values
// stay within the working scale. Rows hold
// `columns` RGB pixels each. A radius of 0 leaves the rows as they are.
void smooth_colour_noise(WorkingRows &rows, std::size_t columns, std::size_t radius);

// The same smoothing a band of rows at a time, for a caller that works the
// rows out just ahead of it and lets them go behind it. Each band reads the
// rows up to `reach()`, as they were before any smoothing, and changes its
// own; the rows above `smoothed_end()` are final. With a radius of 0 the
// bands change nothing and read no row beyond their own.
class ColourNoiseBands {
 public:
  ColourNoiseBands(std::size_t rows, std::size_t columns, std::size_t radius);

  bool done() const { return top_ >= height_; }
  // The end of the rows smoothed so far.
  std::size_t smoothed_end() const { return top_; }
  // The end of the rows the next band reads.
  std::size_t reach() const;
  // Smooths the next band of `rows` (the frame's rows, those up to `reach()`
  // filled in); returns the new `smoothed_end()`.
  std::size_t smooth_next(WorkingRows &rows);

  // Each pixel's level and its red and green departures from it (blue's is
  // minus the other two) for rows [first, first + rows held), each a plane.
  struct Colours {
    std::size_t first = 0;
    std::vector<float> level, red, green;

    void resize(std::size_t pixels);
    std::size_t end(std::size_t columns) const;
  };

 private:
  std::size_t height_, columns_, radius_;
  std::size_t top_ = 0;  // the first row of the next band
  Colours held_, band_;
};

}  // namespace korvel
