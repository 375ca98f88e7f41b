// Baking toning looks and saturation steps into colour cubes, and applying a
// cube to finished 16-bit pictures.
#include "looks.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "failure.h"
#include "icc.h"
#include "pixel_maps.h"

namespace korvel {
namespace {

// Keeps the order of the names, because link_change feeds each link's output to the next. The
// result is empty for a neutral pair, and one unreadable link fails the whole call.
std::vector<DeviceLink> read_links(const std::string &folder, std::int32_t saturation, std::uint8_t look) {
  std::vector<DeviceLink> links;
  for (const std::string &name : toning_profile_names(saturation, look))
    links.push_back(read_device_link_file(folder + "/" + name));
  return links;
}

// The folder part of a path, "." when it has none.
std::string folder_of(const std::string &path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Grid coordinate i / (n - 1), the last point exactly 1.
float grid_coordinate(std::size_t i, std::size_t n) {
  return i + 1 == n ? 1.0f : static_cast<float>(i) / static_cast<float>(n - 1);
}

// The change the links make to a PCS colour, measured in sRGB.
std::array<float, 3> link_change(const std::vector<DeviceLink> &links, const PcsLab &start) {
  // Both ends go through the same Lab to sRGB conversion, so its own error largely cancels and an
  // empty chain gives a change of exactly zero.
  PcsLab p = start;
  for (const DeviceLink &link : links) {
    const auto out = eval_device_link(link, p[0], p[1], p[2]);
    p = {out[0], out[1], out[2]};
  }
  const auto s = pcs_lab_to_srgb(p);
  const auto s0 = pcs_lab_to_srgb(start);
  return {s[0] - s0[0], s[1] - s0[1], s[2] - s0[2]};
}

// Fills every node of an n-point cube (in parallel, each task its own red
// slab) with `node(x, index)`, x being the node's coordinates.
template <typename NodeFn>
ColourCube bake(std::uint32_t points, NodeFn &&node) {
  ColourCube cube;
  cube.points = points;
  const std::size_t n = points;
  cube.values.resize(3 * n * n * n);
  // The values are sized before the tasks start and each task writes only its own red index, so no
  // lock is needed. node runs on several threads at once and must only read what it shares.
  parallel_rows(n, [&](std::size_t r) {
    for (std::size_t g = 0; g < n; ++g) {
      for (std::size_t b = 0; b < n; ++b) {
        // Red is slowest and blue fastest: with n = 17, node (1, 2, 3) starts at ((1 × 17 + 2) ×
        // 17 + 3) × 3 = 978.
        const std::size_t index = ((r * n + g) * n + b) * 3;
        const std::array<float, 3> x{grid_coordinate(r, n), grid_coordinate(g, n), grid_coordinate(b, n)};
        const auto value = node(x, index);
        for (std::size_t c = 0; c < 3; ++c) cube.values[index + c] = std::clamp(value[c], 0.0f, 1.0f);
      }
    }
  });
  return cube;
}

// Adding a half before the truncating cast rounds to nearest, so 0.5 becomes 32768. The clamp
// comes before the cast because converting an out-of-range double to an integer is undefined.
std::uint16_t to_u16(double v) {
  return static_cast<std::uint16_t>(std::clamp(v * 65535.0 + 0.5, 0.0, 65535.0));
}

}  // namespace

std::vector<std::string> toning_profile_names(std::int32_t saturation, std::uint8_t look) {
  std::vector<std::string> names;
  if (saturation != 0) {
    // Each step counts three units, so -4 gives "satminus12.pf". Widening to 64 bits before
    // negating keeps the lowest 32-bit value from overflowing.
    const std::int64_t units = 3 * static_cast<std::int64_t>(saturation < 0 ? -static_cast<std::int64_t>(saturation) : saturation);
    char digits[24];
    std::snprintf(digits, sizeof digits, "%02lld", static_cast<long long>(units));
    names.push_back(std::string("sat") + (saturation > 0 ? "plus" : "minus") + digits + ".pf");
  }
  // Zero adds no look, and every value above 2 selects the last file.
  if (look == 1) names.emplace_back("warm_bw_ld0_1_4-5.pf");
  else if (look == 2) names.emplace_back("cold_bw.pf");
  else if (look != 0) names.emplace_back("sepia_ld0_9_22.pf");
  return names;
}

ColourCube load_toning_look(const ColourCube &cube, const std::string &base_profile,
                            std::int32_t saturation, std::uint8_t look) {
  // A neutral pair returns the cube as it is, before its size is checked or a profile is read.
  if (toning_profile_names(saturation, look).empty()) return cube;
  // bake's index is used to read cube.values too, so both cubes must have the same layout and
  // size.
  KORVEL_CHECK(cube.points >= 2 && cube.values.size() == 3ull * cube.points * cube.points * cube.points);
  const IccProfile base = read_icc_profile(base_profile);
  const std::vector<DeviceLink> links = read_links(folder_of(base_profile), saturation, look);
  // The node's coordinates are read in the base profile's RGB, but the change is measured in sRGB
  // and added to the colour the cube already holds there. A stored 0.95 with a change of +0.10 is
  // clamped to 1 by bake.
  return bake(cube.points, [&](const std::array<float, 3> &x, std::size_t index) {
    const auto change = link_change(links, rgb_to_pcs_lab(base, x[0], x[1], x[2]));
    return std::array<float, 3>{cube.values[index] + change[0], cube.values[index + 1] + change[1],
                                cube.values[index + 2] + change[2]};
  });
}

ColourCube load_toning_look_table(const std::string &look_folder, std::int32_t saturation,
                                  std::uint8_t look, std::uint32_t points) {
  KORVEL_CHECK(points >= 2);
  const std::vector<DeviceLink> links = read_links(look_folder, saturation, look);
  return bake(points, [&](const std::array<float, 3> &x, std::size_t) {
    // Without links the table is the exact identity, with no rounding from a trip through Lab.
    if (links.empty()) return x;
    const auto change = link_change(links, srgb_to_pcs_lab(x[0], x[1], x[2]));
    return std::array<float, 3>{x[0] + change[0], x[1] + change[1], x[2] + change[2]};
  });
}

void apply_cube_u16(std::uint16_t *samples, std::size_t rows, std::size_t columns, const ColourCube &cube) {
  const std::size_t n = cube.points;
  // At least two points are needed, since n - 2 below would wrap and a cell needs a node on either
  // side.
  KORVEL_CHECK(n >= 2 && cube.values.size() == 3 * n * n * n);
  const float *values = cube.values.data();
  parallel_rows(rows, [&](std::size_t y) {
    std::uint16_t *px = samples + y * columns * 3;
    for (std::size_t x = 0; x < columns; ++x, px += 3) {
      std::size_t base[3];
      double frac[3];
      for (std::size_t c = 0; c < 3; ++c) {
        const double s = std::min(px[c] / 65535.0, 1.0) * static_cast<double>(n - 1);
        // The cap keeps the upper neighbour inside the cube: with n = 17, a sample of 65535 gives
        // s = 16, base 15 and fraction 1, not base 16 with no node after it.
        base[c] = std::min(static_cast<std::size_t>(s), n - 2);
        frac[c] = s - static_cast<double>(base[c]);
      }
      // Axes from the largest fraction to the smallest; ties keep red before
      // green before blue.
      std::array<std::size_t, 3> order{0, 1, 2};
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return frac[a] > frac[b]; });
      std::size_t node[3] = {base[0], base[1], base[2]};
      auto at = [&] { return ((node[0] * n + node[1]) * n + node[2]) * 3; };
      std::size_t previous = at();
      double out[3] = {values[previous], values[previous + 1], values[previous + 2]};
      // Walks from the cell's low corner to its high corner, one axis at a time, adding each
      // edge's difference times that axis's fraction. Fractions of 0.5, 0.2 and 0.7 step blue,
      // red, green and weight the four nodes 0.3, 0.2, 0.3 and 0.2.
      for (std::size_t axis : order) {
        ++node[axis];
        const std::size_t next = at();
        for (std::size_t c = 0; c < 3; ++c)
          out[c] += frac[axis] * (static_cast<double>(values[next + c]) - values[previous + c]);
        previous = next;
      }
      // The pixel is overwritten only now, after all three of its channels have been read.
      for (std::size_t c = 0; c < 3; ++c) px[c] = to_u16(out[c]);
    }
  });
}

ColourCube unpack_cube_bytes(std::uint32_t points, std::string_view bytes) {
  // The 64-bit factor comes first so the product is not cut to 32 bits: 1200 points need
  // 5184000000 bytes. A 17-point cube needs 14739.
  const std::size_t expected = 3ull * points * points * points;
  if (bytes.size() != expected)
    throw Failure("table: " + std::to_string(bytes.size()) + " bytes, want " + std::to_string(expected));
  ColourCube cube;
  cube.points = points;
  cube.values.resize(expected);
  // Each byte is made unsigned before scaling, as char may be signed and 255 would otherwise turn
  // into -1.
  for (std::size_t i = 0; i < expected; ++i)
    cube.values[i] = static_cast<float>(static_cast<std::uint8_t>(bytes[i])) / 255.0f;
  return cube;
}

}  // namespace korvel
