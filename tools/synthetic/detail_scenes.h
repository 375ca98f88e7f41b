// Scenes of fine detail for judging a road at the scale of pixels: false
// colour at sharp edges, colour speckle in fine texture, blotches in smooth
// areas. Each is drawn at the frame's own size (a pixel of the picture is a
// photosite), so that its one-pixel lines and dots stay one pixel wide, and
// carries the small chart of `photo_patches` along its bottom.
//
//   detail_chart     a neutral resolution chart: a star of sharp black and
//                    white sectors, a slanted edge, lines and dots of 1 to 4
//                    pixels
//   detail_texture   neutral fine texture: grey gravel, bark and fabric
//   detail_colour    the same textures on coloured grounds (blue-grey
//                    gravel, brown bark, green fabric)
//   detail_smooth    a smooth bright ground, a white background's gentle fall
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "photograph.h"
#include "scene_set.h"

namespace korvel::synthetic {

// A box in fractions of the frame: left, top, right, bottom.
using FrameBox = std::array<double, 4>;

// Where a detail scene's parts lie, for the measurements.
struct DetailLayout {
  FrameBox star, slanted_edge, lines, dots;  // the chart's parts
  // The slanted edge: dark left of the line through the box's centre turned
  // this far clockwise from the vertical.
  double edge_degrees;
  FrameBox texture;  // the textures' box (neutral and coloured alike)
  FrameBox smooth;   // the smooth ground's box
};
DetailLayout detail_layout();

// Whether a scene is one of the detail scenes.
bool is_detail_scene(const std::string &name);

// The scene's linear light at width × height pixels; std::invalid_argument
// for a name that is not a detail scene. Made once per size and kept.
std::shared_ptr<const LinearPicture> detail_picture(const std::string &name, std::uint32_t width,
                                                    std::uint32_t height);

// The detail scenes as scenes of the set (neutral, the coloured textures a
// subject).
std::vector<Scene> detail_scenes();

// The detail roll: every detail scene at −1, 0, +1 and +2 stops on the
// tuning stock of the most unequal layers, as camera raws, unskewed so a
// cut at the true box is a plain crop ("detail_a"; its crosstalk form
// through set_roll_named("detail_a_x")).
std::vector<SetRoll> detail_rolls();

}  // namespace korvel::synthetic
