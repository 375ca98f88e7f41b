// The scale at which the EBP gamma estimate reads a frame. Its blurs and its
// edge test are fixed in pixels: a 5-tap and a 3-tap binomial, and a
// threshold set against the spread of their difference over the whole frame.
// A frame scanned at a finer pitch holds the same picture in more pixels: its
// edges stay a few pixels wide, so they fill a smaller share of the frame,
// while grain fills every pixel at the same strength. The grain's tail then
// outnumbers the edges above the threshold, and the estimate follows the
// frame's average level instead of its edges (a bright frame's 18 % grey
// printed at 0.29 at 2400 × 1600 against 0.34 at 600 × 400). A large frame is
// therefore measured on a copy shrunk by a whole factor to no more than
// kEbpMeasuringSide on its longer side, which averages the grain down and
// keeps edges sharp, as the estimate sees a frame of the size it was made
// for; frames up to that size are read as they are.
#pragma once

#include <cstdint>

#include "ebp_planes.h"

namespace korvel {

// The longest side read as it is: a frame of 600 × 400 cuts to about 420 ×
// 300, where the estimate's grain and edge constants give the tones they
// were set for; a 2400 × 1600 frame read at a half or a third of its size
// still printed its light frames' 18 % grey at 0.31 and 0.32.
inline constexpr std::uint64_t kEbpMeasuringSide = 512;

// The smallest whole factor that brings the longer side to kEbpMeasuringSide
// or less (1 for frames no larger than that).
std::uint64_t ebp_measuring_factor(std::uint64_t width, std::uint64_t height);

// Each `factor` × `factor` block of the planes averaged into one sample,
// rounded to the nearest 8-bit level (samples stay level × 16); columns and
// rows beyond the last whole block are left out. A factor of 1, or one larger
// than either side, gives a copy of the planes.
EbpIntPlanes ebp_shrink_planes(const EbpIntPlanes &planes, std::uint64_t factor);

}  // namespace korvel
