// Reversal (slide) film: one native pass per frame. Scan counts become
// densities by a direct logarithm, the roll's colour polynomial turns them into
// working values, the reversal device link "ColRevLut1.pf" into the input space
// of the output cube (ROMM RGB), and the cube into the final 16-bit RGB.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "adjust.h"
#include "colour.h"
#include "density.h"
#include "icc.h"
#include "pixel_maps.h"

namespace korvel {

inline constexpr std::uint32_t kReversalCubePoints = 52;

// What a slide roll loads once and shares read-only between its renders.
struct ReversalData {
  DensityTable density_table;
  DeviceLink reversal_link;
  ColourCube output_cube;  // 52 points, ROMM RGB to sRGB
  ColourPolynomial polynomial;
};

// Per-channel counts subtracted before anything else; absent: none.
using BlackOffsets = std::optional<std::array<float, 3>>;

// Reads "<folder>/ColRevLut1.pf". Throws korvel::Failure with the text of
// read_device_link_file.
ReversalData load_reversal_lut(const ColourPolynomial &polynomial, const std::string &folder);

// The built-in 8-bit output cube: 52³ nodes of ROMM RGB (gamma 1.8) rendered to
// sRGB, red slowest, 421,824 bytes.
const std::string &reversal_output_cube_bytes();

// The slide density of one count after its black offset: 3500 x
// log10(16383 / L), L = (x - 300) / 4 limited to 0.25..16383.
float slide_density(float count);

// Working values of one pixel after the reversal link, each on 0..1.
std::array<float, 3> slide_pixel(const ReversalData &data, PixelRef<const std::uint16_t> pixel,
                                 const BlackOffsets &black);

Array3<std::uint16_t> render_slide(ImageOf<const std::uint16_t> scan, const ReversalData &data,
                                   const BlackOffsets &black);

// With the user's edit: contrast, offsets and sharpening on the working
// values, then `cube` (the data's own output cube, or a toning cube made from
// it).
Array3<std::uint16_t> render_slide_adjusted(ImageOf<const std::uint16_t> scan, const ReversalData &data,
                                            const BlackOffsets &black, const EditValues &edit,
                                            const ColourCube &cube);

}  // namespace korvel
