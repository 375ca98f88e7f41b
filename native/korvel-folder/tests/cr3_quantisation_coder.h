// A tile's quantisation parameters coded as a camera's encoder codes them
// for the decoder's CR3 loader (the coding's second version): row by row,
// each an adaptive Golomb code of its difference from the loader's
// prediction (the first row's from the one before it, the others' from the
// one before it and those above), less the 4 the loader adds.
#pragma once

#include <cstdint>
#include <vector>

#include "cr3_bit_writer.h"

namespace korvel::testing {

// `parameters`, `across` to a row, as the coded bytes the loader reads.
inline std::vector<std::uint8_t> cr3_quantisation_data(const std::vector<std::int32_t> &parameters,
                                                       std::uint32_t across) {
  Cr3BitWriter out;
  const std::size_t rows = across == 0 ? 0 : parameters.size() / across;
  // The loader's two lines, with a parameter more at either end.
  std::vector<std::int32_t> lines(2 * (std::size_t{across} + 2), 0);
  std::int32_t k = 0;
  const auto code = [&](std::int32_t value, std::int32_t prediction) {
    const std::uint32_t c = Cr3BitWriter::zigzag(value - prediction);
    out.put_code(c, k, 23, 8);
    return c;
  };
  for (std::size_t row = 0; row < rows; ++row) {
    std::int32_t *above = lines.data() + (row & 1 ? across + 2 : 0);
    std::int32_t *line = lines.data() + (row & 1 ? 0 : across + 2);
    const std::int32_t *values = parameters.data() + row * across;
    if (row == 0) {
      line[0] = 0;
      for (std::uint32_t i = 0; i < across; ++i) {
        line[i + 1] = values[i] - 4;
        k = Cr3BitWriter::next_k(k, static_cast<std::int32_t>(code(line[i + 1], line[i])), 7);
      }
    } else {
      line[0] = above[1];
      std::int32_t delta = above[1] - above[0];
      const std::int32_t *top = above;
      for (std::uint32_t i = 0; i < across; ++i) {
        const std::int32_t left = line[i], down = top[0] - left;
        const std::int32_t candidates[4] = {left + delta, left + delta, left, top[1]};
        const std::int32_t prediction = candidates[(((down < 0) ^ (delta < 0)) << 1) + ((left < top[1]) ^ (delta < 0))];
        line[i + 1] = values[i] - 4;
        const std::uint32_t c = code(line[i + 1], prediction);
        if (i + 1 < across) {
          delta = top[2] - top[1];
          k = Cr3BitWriter::next_k(k, static_cast<std::int32_t>((c + 2 * static_cast<std::uint32_t>(delta < 0 ? -delta : delta)) >> 1), 7);
          ++top;
        } else {
          k = Cr3BitWriter::next_k(k, static_cast<std::int32_t>(c), 7);
        }
      }
    }
    line[across + 1] = line[across] + 1;
  }
  return out.bytes();
}

}  // namespace korvel::testing
