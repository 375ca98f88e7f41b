// Toning looks and saturation steps. Neither touches pixels directly: each
// names a device link in the look folder, whose effect is measured once per
// node of a colour cube and baked into the cube that renders the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "colour.h"

namespace korvel {

// The device links a (saturation, look) pair applies, in order: the
// saturation step ("satplus06.pf" for +2), then the look.
std::vector<std::string> toning_profile_names(std::int32_t saturation, std::uint8_t look);

// A new cube of the same size whose nodes carry the links' change on top of
// `cube`, whose input is in the RGB space of the profile at `base_profile`
// (its folder is the look folder). Throws korvel::Failure with the reader's
// text when a profile cannot be read.
ColourCube load_toning_look(const ColourCube &cube, const std::string &base_profile,
                            std::int32_t saturation, std::uint8_t look);

// A new cube of `points` per axis on sRGB that changes finished sRGB output by
// the links' effect. Throws korvel::Failure like load_toning_look.
ColourCube load_toning_look_table(const std::string &look_folder, std::int32_t saturation,
                                  std::uint8_t look, std::uint32_t points);

// Maps a finished 16-bit image (rows x columns x 3, one contiguous block in
// row order) through the cube in place, by tetrahedral interpolation.
void apply_cube_u16(std::uint16_t *samples, std::size_t rows, std::size_t columns,
                    const ColourCube &cube);

// An 8-bit cube held as bytes (points³ x 3, red slowest) as a ColourCube.
// Throws korvel::Failure("table: <count> bytes, want <expected>").
ColourCube unpack_cube_bytes(std::uint32_t points, std::string_view bytes);

}  // namespace korvel
