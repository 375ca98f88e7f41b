/*
 * Turns slide scans into 16-bit RGB. slide_pixel takes one pixel from counts to link values on
 * 0..1; render_slide looks these up in the data's own cube in a single pass, while
 * render_slide_adjusted first stores them as a whole image on 0..4095, edits that image and then
 * looks it up in the caller's cube. The tables are gathered beforehand by load_reversal_lut, and
 * the renders just read them. Both renders accept an empty scan of any channel count, but
 * otherwise need three channels, the first three being the ones used.
 */
#include "slide.h"

#include <algorithm>
#include <cmath>

#include "failure.h"

namespace korvel {
namespace {

// One result of the cube as a 16-bit sample.
std::uint16_t to_u16(float v) {
  // Adding a half before the truncating cast rounds to nearest: 0.5 becomes 32768. The upper limit
  // matters even for v = 1, where 65535.5 is cut to 65535.
  const float scaled = std::clamp(v * 65535.0f + 0.5f, 0.0f, 65535.0f);
  return static_cast<std::uint16_t>(scaled);
}

std::string build_reversal_cube() {
  // ROMM RGB (D50) to XYZ, and D50-adapted XYZ to linear sRGB.
  static constexpr double romm[3][3] = {
      {0.7977, 0.1352, 0.0313}, {0.2880, 0.7119, 0.0001}, {0.0, 0.0, 0.8249}};
  static constexpr double srgb[3][3] = {{3.133856, -1.6168667, -0.4906146},
                                        {-0.9787684, 1.9161415, 0.033454},
                                        {0.0719453, -0.2289914, 1.4052427}};
  const std::size_t n = kReversalCubePoints;
  std::string bytes(3 * n * n * n, '\0');
  std::size_t at = 0;
  for (std::size_t r = 0; r < n; ++r)
    for (std::size_t g = 0; g < n; ++g)
      for (std::size_t b = 0; b < n; ++b) {
        // Nodes are spaced evenly in encoded values, so index / 51 is raised to 1.8 to get linear
        // light before the matrices, which hold for linear values alone.
        const double linear[3] = {std::pow(r / double(n - 1), 1.8), std::pow(g / double(n - 1), 1.8),
                                  std::pow(b / double(n - 1), 1.8)};
        double xyz[3];
        for (int i = 0; i < 3; ++i)
          xyz[i] = romm[i][0] * linear[0] + romm[i][1] * linear[1] + romm[i][2] * linear[2];
        for (int i = 0; i < 3; ++i) {
          double v = srgb[i][0] * xyz[0] + srgb[i][1] * xyz[1] + srgb[i][2] * xyz[2];
          // ROMM RGB is wider than sRGB, so saturated nodes come out below 0 or above 1. They are
          // cut per channel here, which also keeps the byte cast below within 0..255.
          v = std::clamp(v, 0.0, 1.0);
          v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
          // The running index relies on the loop order: node (r, g, b) starts at byte 3 × ((r × 52
          // + g) × 52 + b), so (0, 1, 0) starts at 156.
          bytes[at++] = static_cast<char>(static_cast<std::uint8_t>(v * 255.0 + 0.5));
        }
      }
  return bytes;
}

ColourCube unpack(const std::string &bytes) {
  ColourCube cube;
  cube.points = kReversalCubePoints;
  cube.values.resize(bytes.size());
  // The cast through uint8_t is needed where char is signed: a stored 255 would otherwise read as
  // -1.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    cube.values[i] = static_cast<float>(static_cast<std::uint8_t>(bytes[i])) / 255.0f;
  return cube;
}

}  // namespace

const std::string &reversal_output_cube_bytes() {
  // Built on the first call; the language makes this initialisation run once even when threads
  // race for it, and the reference stays valid until the program ends.
  static const std::string bytes = build_reversal_cube();
  return bytes;
}

float slide_density(float count) {
  // The lower limit keeps the logarithm finite: counts up to 301 all give about 16858. A count of
  // 4300 gives level 1000 and a density of about 4250.
  const float level = std::clamp((count - 300.0f) * 0.25f, 0.25f, 16383.0f);
  return 3500.0f * std::log10(16383.0f / level);
}

ReversalData load_reversal_lut(const ColourPolynomial &polynomial, const std::string &folder) {
  ReversalData data;
  data.density_table = density_table();
  data.reversal_link = read_device_link_file(folder + "/ColRevLut1.pf");
  data.output_cube = unpack(reversal_output_cube_bytes());
  data.polynomial = polynomial;
  return data;
}

std::array<float, 3> slide_pixel(const ReversalData &data, PixelRef<const std::uint16_t> pixel,
                                 const BlackOffsets &black) {
  float density[3];
  for (std::size_t c = 0; c < 3; ++c) {
    // The subtraction is done in float so that a count below its black offset goes negative
    // instead of wrapping round; slide_density then limits it.
    float x = static_cast<float>(pixel[c]);
    if (black) x -= (*black)[c];
    density[c] = slide_density(x);
  }
  const auto w = apply_colour_polynomial(data.polynomial, density[0], density[1], density[2]);
  return eval_device_link(data.reversal_link, w[0] / 4095.0f, w[1] / 4095.0f, w[2] / 4095.0f);
}

Array3<std::uint16_t> render_slide(ImageOf<const std::uint16_t> scan, const ReversalData &data,
                                   const BlackOffsets &black) {
  KORVEL_CHECK(scan.empty() || scan.channels >= 3);
  return map_pixels_new<std::uint16_t>(scan, 3, [&](PixelRef<const std::uint16_t> in, PixelRef<std::uint16_t> out) {
    const auto u = slide_pixel(data, in, black);
    const auto v = cube_lookup(data.output_cube, u[0], u[1], u[2]);
    for (std::size_t c = 0; c < 3; ++c) out[c] = to_u16(v[c]);
  });
}

Array3<std::uint16_t> render_slide_adjusted(ImageOf<const std::uint16_t> scan, const ReversalData &data,
                                            const BlackOffsets &black, const EditValues &edit,
                                            const ColourCube &cube) {
  KORVEL_CHECK(scan.empty() || scan.channels >= 3);
  Array3<float> working =
      map_pixels_new<float>(scan, 3, [&](PixelRef<const std::uint16_t> in, PixelRef<float> out) {
        const auto u = slide_pixel(data, in, black);
        // The edit's offsets and limits are on the 0..4095 scale, so the link's 0..1 values are
        // scaled up here and divided by 4095 again before the cube lookup.
        for (std::size_t c = 0; c < 3; ++c) out[c] = u[c] * 4095.0f;
      });
  // Sharpening reads neighbouring pixels, so the whole working image must be filled before this
  // call, and the cube pass must wait until it is done.
  adjust_working_image(working.view(), edit);
  const ImageOf<const float> adjusted = working.view();
  return map_pixels_new<std::uint16_t>(adjusted, 3, [&](PixelRef<const float> in, PixelRef<std::uint16_t> out) {
    const auto v = cube_lookup(cube, in[0] / 4095.0f, in[1] / 4095.0f, in[2] / 4095.0f);
    for (std::size_t c = 0; c < 3; ++c) out[c] = to_u16(v[c]);
  });
}

}  // namespace korvel
