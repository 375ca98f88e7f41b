// The smoothing kernels of the EBP step and the passes that run them.
//
// Every pass replicates the edge: a position outside the plane reads the
// nearest valid row or column, so planes of one row or one column are fine.
// Integer passes sum in signed 32-bit arithmetic (wrapping, as the fixed-point
// code they mirror); float passes sum in 32-bit floats, taps in kernel order.
// Passes write fresh planes, one task per output row on the process pool, so
// their results do not depend on the number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ebp_planes.h"

namespace korvel {

using EbpKernel = std::vector<std::int32_t>;

// Row taps-1 of Pascal's triangle: 1,2,1 / 1,4,6,4,1 / 1,8,28,56,70,56,28,8,1.
EbpKernel ebp_binomial_kernel(std::size_t taps);
// The three-tap detail and chroma kernel 1, 3, 1 (sums to 5).
EbpKernel ebp_three_tap_kernel();
// The lopsided column kernel 1, 2, 2 of the integer detail blur (sums to 5):
// the rows above, at and below the output row weigh 1, 2 and 2.
EbpKernel ebp_three_tap_column_kernel();

// The same weights as floats, for the float passes.
std::vector<float> ebp_float_kernel(const EbpKernel &kernel);

// dst[i] = (Σ_k w[k] · src[clamp(i + k - taps/2)]) >> shift (arithmetic).
void ebp_convolve_row(std::span<const std::int32_t> src, std::span<const std::int32_t> kernel, int shift,
                      std::span<std::int32_t> dst);

// The operation that ends an integer separable pass on each 32-bit sum.
enum class EbpPassEnd { divide_by_5, shift_2, shift_4, shift_8 };

// One direction of an integer separable pass over a signed 32-bit plane.
EbpPlane<std::int32_t> ebp_row_pass(std::span<const std::int32_t> plane, std::size_t width, std::size_t height,
                                  std::span<const std::int32_t> kernel, EbpPassEnd end);
EbpPlane<std::int32_t> ebp_column_pass(std::span<const std::int32_t> plane, std::size_t width, std::size_t height,
                                     std::span<const std::int32_t> kernel, EbpPassEnd end);
// A row pass into a temporary plane followed by a column pass, both ending in `end`.
EbpPlane<std::int32_t> ebp_blur_int(std::span<const std::int32_t> plane, std::size_t width, std::size_t height,
                                  std::span<const std::int32_t> row_kernel,
                                  std::span<const std::int32_t> column_kernel, EbpPassEnd end);

// Passes over 16-bit planes (samples read as unsigned 16-bit), stored as the
// low 16 bits of the shifted sum: the luminance and edge blurs of the gamma
// estimate.
EbpPlane<std::uint16_t> ebp_row_pass_u16(std::span<const std::uint16_t> plane, std::size_t width,
                                       std::size_t height, std::span<const std::int32_t> kernel, int shift);
EbpPlane<std::uint16_t> ebp_column_pass_u16(std::span<const std::uint16_t> plane, std::size_t width,
                                          std::size_t height, std::span<const std::int32_t> kernel, int shift);

// The column pass of the levels' histogram blur: binomial 5 down the columns
// of an 8-bit image, shifted right by 4, limited to 0..255 and counted.
EbpHistogram ebp_column_histogram(std::span<const std::uint8_t> image, std::size_t width, std::size_t height);

// 8 × centre + the eight neighbours, >> 4 (integer) or × 0.0625 (float).
EbpPlane<std::int32_t> ebp_smooth3x3(std::span<const std::int32_t> plane, std::size_t width, std::size_t height);
EbpPlane<float> ebp_smooth3x3(std::span<const float> plane, std::size_t width, std::size_t height);

// Separable float blur with the kernel normalised by 1 / Σw.
EbpPlane<float> ebp_blur_float(std::span<const float> plane, std::size_t width, std::size_t height,
                             std::span<const float> kernel);

}  // namespace korvel
