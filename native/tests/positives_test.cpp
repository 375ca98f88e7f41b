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
#include <string>
#include <vector>

#include "engines.h"
#include "json_reader.h"
#include "korvel_invert.h"
#include "patch_measure.h"
#include "preview_images.h"
#include "scene_roll.h"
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

Picture from_jpeg(std::span<const std::uint8_t> bytes) {
  const Image8 image = decode_jpeg_rgb(bytes);
  Picture p{image.rows, image.columns, {}};
  for (std::size_t y = 0; y < image.rows; ++y)
    for (std::size_t x = 0; x < image.columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) p.samples.push_back(image.at(y, x, c) / 255.0);
  return p;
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
    check_positive(stem + " JPEG", from_jpeg(read_bytes(out_ / "JPEG" / (stem + ".jpg"))), patches);
    std::size_t length = 0;
    std::uint8_t *preview = pf_preview(i, "{}", 600, &length);
    ASSERT_NE(preview, nullptr);
    const Picture shown = from_jpeg({preview, length});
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
