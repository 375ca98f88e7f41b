// The sums of the analysis images' cells.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "image.h"

namespace korvel {

// The spans (first, length) of a grid's rows or columns in a frame.
using AnalysisSpans = std::span<const std::pair<std::size_t, std::size_t>>;

// The three channel sums of every cell of a grid, row by row (the cells
// of grid row i at i · columns): the cells take rows `row_spans` (first,
// length) of `view` by its columns `column_spans`. Each sum is the one a
// 32-bit float gives taking the cell's samples row by row and left to
// right. Where every cell's sums stay within the integers a float holds
// exactly (2^24, as with camera counts of up to 16 bits on cells of up to
// 256 samples, or of 14 bits on cells of up to 1024), the samples are summed
// as integers in whatever order memory suits, which gives the same bits.
// Runs on the pool.
std::vector<std::array<float, 3>> oem_analysis_cell_sums(const ImageOf<const std::uint16_t> &view,
                                                         AnalysisSpans row_spans, AnalysisSpans column_spans);

}  // namespace korvel
