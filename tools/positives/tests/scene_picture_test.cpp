// The scene as it should look, for showing beside an export: the reference
// rendering of the scene's light over the whole frame, patches and
// background (or photograph) alike.
#include <gtest/gtest.h>

#include "scene_picture.h"
#include "scene_set.h"

namespace korvel::measure {
namespace {

namespace syn = korvel::synthetic;

TEST(ScenePicture, RendersThePatchesAndTheBackgroundAsTheReferenceDoes) {
  const syn::SetRoll roll = syn::set_roll_named("tune_b_x");
  const syn::FilmStrip strip = syn::set_strip(roll.film, roll.frames[0], 300, 200, roll.kind);
  // The roll is cut down to its first frame, so that it matches the single file name and single
  // strip passed with it.
  const Json truth = Json::parse(syn::set_truth_json({roll.name, roll.film, roll.kind, {roll.frames[0]}}, {"roll_01.dng"}, {strip}));
  const Json &frame = truth["frames"][0];
  // The size differs from the strip's 300 × 200 in scale and shape, so places must be found as
  // fractions of the frame.
  const Picture p = scene_picture(truth, frame, 200, 100);
  ASSERT_EQ(p.rows, 100u);
  ASSERT_EQ(p.columns, 200u);
  auto at = [&](double fx, double fy) {
    // Both fractions must stay below 1: an fx of 1.0 would give x = 200, the first pixel of the
    // next row.
    const std::size_t x = static_cast<std::size_t>(fx * 200), y = static_cast<std::size_t>(fy * 100);
    return Rgb{p.samples[(y * 200 + x) * 3], p.samples[(y * 200 + x) * 3 + 1], p.samples[(y * 200 + x) * 3 + 2]};
  };
  for (const Json &patch : frame["patches"]) {
    const Json &b = patch["box"];
    const Rgb want = reference({patch["scene"][0].get<float>(), patch["scene"][1].get<float>(), patch["scene"][2].get<float>()});
    // A patch's centre is clear of its edges, so the tolerance can be tight.
    const Rgb got = at((b[0].get<double>() + b[2].get<double>()) / 2, (b[1].get<double>() + b[3].get<double>()) / 2);
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 1e-6) << patch["name"];
  }
  const Rgb corner = at(0.0, 0.0), want = reference(roll.frames[0].scene.background);
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(corner[c], want[c], 0.02) << c;

  // Only the scene's name changes, while the stock stays valid, so the throw comes from the scene
  // lookup.
  Json unknown = frame;
  unknown["scene"] = "no_such_scene";
  EXPECT_THROW(scene_picture(truth, unknown, 20, 10), std::invalid_argument);
}

}  // namespace
}  // namespace korvel::measure
