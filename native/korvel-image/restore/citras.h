// CITRAS: the frame's tone curve applied locally. A smoothed neutral (a
// Gaussian-blurred grid of block means, drawn towards the pixel's own neutral
// where the local gradient is strong) goes through the curve, and the shift it
// gets is added to all three channels of the pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvel {

// The step's parameters; the develop pipeline always uses these defaults.
struct CitrasParams {
  double sigma = 8.25;
  std::uint64_t blockSize = 8;  // even; 0 and 1 count as 1
  std::int32_t maxGradient = 4095;
  std::int32_t lowGradientThreshold = -1;   // negative: derived
  std::int32_t highGradientThreshold = -1;  // negative: derived
  std::uint8_t minAvoidance = 70;
};

// The parameters for an image that is the full frame shrunk by `shrink` (a
// preview), so that the step smooths over the same part of the picture as at
// full size: the block shrinks with the image (kept even, or 1) and the
// blur's sigma, counted in blocks, makes up what the block could not; the
// gradient thresholds stay those of the full frame. A shrink of 0 or 1 gives
// the defaults.
CitrasParams citras_params_for_shrink(std::uint64_t shrink);

// Returns one signed 16-bit correction per pixel for the neutral plane
// `neutral` (`length` = columns x rows values, rows one after the other, each
// 0..4095); `curve` is the 16-bit tone curve of 4096 entries 0..4095.
std::vector<std::int16_t> run_citras(const CitrasParams &params, const std::int16_t *neutral,
                                     std::size_t length, std::size_t columns, std::size_t rows,
                                     std::span<const std::uint16_t> curve);

// Rounded mean of each block x block square (grid_rows x grid_columns values,
// with grid sides ceil(side / block)); samples beyond the right or bottom
// edge are read at mirrored positions.
std::vector<std::int32_t> citras_block_means(const std::int16_t *neutral, std::size_t columns,
                                             std::size_t rows, std::size_t block);

// Weight in percent of each block of the blurred grid: from the gradient
// towards its right and lower neighbours; the last row and column, and every
// block of a grid of one row or column, keep minAvoidance.
std::vector<std::int32_t> citras_block_weights(const CitrasParams &params,
                                               std::span<const std::int32_t> blurred,
                                               std::size_t grid_columns, std::size_t grid_rows);

// Weight in percent for each squared gradient 0..maxGradient.
std::vector<std::uint8_t> citras_weight_table(const CitrasParams &params);

// Enlarges a grid (grid_rows rows of grid_columns values) by `block_size` in
// both directions, interpolating linearly between block centres.
std::vector<std::int32_t> citras_upsample(std::span<const std::int32_t> grid,
                                          std::size_t grid_columns, std::size_t grid_rows,
                                          std::size_t block_size);

// One line of the enlargement: n values to n x factor values.
void citras_upsample_line(std::span<const std::int32_t> line, std::size_t factor,
                          std::span<std::int32_t> out);

}  // namespace korvel
