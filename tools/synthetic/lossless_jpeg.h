// A small lossless-JPEG writer (SOF3, predictor 1) for the compressed raw
// data of synthetic DNGs: one Huffman table of 17 five-bit codes for every
// component.
#pragma once

#include <cstdint>
#include <vector>

namespace korvel::synthetic {

// `samples` (rows × columns × components, interleaved) of `precision` bits
// as a lossless JPEG from its start of image to its end of image.
std::vector<std::uint8_t> lossless_jpeg(const std::vector<std::uint16_t> &samples, std::uint32_t columns,
                                        std::uint32_t rows, std::uint32_t components, unsigned precision);

}  // namespace korvel::synthetic
