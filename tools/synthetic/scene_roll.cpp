/*
 * Builds rolls of the one scene neutral_gradient on the standard stock, leaving strips, raws and
 * truth to the scene_set functions. Calls also come back the other way: set_strip takes
 * scene_patches for each scene without a photograph, so a change to the patches here reaches the
 * varied set as well.
 */
#include "scene_roll.h"

#include "scene_set.h"

namespace korvel::synthetic {
namespace fs = std::filesystem;

std::vector<Patch> scene_patches() {
  std::vector<Patch> patches;
  append_patch_row(patches,
                   {{"grey_03", 0, 0, 0, 0, {0.03f, 0.03f, 0.03f}},
                    {"grey_18", 0, 0, 0, 0, {0.18f, 0.18f, 0.18f}},
                    {"grey_60", 0, 0, 0, 0, {0.60f, 0.60f, 0.60f}}},
                   0.08, 0.32, 0.20, 0.12, 0.42);
  append_patch_row(patches,
                   {{"red", 0, 0, 0, 0, {0.45f, 0.05f, 0.05f}},
                    {"green", 0, 0, 0, 0, {0.07f, 0.35f, 0.08f}},
                    {"blue", 0, 0, 0, 0, {0.05f, 0.08f, 0.40f}},
                    {"skin", 0, 0, 0, 0, {0.50f, 0.32f, 0.24f}},
                    {"yellow", 0, 0, 0, 0, {0.60f, 0.50f, 0.06f}}},
                   0.05, 0.19, 0.14, 0.56, 0.86);
  return patches;
}

FilmStrip scene_strip(std::uint32_t width, std::uint32_t height, RawKind kind, double angle_degrees) {
  // Stops of 0 make the strip's exposure 2^0 = 1.
  return set_strip(standard_stock(), {scene_named("neutral_gradient"), 0, angle_degrees}, width, height, kind);
}

std::vector<fs::path> write_scene_roll(const fs::path &folder, std::size_t count, std::uint32_t width,
                                       std::uint32_t height, RawKind kind, const std::vector<double> &angles,
                                       const DngOptions &options) {
  SetRoll roll{"scene", standard_stock(), kind, {}};
  // With angles {0.0, 1.5, -0.8} the fourth frame is at 0.0 again; an empty list means no skew and
  // must not reach the modulo. The frames keep this order, as mix_set_frames is not called.
  for (std::size_t i = 0; i < count; ++i)
    roll.frames.push_back({scene_named("neutral_gradient"), 0, angles.empty() ? 0.0 : angles[i % angles.size()]});
  return write_set_roll(folder, roll, width, height, options);
}

}  // namespace korvel::synthetic
