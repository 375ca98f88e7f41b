// The quantisation steps of a tile of the CR3 coding's second version
// (0x200, Canon's C-RAW since 2020), checked as the decoder's CR3 loader
// reads them.
//
// Such a tile may start its data with a table of quantisation parameters,
// one for every 8 columns and 2 rows of the tile, coded row by row as
// adaptive Golomb codes of their differences from a prediction. From it the
// loader makes a table of steps for each wavelet level (the finest level's
// each parameter's, a coarser level's the mean of two or four rows'), by
// which it multiplies every coefficient of the level's bands. It takes a
// parameter as an index into its table of six steps an octave without a
// bound: one below 0 reads before the table, and one far above shifts a
// step past an integer's bits; data that end before the table do it reads
// on as zeros.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace korvel {

// What keeps the quantisation data `data` of a tile of `width` x `height`
// samples (a plane's) at `levels` wavelet levels from making the tile's
// steps whole: none when they do, else the fault, as words that follow
// the tile's name and "'s" ("quantisation data end before its steps do").
std::optional<std::string> cr3_quantisation_fault(std::uint32_t width, std::uint32_t height, int levels,
                                                  std::span<const std::uint8_t> data);

}  // namespace korvel
