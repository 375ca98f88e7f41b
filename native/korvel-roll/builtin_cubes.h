// The engines' built-in 8-bit output cubes: 52 points per axis, red slowest,
// three bytes per point (421,824 bytes each), one per engine family.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvel {

inline constexpr std::uint32_t kOutputCubePoints = 52;
inline constexpr std::size_t kOutputCubeBytes = 3ull * 52 * 52 * 52;

// The working value both cubes print as 18 % grey: where a normally exposed
// negative (18 % grey about 0.9 above the base, fog included) puts it,
// scanned flat about 1730, through a camera and the ribbon's tone shaping
// about 1890.
inline constexpr double kGreyAimWorking = 1800.0;

// Made once per process from a fixed rendering of working values to sRGB, so
// the bytes are the same on every run and every machine.
const std::string &quorix3_output_cube_bytes();
const std::string &quorix24_output_cube_bytes();

}  // namespace korvel
