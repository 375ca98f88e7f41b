// The measurement of positives against the truth: a plain correct inversion
// of the truth (the reference rendering) passes every threshold, and each
// kind of fault the thresholds stand for is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "patch_measure.h"
#include "scene_set.h"

namespace korvel::measure {
namespace {

namespace syn = korvel::synthetic;

// The truth of one frame of `scene`, as truth.json holds it.
Json truth_frame(const std::string &scene, int stops = 0) {
  const syn::SetRoll roll{"one", syn::stock_named("stock_a"), syn::RawKind::camera, {{syn::scene_named(scene), stops, 0.0}}};
  const syn::FilmStrip strip = syn::set_strip(roll.film, roll.frames[0], 600, 400, roll.kind);
  return Json::parse(syn::set_truth_json(roll, {"roll_01.dng"}, {strip}))["frames"][0];
}

// The frame rendered as the reference does, cut at its true box; `cast`
// multiplies each channel of every pixel.
Picture reference_picture(const Json &frame, Rgb cast = {1, 1, 1}) {
  Picture p{200, 300, std::vector<double>(200 * 300 * 3, 0.2)};
  for (const Json &patch : frame["patches"]) {
    const Json &b = patch["box"];
    const Rgb ref = reference({patch["scene"][0].get<float>(), patch["scene"][1].get<float>(), patch["scene"][2].get<float>()});
    for (std::size_t y = 0; y < p.rows; ++y)
      for (std::size_t x = 0; x < p.columns; ++x) {
        const double fx = (x + 0.5) / p.columns, fy = (y + 0.5) / p.rows;
        if (fx < b[0].get<double>() || fx >= b[2].get<double>() || fy < b[1].get<double>() || fy >= b[3].get<double>())
          continue;
        for (std::size_t c = 0; c < 3; ++c) p.samples[(y * p.columns + x) * 3 + c] = std::min(1.0, ref[c] * cast[c]);
      }
  }
  return p;
}

TEST(PatchMeasure, TheReferenceRenderingOfEverySceneMeetsEveryThreshold) {
  for (const syn::Scene &scene : syn::scenes()) {
    SCOPED_TRACE(scene.name);
    const Json frame = truth_frame(scene.name, -1);
    const Figures f = measure(reference_picture(frame), known_patches(frame, true_box(frame)));
    EXPECT_TRUE(faults(f, frame["group"].get<std::string>()).empty());
    EXPECT_NEAR(f.grey_chroma, 0.0, 1e-9);
    EXPECT_NEAR(f.mid_grey, kMidGrey, 0.005);
    EXPECT_NEAR(f.grey_range, 0.80 - 0.19, 0.01);
  }
}

TEST(PatchMeasure, EachFaultIsNamed) {
  struct Case {
    const char *what;
    Rgb cast;
    const char *group;
    const char *fault;  // the start of the expected fault, or "" for none
  };
  const Case cases[] = {
      {"a red cast of 0.08 on the 60 % grey", {1.1, 1, 1}, "neutral", "grey chroma"},
      {"the same cast on a subject-dominant scene", {1.1, 1, 1}, "subject", ""},
      {"a strong cast on a subject-dominant scene", {1.2, 1, 1}, "subject", "grey chroma"},
      {"a picture a stop and a half too light", {1.6, 1.6, 1.6}, "neutral", "18 % grey at"},
      {"a flat picture", {0.5, 0.5, 0.5}, "neutral", "18 % grey at"},
  };
  const Json frame = truth_frame("neutral_gradient");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> found =
        faults(measure(reference_picture(frame, c.cast), known_patches(frame, true_box(frame))), c.group);
    if (*c.fault == 0) {
      EXPECT_TRUE(found.empty()) << found.front();
    } else {
      ASSERT_FALSE(found.empty());
      EXPECT_EQ(found.front().rfind(c.fault, 0), 0u) << found.front();
    }
  }
}

TEST(PatchMeasure, AColouredPatchThatLosesItsHueIsNamed) {
  const Json frame = truth_frame("sky");
  Picture picture = reference_picture(frame);
  const std::vector<KnownPatch> patches = known_patches(frame, true_box(frame));
  // Paint the red patch grey.
  for (const KnownPatch &p : patches) {
    if (p.name != "red") continue;
    for (std::size_t y = static_cast<std::size_t>(p.y0 * picture.rows); y < p.y1 * picture.rows; ++y)
      for (std::size_t x = static_cast<std::size_t>(p.x0 * picture.columns); x < p.x1 * picture.columns; ++x)
        for (std::size_t c = 0; c < 3; ++c) picture.samples[(y * picture.columns + x) * 3 + c] = 0.4;
  }
  const Figures f = measure(picture, patches);
  ASSERT_EQ(f.hue_faults.size(), 2u);  // red over green and over blue
  EXPECT_EQ(f.hue_faults[0].rfind("red: channel 0 over 1", 0), 0u) << f.hue_faults[0];
}

// Each coloured patch's strength and hue against the reference's: the
// reference itself passes with ratios of 1 and no hue error; a rendering
// that doubles or halves every colour's distance from its grey, or turns a
// hue, is named.
TEST(PatchMeasure, ColouredPatchesAreJudgedByChromaRatioAndHue) {
  struct Case {
    const char *what;
    double strength;  // each channel's distance from the patch's luma, times this
    bool swap_green_blue;
    const char *fault;  // the start of an expected colour fault, or "" for none
  };
  const Case cases[] = {
      {"the reference", 1.0, false, ""},
      {"a little stronger", 1.1, false, ""},
      {"twice as strong", 2.0, false, "blue: chroma"},
      {"washed out to half", 0.5, false, "blue: chroma"},
      {"green and blue swapped", 1.0, true, "blue: hue"},
  };
  const Json frame = truth_frame("neutral_gradient");
  const std::vector<KnownPatch> patches = known_patches(frame, true_box(frame));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Picture picture = reference_picture(frame);
    for (std::size_t i = 0; i < picture.samples.size(); i += 3) {
      double *s = &picture.samples[i];
      const double y = luma({s[0], s[1], s[2]});
      for (std::size_t k = 0; k < 3; ++k) s[k] = std::clamp(y + c.strength * (s[k] - y), 0.0, 1.0);
      if (c.swap_green_blue && s[0] != s[1]) std::swap(s[1], s[2]);
    }
    const Figures f = measure(picture, patches);
    ASSERT_EQ(f.chroma_ratios.size(), 5u);
    const std::vector<std::string> found = colour_faults(f);
    if (*c.fault == 0) {
      EXPECT_TRUE(found.empty()) << found.front();
      EXPECT_NEAR(f.low_chroma_ratio, c.strength, 0.12 * c.strength);
      EXPECT_NEAR(f.high_chroma_ratio, c.strength, 0.12 * c.strength);
      EXPECT_LT(f.worst_hue_error, 3.0);
    } else {
      EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const std::string &s) { return s.starts_with(c.fault); }))
          << (found.empty() ? "no fault" : found.front());
    }
    // The greys' bars and the channel leads miss a colour's strength.
    if (!c.swap_green_blue) {
      EXPECT_TRUE(faults(f, "neutral").empty());
    }
  }
  const Figures exact = measure(reference_picture(frame), patches);
  for (const auto &[name, ratio] : exact.chroma_ratios) {
    EXPECT_NEAR(ratio, 1.0, 1e-6) << name;
    EXPECT_NEAR(exact.hue_errors.at(name), 0.0, 1e-6) << name;
  }
}

// A photograph's median a*b* error: none for the scene's own rendering,
// large for a print whose colours are twice as strong, and the patches'
// places are left out.
TEST(PatchMeasure, APhotographIsJudgedByItsMedianABErrorOutsideThePatches) {
  std::vector<float> linear;
  for (std::size_t y = 0; y < 60; ++y)
    for (std::size_t x = 0; x < 80; ++x) {
      linear.push_back(static_cast<float>(0.20 + 0.15 * std::sin(x / 7.0)));
      linear.push_back(static_cast<float>(0.18 + 0.10 * std::cos(y / 5.0)));
      linear.push_back(0.12f);
    }
  const Picture scene = reference_rendering(60, 80, linear);
  EXPECT_NEAR(scene.samples[0], srgb_encode(linear[0]), 1e-12);
  EXPECT_NEAR(median_ab_error(scene, scene, {}), 0.0, 1e-9);

  Picture doubled = scene;
  for (std::size_t i = 0; i < doubled.samples.size(); i += 3) {
    double *s = &doubled.samples[i];
    const double y = luma({s[0], s[1], s[2]});
    for (std::size_t k = 0; k < 3; ++k) s[k] = std::clamp(y + 2.0 * (s[k] - y), 0.0, 1.0);
  }
  EXPECT_GT(median_ab_error(doubled, scene, {}), kPhotoAbError);

  // Wrong only over the left two thirds, where patches lie.
  Picture painted = scene;
  for (std::size_t y = 0; y < 60; ++y)
    for (std::size_t x = 0; x < 54; ++x) {
      double *s = &painted.samples[(y * 80 + x) * 3];
      s[0] = 0.9, s[1] = 0.1, s[2] = 0.9;
    }
  EXPECT_GT(median_ab_error(painted, scene, {}), 50.0);
  EXPECT_NEAR(median_ab_error(painted, scene, {{0.0, 0.0, 54.0 / 80, 1.0}}), 0.0, 1e-9);
  EXPECT_THROW(median_ab_error(painted, scene, {{0.0, 0.0, 1.0, 1.0}}), std::invalid_argument);
  EXPECT_THROW(median_ab_error(Picture{30, 80, std::vector<double>(30 * 80 * 3)}, scene, {}), std::invalid_argument);
}

TEST(PatchMeasure, ThePatchesWholeBoxesAreLeftOutGrown) {
  const Json frame = truth_frame("sky");
  const std::vector<std::array<double, 4>> boxes = patch_boxes(frame, true_box(frame));
  const std::vector<KnownPatch> patches = known_patches(frame, true_box(frame));
  ASSERT_EQ(boxes.size(), patches.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Json &b = frame["patches"][i]["box"];
    EXPECT_NEAR(boxes[i][0], b[0].get<double>() - 0.02, 1e-9);
    EXPECT_NEAR(boxes[i][3], b[3].get<double>() + 0.02, 1e-9);
    EXPECT_LT(boxes[i][0], patches[i].x0);
    EXPECT_GT(boxes[i][2], patches[i].x1);
  }
}

// A patch's colour is measured over the middle three quarters of each of
// its sides: an edge an eighth of a side deep (where the demosaic, the
// cut's resampling and a tight box smear the surroundings in) is left out,
// and all the rest is in, so that the mean averages as many of a camera's
// noisy samples as the patch holds clear of its edge. Each case paints the
// pixels of every patch that lie between two depths from the patch's
// nearest edge (in fractions of its side) black, and expects the share of
// the measured window they take.
TEST(PatchMeasure, APatchIsMeasuredOverAllOfItButItsEdge) {
  struct Case {
    const char *what;
    double from, to;  // the painted depths
    double share;     // of the window, painted
  };
  const Case cases[] = {
      {"the outer eighth", 0.0, 0.125, 0.0},
      {"from an eighth to a quarter in", 0.125, 0.25, 5.0 / 9.0},
      {"the middle half", 0.25, 0.5, 4.0 / 9.0},
  };
  const Json frame = truth_frame("neutral_gradient");
  const std::vector<KnownPatch> patches = known_patches(frame, true_box(frame));
  const Figures clean = measure(reference_picture(frame), patches);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Picture picture = reference_picture(frame);
    for (const Json &patch : frame["patches"]) {
      const Json &b = patch["box"];
      const double l = b[0].get<double>(), t = b[1].get<double>(), r = b[2].get<double>(), d = b[3].get<double>();
      for (std::size_t y = 0; y < picture.rows; ++y)
        for (std::size_t x = 0; x < picture.columns; ++x) {
          const double u = ((x + 0.5) / picture.columns - l) / (r - l), v = ((y + 0.5) / picture.rows - t) / (d - t);
          if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
          const double depth = std::min({u, 1 - u, v, 1 - v});
          if (depth < c.from || depth >= c.to) continue;
          for (std::size_t k = 0; k < 3; ++k) picture.samples[(y * picture.columns + x) * 3 + k] = 0;
        }
    }
    const Figures f = measure(picture, patches);
    for (const KnownPatch &p : patches)
      for (std::size_t k = 0; k < 3; ++k)
        // Within two pixels' rows and columns of the window's discrete edge.
        EXPECT_NEAR(f.patches.at(p.name)[k], clean.patches.at(p.name)[k] * (1 - c.share),
                    0.12 * clean.patches.at(p.name)[k])
            << p.name;
  }
}

TEST(PatchMeasure, FrameSpreadIsTheLargestChannelDifferenceOfAnyPatch) {
  Figures a, b;
  a.patches = {{"grey_18", {0.40, 0.45, 0.50}}, {"red", {0.8, 0.1, 0.1}}};
  b.patches = {{"grey_18", {0.41, 0.45, 0.47}}, {"red", {0.8, 0.1, 0.1}}, {"only_in_b", {0, 0, 0}}};
  EXPECT_NEAR(frame_spread(a, b), 0.03, 1e-12);
  EXPECT_NEAR(frame_spread(b, a), 0.03, 1e-12);
}

// The preview's JPEG form keeps the tones of flat patches; where a
// saturated colour has a channel clipped at black, its subsampled colour
// lifts that channel's mean, which is why previews are compared with their
// export in this form.
TEST(PatchMeasure, ThePreviewJpegFormKeepsTonesAndLiftsAClippedChannel) {
  for (const char *scene : {"neutral_gradient", "sunset"}) {
    SCOPED_TRACE(scene);
    const Json frame = truth_frame(scene);
    const Picture picture = reference_picture(frame);
    const Picture read = as_preview_jpeg(picture);
    ASSERT_EQ(read.rows, picture.rows);
    ASSERT_EQ(read.columns, picture.columns);
    const std::vector<KnownPatch> patches = known_patches(frame, true_box(frame));
    const Figures a = measure(picture, patches), b = measure(read, patches);
    for (const char *grey : {"grey_03", "grey_18", "grey_60"})
      for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(a.patches.at(grey)[c], b.patches.at(grey)[c], 0.01) << grey;
  }
  // A grainy yellow whose blue is clipped at black.
  const Json frame = truth_frame("neutral_gradient");
  Picture picture = reference_picture(frame);
  const std::vector<KnownPatch> patches = known_patches(frame, true_box(frame));
  for (const KnownPatch &p : patches) {
    if (p.name != "yellow") continue;
    for (std::size_t y = static_cast<std::size_t>(p.y0 * picture.rows) - 10; y < p.y1 * picture.rows + 10; ++y)
      for (std::size_t x = static_cast<std::size_t>(p.x0 * picture.columns) - 10; x < p.x1 * picture.columns + 10; ++x) {
        double *s = &picture.samples[(y * picture.columns + x) * 3];
        const double grain = 0.04 * (static_cast<double>((x * 7 + y * 13) % 5) - 2.0);
        s[0] = 0.93 + grain, s[1] = 0.85 - grain, s[2] = 0.0;
      }
  }
  const Rgb kept = measure(as_preview_jpeg(picture), patches).patches.at("yellow");
  EXPECT_NEAR(kept[0], 0.93, 0.01);
  EXPECT_GT(kept[2], 0.005);
}

TEST(PatchMeasure, BytesThatAreNoJpegAreRefused) {
  const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};
  EXPECT_THROW(read_jpeg(text), std::runtime_error);
  EXPECT_THROW(read_jpeg({}), std::runtime_error);
}

}  // namespace
}  // namespace korvel::measure
