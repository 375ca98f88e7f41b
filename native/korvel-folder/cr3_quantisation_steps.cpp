#include "cr3_quantisation_steps.h"

#include <vector>

#include "cr3_codes.h"

namespace korvel {
namespace {

// The parameters whose steps the loader makes inside its table and an
// integer's bits: it takes a step of six an octave by the parameter modulo
// 6 (a parameter below 0 reads before that table), shifted down by the
// octaves below the sixth or up by those past it, modulo 32; from 186 on
// the steps of the octave pass 31 bits. A coarser level's step is made
// from a mean of the finest level's parameters, which stays among them.
constexpr std::int32_t kLeastParameter = 0, kMostParameter = 185;

// The loader's arithmetic on parameters, which crafted data can take past
// an integer's range, wraps there as the processor's does.
std::int32_t add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// A parameter's code, read as the loader reads it at `k`.
std::uint32_t parameter_code(Cr3BitReader &bits, std::int32_t k) { return cr3_golomb(bits, k, 23, 8); }

// The loader's prediction of a parameter from the one before it and the one
// above it, and the differences across and down about them.
std::int32_t prediction(std::int32_t left, std::int32_t top, std::int32_t across, std::int32_t down) {
  const std::int32_t candidates[4] = {add(left, across), add(left, across), left, top};
  return candidates[(((down < 0) ^ (across < 0)) << 1) + ((left < top) ^ (across < 0))];
}

}  // namespace

std::optional<std::string> cr3_quantisation_fault(std::uint32_t width, std::uint32_t height, int levels,
                                                  std::span<const std::uint8_t> data) {
  if (levels < 1 || levels > 3) return "quantisation steps are of a coding without wavelet levels, which has none";
  const std::uint32_t across = (width + 7) / 8, down = (height + 1) / 2;
  // The loader's two lines of parameters, with a parameter more at either
  // end, in turns the one above and this one.
  std::vector<std::int32_t> lines(2 * (std::size_t{across} + 2), 0);
  Cr3BitReader bits(data);
  std::int32_t k = 0;
  try {
    for (std::uint32_t row = 0; row < down; ++row) {
      std::int32_t *above = lines.data() + (row & 1 ? across + 2 : 0);
      std::int32_t *line = lines.data() + (row & 1 ? 0 : across + 2);
      if (row == 0) {
        line[0] = 0;
        for (std::uint32_t i = 0; i < across; ++i) {
          line[i + 1] = line[i];
          const std::uint32_t code = parameter_code(bits, k);
          line[i + 1] = add(line[i + 1], cr3_signed(code));
          k = cr3_next_k(k, static_cast<std::int32_t>(code), 7);
        }
      } else {
        line[0] = above[1];
        std::int32_t delta = sub(above[1], above[0]);
        const std::int32_t *top = above;
        for (std::uint32_t i = 0; i < across; ++i) {
          line[i + 1] = prediction(line[i], top[1], delta, sub(top[0], line[i]));
          const std::uint32_t code = parameter_code(bits, k);
          line[i + 1] = add(line[i + 1], cr3_signed(code));
          if (i + 1 < across) {
            delta = sub(top[2], top[1]);
            const std::int32_t magnitude = delta < 0 ? sub(0, delta) : delta;
            k = cr3_next_k(k, static_cast<std::int32_t>((code + 2 * static_cast<std::uint32_t>(magnitude)) >> 1), 7);
            ++top;
          } else {
            k = cr3_next_k(k, static_cast<std::int32_t>(code), 7);
          }
        }
      }
      line[across + 1] = add(line[across], 1);
      for (std::uint32_t i = 0; i < across; ++i) {
        const std::int32_t parameter = add(line[i + 1], 4);
        if (parameter < kLeastParameter || parameter > kMostParameter)
          return "quantisation data give a parameter of " + std::to_string(parameter) + " at its row " +
                 std::to_string(row + 1) + " and column " + std::to_string(i + 1) + ", outside the decoder's steps (" +
                 std::to_string(kLeastParameter) + " to " + std::to_string(kMostParameter) + ")";
      }
    }
  } catch (const Cr3DataEnded &) {
    return "quantisation data end before its steps do";
  }
  return std::nullopt;
}

}  // namespace korvel
