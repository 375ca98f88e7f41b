// A small lossless-JPEG writer (SOF3, predictor 1) for the compressed raw
// data of synthetic DNGs: one Huffman table of 17 five-bit codes for every
// component.
#pragma once

#include <cstdint>
#include <vector>

namespace korvel::synthetic {

// `samples` (rows × columns × components, interleaved) of `precision` bits
// as a lossless JPEG from its start of image to its end of image. With a
// `first_sampling` other than 0x11 (samples of the first component to a
// unit, across in the high four bits and down in the low four, as one
// camera maker subsamples the chroma of its smaller raws) `columns` and
// `rows` are the first component's, and `samples` go unit by unit: the
// first component's of the unit, then one of each other. Each sample is
// coded as the raw decoder predicts it: from the one before it of its
// component in the unit's order (the first component's last of the unit
// before), the first of a row from the first of the row above.
std::vector<std::uint8_t> lossless_jpeg(const std::vector<std::uint16_t> &samples, std::uint32_t columns,
                                        std::uint32_t rows, std::uint32_t components, unsigned precision,
                                        std::uint8_t first_sampling = 0x11);

}  // namespace korvel::synthetic
