// The Quorix 2.4 scan-data conversion: a balanced frame becomes its finished
// 16-bit picture in a fixed way. Every pixel goes through the engine's colour
// table, the EBP step measures the result's noise and renders its noise
// filter and dark cleanup on it, with its levels and gamma held where the
// scene balance put the frame, and the user's contrast is applied last as a
// tone curve.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "colour.h"
#include "ebp_planes.h"
#include "image.h"
#include "quorix24_lut.h"

namespace korvel {

// Rows of interleaved 12-bit RGB (width = first row's length / 3, every row at
// least that long) converted with an analysis of this frame.
// `colour_radius` above 0 converts the rows with their colour noise
// smoothed over that radius (colour_noise.h); the analysis still reads the
// rows as they are, as its levels and gamma were set on them.
Image16 quorix24_convert(std::span<const WorkingRow> rows, bool noise_filter, std::size_t colour_radius = 0);
// The same with an analysis made earlier (quorix24_analyse).
Image16 quorix24_convert_with(std::span<const WorkingRow> rows, const EbpAnalysis &analysis, bool noise_filter,
                              std::size_t colour_radius = 0);
// The analysis alone, with channel offsets added to the pixels when given.
EbpAnalysis quorix24_analyse(std::span<const WorkingRow> rows, const std::optional<Quorix24Offset> &offset);
// The user's contrast (−1000 .. 1000; 0 leaves the image alone) as a curve
// that keeps 0, 118 and 255 of the 8-bit scale fixed; in place on a compact image.
void quorix24_contrast(Image16 &image, std::int32_t contrast);

// The 65536-entry contrast curve, exposed for tests.
std::vector<std::uint16_t> quorix24_contrast_table(std::int32_t contrast);

}  // namespace korvel
