// A negative of known content must become a positive of that content: a
// small roll of colour negatives of a known scene is opened, cut and exported
// through the C interface with each engine, with the colour-engine stages
// allowed and switched off, and the scene's patches are measured in the TIFF
// and JPEG files and in the previews.
//
// The thresholds come from the truth, not from the output: the scene's linear
// reflectances through a plain standard rendering (sRGB encoding of the
// scene light, 18 % grey at 0.46) give the reference, and each check keeps a
// stated share of what that reference shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engines.h"
#include "json_reader.h"
#include "korvel_invert.h"
#include "patch_measure.h"
#include "scene_roll.h"
#include "scene_set.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using testing::TempDir;
using measure::kGreySpread;
using measure::kLeadShare;
using measure::kMidGrey;
using measure::kMidGreyTolerance;
using measure::kNeutralSpread;
using measure::KnownPatch;
using measure::known_patches;
using measure::luma;
using measure::mean_in;
using measure::Picture;
using measure::reference;
using measure::Rgb;

const fs::path kResources = KORVEL_BUILD_RESOURCES;
constexpr std::uint32_t kWidth = 600, kHeight = 400;
constexpr std::size_t kFrames = 2;

std::string take(char *reply) {
  std::string text = reply;
  pf_free_string(reply);
  return text;
}

std::vector<std::uint8_t> read_bytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- the checks, each derived from the reference (patch_measure.h) ----

void check_positive(const std::string &what, const Picture &picture, const std::vector<KnownPatch> &patches) {
  SCOPED_TRACE(what);
  std::map<std::string, Rgb> got;
  for (const KnownPatch &p : patches) got[p.name] = mean_in(picture, p);
  const char *greys[] = {"grey_03", "grey_18", "grey_60"};
  for (const char *grey : greys) {
    const Rgb &v = got[grey];
    EXPECT_LE(*std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end()), kNeutralSpread)
        << grey << " " << v[0] << " " << v[1] << " " << v[2];
  }
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_LT(got["grey_03"][c], got["grey_18"][c]) << "channel " << c;
    EXPECT_LT(got["grey_18"][c], got["grey_60"][c]) << "channel " << c;
  }
  EXPECT_NEAR(luma(got["grey_18"]), kMidGrey, kMidGreyTolerance);
  EXPECT_GE(luma(got["grey_60"]) - luma(got["grey_03"]), kGreySpread)
      << luma(got["grey_03"]) << " to " << luma(got["grey_60"]);

  // Every channel that leads in the reference leads here, by its share.
  for (const KnownPatch &p : patches) {
    if (p.name.starts_with("grey")) continue;
    const Rgb ref = reference(p.scene), &v = got[p.name];
    for (std::size_t a = 0; a < 3; ++a)
      for (std::size_t b = 0; b < 3; ++b) {
        const double lead = ref[a] - ref[b];
        if (lead < 0.05) continue;  // not a lead the eye relies on
        EXPECT_GE(v[a] - v[b], kLeadShare * lead)
            << p.name << ": channel " << a << " over " << b << " (" << v[0] << " " << v[1] << " " << v[2] << ")";
      }
  }
}

// Writes `roll` into `folder` at `width` × `height`, opens it, cuts it at the
// frames' true boxes with `engine` and exports 16-bit TIFFs into `out`;
// `truth` gets the truth beside the raws, `boxes` the boxes cut.
void export_at_true_boxes(const syn::SetRoll &roll, const fs::path &folder, const fs::path &work, const fs::path &out,
                          const char *engine, std::uint32_t width, std::uint32_t height, Json &truth, Json &boxes) {
  syn::write_set_roll(folder, roll, width, height);
  const auto truth_bytes = read_bytes(folder / "truth.json");
  truth = parse_json(std::string(truth_bytes.begin(), truth_bytes.end()));
  ASSERT_EQ(parse_json(take(pf_open(kResources.c_str(), work.c_str(), folder.c_str(), nullptr)))["ok"], true);
  boxes = Json::array();
  for (const Json &frame : truth["frames"]) boxes.push_back(measure::true_box(frame));
  ASSERT_EQ(parse_json(take(pf_frame(boxes.dump().c_str(), engine, nullptr)))["ok"], true);
  const Json request = {{"out", out.string()}, {"formats", {"tiff"}}};
  ASSERT_EQ(parse_json(take(pf_export(request.dump().c_str(), nullptr)))["ok"], true);
}

// A roll of `stock` seen by a camera whose frames show the scenes given,
// each normally exposed and skewed by its angle.
syn::SetRoll camera_roll(const char *name, const char *stock,
                         const std::vector<std::pair<const char *, double>> &scenes) {
  syn::SetRoll roll{name, syn::stock_named(stock), syn::RawKind::camera, {}};
  for (const auto &[scene, angle] : scenes) roll.frames.push_back({syn::scene_named(scene), 0, angle});
  return roll;
}

// Each exported TIFF of `roll` measured at its known patches; every fault
// of a frame against the bars of its scene's group fails the test.
std::vector<measure::Figures> measured_without_faults(const syn::SetRoll &roll, const fs::path &out,
                                                      const Json &truth, const Json &boxes) {
  std::vector<measure::Figures> figures;
  for (std::size_t i = 0; i < roll.frames.size(); ++i) {
    const Json &frame = truth["frames"][i];
    const std::string stem = fs::path(frame["file"].get<std::string>()).stem().string();
    figures.push_back(
        measure::measure(measure::read_tiff(out / "TIFF" / (stem + ".tif")), known_patches(frame, boxes[i])));
    for (const std::string &fault : measure::faults(figures.back(), frame["group"].get<std::string>()))
      ADD_FAILURE() << stem << " (" << frame["scene"].get<std::string>() << "): " << fault;
  }
  return figures;
}

// Opens the way for a roll on the road named: "fallback" is Quorix 3 with
// the scene balance off, any other road an engine with its stages. Returns
// the engine to cut with.
const char *take_road(const char *road) {
  const bool fallback = std::string(road) == "fallback";
  if (fallback)
    ::setenv("KORVEL_OEM_SBA", "0", 1);
  else
    ::unsetenv("KORVEL_OEM_SBA");
  pf_close();
  return fallback ? "quorix3" : road;
}

struct Road {
  const char *engine;
  bool stages;  // false: KORVEL_OEM_SBA=0, the fallback a user gets whenever a stage cannot run
  syn::RawKind kind;
};

std::string road_name(const ::testing::TestParamInfo<Road> &info) {
  return std::string(info.param.engine) + (info.param.stages ? "_stages" : "_no_stages") +
         (info.param.kind == syn::RawKind::camera ? "_camera" : "_linear");
}

class PositivesTest : public ::testing::TestWithParam<Road> {
 protected:
  void SetUp() override {
    pf_close();
    if (GetParam().stages)
      ::unsetenv("KORVEL_OEM_SBA");
    else
      ::setenv("KORVEL_OEM_SBA", "0", 1);
  }
  void TearDown() override {
    pf_close();
    ::unsetenv("KORVEL_OEM_SBA");
  }
  TempDir work_, folder_, out_;
};

TEST_P(PositivesTest, NegativesOfAKnownSceneBecomeItsPositives) {
  const Road road = GetParam();
  const std::vector<fs::path> raws =
      syn::write_scene_roll(folder_.path(), kFrames, kWidth, kHeight, road.kind, {0.0, 0.4});
  const Json truth = parse_json(std::string(
      [&] {
        const auto bytes = read_bytes(folder_ / "truth.json");
        return std::string(bytes.begin(), bytes.end());
      }()));

  const Json opened =
      parse_json(take(pf_open(kResources.c_str(), work_.path().c_str(), folder_.path().c_str(), nullptr)));
  ASSERT_EQ(opened["ok"], true) << opened.dump();
  ASSERT_EQ(opened["scans"].size(), kFrames);
  Json boxes = Json::array();
  for (const Json &scan : opened["scans"]) boxes.push_back(scan["box"]);
  const Json placed = parse_json(take(pf_frame(boxes.dump().c_str(), road.engine, nullptr)));
  ASSERT_EQ(placed["ok"], true) << placed.dump();

  const Json request = {{"out", out_.path().string()}, {"formats", {"tiff", "jpeg"}}};
  const Json exported = parse_json(take(pf_export(request.dump().c_str(), nullptr)));
  ASSERT_EQ(exported["ok"], true) << exported.dump();

  for (std::size_t i = 0; i < kFrames; ++i) {
    const std::vector<KnownPatch> patches = known_patches(truth["frames"][i], boxes[i]);
    const std::string stem = raws[i].stem().string();
    check_positive(stem + " TIFF", measure::read_tiff(out_ / "TIFF" / (stem + ".tif")), patches);
    check_positive(stem + " JPEG", measure::read_jpeg(read_bytes(out_ / "JPEG" / (stem + ".jpg"))), patches);
    std::size_t length = 0;
    std::uint8_t *preview = pf_preview(i, "{}", 600, &length);
    ASSERT_NE(preview, nullptr);
    const Picture shown = measure::read_jpeg({preview, length});
    pf_free_bytes(preview, length);
    check_positive(stem + " preview", shown, patches);
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, PositivesTest,
                         ::testing::Values(Road{"quorix3", true, syn::RawKind::camera},
                                           Road{"quorix3", false, syn::RawKind::camera},
                                           Road{"quorix3premium", true, syn::RawKind::camera},
                                           Road{"quorix3premium", false, syn::RawKind::camera},
                                           Road{"quorix3", true, syn::RawKind::linear},
                                           Road{"quorix3", false, syn::RawKind::linear}),
                         road_name);

// Without the scene balance a roll of an ordinary stock, camera raws whose
// frames mix neutral and coloured scenes and carry the same scene twice, once
// skewed and once straight, comes out neutral at mid grey with one look: the
// fallback used to render every frame near white, and the automatic levels
// gave the straight frame's shadows a cast of their own.
TEST(FallbackRoll, AMixedRollComesOutNeutralAtMidGreyWithOneLook) {
  const char *engine = take_road("fallback");
  TempDir work, folder, out;
  const syn::SetRoll roll = camera_roll("mixed", "stock_a",
                                        {{"neutral_gradient", 0.0},
                                         {"sky", 0.4},
                                         {"opposing_ramps", -0.5},
                                         {"neutral_gradient", 0.25},
                                         {"sunset", 0.0}});
  Json truth, boxes;
  export_at_true_boxes(roll, folder.path(), work.path(), out.path(), engine, kWidth, kHeight, truth, boxes);
  ASSERT_FALSE(HasFatalFailure());
  pf_close();
  ::unsetenv("KORVEL_OEM_SBA");

  const std::vector<measure::Figures> figures = measured_without_faults(roll, out.path(), truth, boxes);
  EXPECT_LE(measure::frame_spread(figures[0], figures[3]), measure::kFrameSpread);
}

// Quorix 3 Premium's contrast normalisation takes its edges from the knee of
// a frame's Laplacian histogram. A bright, grainy frame's histogram falls
// with no clear knee, and at 3600 × 2400 the knee ran out along its tail: a
// fifth of the frame counted as edges (a third at 600 × 400), the tone scale
// pressed the light greys, and the high-key frame of the first six of a
// tuning roll printed its 60 % grey .07 darker than at 600 × 400 (on the whole
// roll .11, its greys spanning under the threshold). The scan's size moves a
// frame's greys by its grain's share of the patches only, some .03 at most
// over the scene set; so that frame, scanned at both sizes, must keep its
// tones within .05 and pass at both.
TEST(PremiumRoll, AGrainyHighKeyFrameKeepsItsTonesAtEveryScanSize) {
  ::unsetenv("KORVEL_OEM_SBA");
  syn::SetRoll roll = syn::set_roll_named("tune_b");
  roll.frames.resize(6);
  constexpr std::size_t kHighKey = 3;
  ASSERT_EQ(roll.frames[kHighKey].scene.name, "high_key");
  ASSERT_EQ(roll.frames[kHighKey].stops, 0);
  std::optional<measure::Figures> small;
  for (const auto &[width, height] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{600, 400}, {3600, 2400}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    pf_close();
    TempDir work, folder, out;
    Json truth, boxes;
    export_at_true_boxes(roll, folder.path(), work.path(), out.path(), "quorix3premium", width, height, truth, boxes);
    ASSERT_FALSE(HasFatalFailure());
    const Json &frame = truth["frames"][kHighKey];
    const measure::Figures figures =
        measure::measure(measure::read_tiff(out / "TIFF" / "roll_04.tif"), known_patches(frame, boxes[kHighKey]));
    for (const std::string &fault : measure::faults(figures, frame["group"].get<std::string>())) ADD_FAILURE() << fault;
    if (!small) {
      small = figures;
      continue;
    }
    for (const char *grey : {"grey_03", "grey_18", "grey_60"})
      for (std::size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(figures.patches.at(grey)[c], small->patches.at(grey)[c], 0.05) << grey << " channel " << c;
  }
  pf_close();
}

// A user who opens a folder holding one frame gets its greys neutral, however
// coloured the scene: alone, a frame's samples crowd in its subject's colour
// and were taken as its neutral, so that a sunset came out with its greys
// blue (chroma up to .8) and a sky with them orange (.4), on every engine and
// on the fallback. The films are the two whose layers differ most, the one
// where the sunset's colour lies nearest the film's own greys' ratios.
TEST(LoneFrame, ASubjectFrameAloneKeepsItsGreysNeutral) {
  for (const char *road : {"quorix3", "quorix24", "fallback"}) {
    for (const auto &[stock, scene] : std::vector<std::pair<const char *, const char *>>{
             {"stock_c", "sunset"}, {"stock_b", "sky"}, {"stock_b", "foliage"}}) {
      SCOPED_TRACE(std::string(road) + ", " + scene + " on " + stock);
      const char *engine = take_road(road);
      TempDir work, folder, out;
      const syn::SetRoll roll = camera_roll("lone", stock, {{scene, 0.0}});
      Json truth, boxes;
      export_at_true_boxes(roll, folder.path(), work.path(), out.path(), engine, kWidth, kHeight, truth, boxes);
      ASSERT_FALSE(HasFatalFailure());
      measured_without_faults(roll, out.path(), truth, boxes);
    }
  }
  pf_close();
  ::unsetenv("KORVEL_OEM_SBA");
}

// Pictures each filled by one strong colour, in hues no tuning saw (a red
// wall, lavender, a teal sea, yellow flowers), between two neutral frames of
// a film whose layers differ most: every engine, and the fallback, keeps
// their greys within the subject bar and the neutral frames' greys neutral,
// alike on both. A balance that took each frame's own colour for its
// neutral would print the red wall's greys cyan and the teal sea's red.
TEST(StrongColourRoll, ColoursFillingTheFramesLeaveTheGreysNeutral) {
  for (const char *road : {"quorix3", "quorix3premium", "quorix24", "fallback"}) {
    SCOPED_TRACE(road);
    const char *engine = take_road(road);
    TempDir work, folder, out;
    const syn::SetRoll roll = camera_roll("colours", "stock_b",
                                          {{"neutral_gradient", 0.0},
                                           {"red_wall", 0.4},
                                           {"lavender_field", -0.5},
                                           {"teal_sea", 0.25},
                                           {"yellow_flowers", 0.0},
                                           {"neutral_gradient", -0.2}});
    Json truth, boxes;
    export_at_true_boxes(roll, folder.path(), work.path(), out.path(), engine, kWidth, kHeight, truth, boxes);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<measure::Figures> figures = measured_without_faults(roll, out.path(), truth, boxes);
    EXPECT_LE(measure::frame_spread(figures[0], figures[5]), measure::kFrameSpread);
  }
  pf_close();
  ::unsetenv("KORVEL_OEM_SBA");
}

// "One colour" gives every frame of a roll shot in one light the roll's
// colour, and a colour negative's layers differ in contrast, so the offsets
// that make a grey neutral differ with the frame's exposure. One cast for
// every frame, the roll's average, cast the greys of frames a stop off green
// (under) and magenta (over) on Quorix 3 and Premium, .06 to .09 on the film
// whose layers differ most. Locked, every frame at -1, 0 and +1 stop keeps
// its greys neutral, each within a little of what its own balance gives, and
// the frames of one scene come out alike in colour.
TEST(ColourLock, FramesAtThreeExposuresKeepTheirGreysNeutral) {
  ::unsetenv("KORVEL_OEM_SBA");
  syn::SetRoll roll{"lock", syn::stock_named("stock_b"), syn::RawKind::camera, {}};
  for (const char *scene : {"neutral_gradient", "opposing_ramps"})
    for (int stops : {-1, 0, 1}) roll.frames.push_back({syn::scene_named(scene), stops, 0.0});
  for (const char *engine : {"quorix3", "quorix3premium"}) {
    SCOPED_TRACE(engine);
    pf_close();
    TempDir work, folder, own, locked;
    Json truth, boxes;
    export_at_true_boxes(roll, folder.path(), work.path(), own.path(), engine, kWidth, kHeight, truth, boxes);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(parse_json(take(pf_set_colour_lock(true)))["ok"], true);
    const Json request = {{"out", locked.path().string()}, {"formats", {"tiff"}}};
    ASSERT_EQ(parse_json(take(pf_export(request.dump().c_str(), nullptr)))["ok"], true);
    pf_close();
    const std::vector<measure::Figures> by_own = measured_without_faults(roll, own.path(), truth, boxes);
    const std::vector<measure::Figures> by_roll = measured_without_faults(roll, locked.path(), truth, boxes);
    for (std::size_t i = 0; i < roll.frames.size(); ++i) {
      SCOPED_TRACE(roll.frames[i].scene.name + " at " + std::to_string(roll.frames[i].stops) + " stops");
      EXPECT_LE(by_roll[i].grey_chroma, kNeutralSpread);
      EXPECT_LE(by_roll[i].grey_chroma, by_own[i].grey_chroma + 0.02);
    }
    // Alike: each grey's channels about their mean, frame against frame.
    for (std::size_t i = 0; i < roll.frames.size(); ++i)
      for (std::size_t j = i + 1; j < roll.frames.size(); ++j) {
        if (roll.frames[i].scene.name != roll.frames[j].scene.name) continue;
        for (const char *grey : {"grey_18", "grey_60"}) {
          const Rgb &a = by_roll[i].patches.at(grey), &b = by_roll[j].patches.at(grey);
          const double ma = (a[0] + a[1] + a[2]) / 3, mb = (b[0] + b[1] + b[2]) / 3;
          for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(a[c] - ma, b[c] - mb, 0.02) << grey << " channel " << c << ", frames " << i << " and " << j;
        }
      }
  }
}

// What a user sees while adjusting is what the export writes: the 1600-pixel
// preview of each frame of a small mixed roll shows its patches within 0.02
// of the exported 16-bit TIFF (in the preview's JPEG form), on every engine
// with its stages and with the fallback. The frames are larger than the preview, so the preview renders
// from a shrunk copy of the frame, as it does for any real scan.
class PreviewExportTest : public PositivesTest {};

TEST_P(PreviewExportTest, PreviewsShowTheTonesOfTheExportedFrames) {
  constexpr std::uint64_t kPreviewSize = 1600;
  syn::SetRoll roll{"mixed", syn::stock_named("stock_b"), GetParam().kind, {}};
  for (const auto &[scene, angle] :
       std::vector<std::pair<const char *, double>>{{"neutral_gradient", 0.3}, {"sunset", 0.0}, {"opposing_ramps", -0.4}})
    roll.frames.push_back({syn::scene_named(scene), 0, angle});
  Json truth, boxes;
  export_at_true_boxes(roll, folder_.path(), work_.path(), out_.path(), GetParam().engine, 2400, 1600, truth, boxes);
  ASSERT_FALSE(HasFatalFailure());

  for (std::size_t i = 0; i < roll.frames.size(); ++i) {
    const std::string stem = "roll_0" + std::to_string(i + 1);
    SCOPED_TRACE(stem + " (" + truth["frames"][i]["scene"].get<std::string>() + ")");
    const std::vector<KnownPatch> patches = known_patches(truth["frames"][i], boxes[i]);
    const Picture exported = measure::read_tiff(out_ / "TIFF" / (stem + ".tif"));
    std::size_t length = 0;
    std::uint8_t *bytes = pf_preview(i, "{}", kPreviewSize, &length);
    ASSERT_NE(bytes, nullptr);
    const Picture preview = measure::read_jpeg({bytes, length});
    pf_free_bytes(bytes, length);
    ASSERT_LT(preview.columns, exported.columns);
    EXPECT_LE(measure::frame_spread(measure::measure(measure::as_preview_jpeg(exported), patches),
                                    measure::measure(preview, patches)),
              measure::kPreviewAgreement);
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, PreviewExportTest,
                         ::testing::Values(Road{"quorix3", true, syn::RawKind::camera},
                                           Road{"quorix3", false, syn::RawKind::camera},
                                           Road{"quorix3premium", true, syn::RawKind::camera},
                                           Road{"quorix24", true, syn::RawKind::camera}),
                         road_name);

// The Quorix 2.4 roads above balance with TCDFS only when the resources
// hold its library and data folder: they must, or the stages road would
// test the fallback twice.
TEST(ShippedResources, Quorix24RollsAreBalancedByTcdfs) {
  RollSettings settings;
  settings.resources_dir = kResources;
  settings.sba = true;
  EXPECT_TRUE(quorix24_available(settings));
  settings.sba = false;
  EXPECT_FALSE(quorix24_available(settings));
}

INSTANTIATE_TEST_SUITE_P(Quorix24Roads, PositivesTest,
                         ::testing::Values(Road{"quorix24", true, syn::RawKind::camera},
                                           Road{"quorix24", false, syn::RawKind::camera},
                                           Road{"quorix24", true, syn::RawKind::linear},
                                           Road{"quorix24", false, syn::RawKind::linear}),
                         road_name);

}  // namespace
}  // namespace korvel
