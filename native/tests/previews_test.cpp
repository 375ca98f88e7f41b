// Previews, scan previews, the neutral pick, the engine switch and the colour
// lock through the C interface on a small folder of synthetic raws, and the
// pieces they are made of.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dng.h"
#include "edit_request.h"
#include "failure.h"
#include "film_strip.h"
#include "json_reader.h"
#include "korvel_invert.h"
#include "neutral_pick.h"
#include "open_state.h"
#include "output.h"
#include "preview_images.h"
#include "previews.h"
#include "regular_file.h"
#include "roll_fixtures.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using testing::TempDir;
namespace syn = korvel::synthetic;

const std::filesystem::path kAssets = KORVEL_ASSETS_DIR;

// Copies the reply before handing it back to the library, so the caller's string outlives the
// freed buffer. The reply must not be null, since std::string cannot be built from a null pointer.
std::string take(char *reply) {
  std::string text = reply;
  pf_free_string(reply);
  return text;
}

std::string last_error_text() { return take(pf_last_error()); }

// The length goes back to pf_free_bytes together with the pointer, so it must be the one the
// library reported for that buffer.
std::vector<std::uint8_t> take_bytes(std::uint8_t *bytes, std::size_t length) {
  std::vector<std::uint8_t> copy(bytes, bytes + length);
  pf_free_bytes(bytes, length);
  return copy;
}

// The JPEG of pf_preview, or empty with the last error in `error`.
std::vector<std::uint8_t> preview(std::uint64_t frame, const char *edit, std::uint64_t size, std::string *error = nullptr) {
  // A value no failure should leave behind: only if the call itself writes 0 does the length check
  // on the null path pass.
  std::size_t length = 123;
  std::uint8_t *bytes = pf_preview(frame, edit, size, &length);
  if (bytes == nullptr) {
    EXPECT_EQ(length, 0u);
    if (error) *error = last_error_text();
    return {};
  }
  return take_bytes(bytes, length);
}

// Keeps the same contract as preview: an empty vector means failure, the length must then have
// been set to 0, and the error text is fetched at once if the caller asked for it.
std::vector<std::uint8_t> scan_preview_bytes(std::uint64_t scan, std::uint64_t size, std::string *error = nullptr) {
  std::size_t length = 123;
  std::uint8_t *bytes = pf_scan_preview(scan, size, &length);
  if (bytes == nullptr) {
    EXPECT_EQ(length, 0u);
    if (error) *error = last_error_text();
    return {};
  }
  return take_bytes(bytes, length);
}

// A folder of three synthetic raws, opened and cut with the Quorix 3 engine.
class PlacedRollTest : public ::testing::Test {
 protected:
  // The open roll is shared by the whole process, so whatever an earlier test left is closed
  // first. A failed ASSERT here makes gtest skip the test body, so tests can rely on an open roll
  // and on one box per scan in boxes_, in scan order. The frames are not placed yet; tests call
  // place() for that.
  void SetUp() override {
    pf_close();
    std::filesystem::create_directories(resources_ / "profiles");
    std::filesystem::copy_file(kAssets / "profiles/rpd.pf", resources_ / "profiles/rpd.pf");
    std::filesystem::copy_file(kAssets / "profiles/rpd_24.pf", resources_ / "profiles/rpd_24.pf");
    syn::write_mixed_roll(folder_.path());
    const Json opened = parse_json(take(pf_open(resources_.path().c_str(), work_.path().c_str(),
                                                folder_.path().c_str(), nullptr)));
    ASSERT_EQ(opened["ok"], true) << opened.dump();
    for (const Json &scan : opened["scans"]) boxes_.push_back(scan["box"]);
  }
  // Runs before the TempDir members are destroyed, so the roll is closed while its folders still
  // exist.
  void TearDown() override { pf_close(); }

  // ASSERT_EQ in a helper returns from the helper only, so a test carries on after a failed
  // placement and its later checks fail too.
  void place(const char *engine = "quorix3") {
    const Json reply = parse_json(take(pf_frame(boxes_.dump().c_str(), engine, nullptr)));
    ASSERT_EQ(reply["ok"], true) << reply.dump();
  }

  TempDir resources_, work_, folder_;
  Json boxes_ = Json::array();
};

TEST_F(PlacedRollTest, PreviewNeedsPlacedFrames) {
  std::string error;
  EXPECT_TRUE(preview(0, "{}", 600, &error).empty());
  EXPECT_EQ(error, "the frames are not placed yet");
  pf_close();
  EXPECT_TRUE(preview(0, "{}", 600, &error).empty());
  EXPECT_EQ(error, "no roll open");
  // No roll is open at this point, yet the null edit is what gets reported: the edit string is
  // checked before the roll is looked up. The broken JSON below shows the same order for parsing.
  EXPECT_TRUE(preview(0, nullptr, 600, &error).empty());
  EXPECT_EQ(error, "null string");
  EXPECT_TRUE(preview(0, "{", 600, &error).empty());
  EXPECT_NE(error.find(" at line 1 column"), std::string::npos) << error;
}

TEST_F(PlacedRollTest, PreviewSizesAreClampedAndFramesChecked) {
  place();
  const auto at_100 = preview(0, "{}", 100);
  ASSERT_FALSE(at_100.empty());
  // Equal bytes, not just equal sizes: a request of 0 is answered as if it were 100, and the huge
  // ones further down as if they were 6000.
  EXPECT_EQ(preview(0, "{}", 0), at_100);
  // Frames this small have a first preview at full size, which every
  // request serves from.
  const Image8 small = decode_jpeg_rgb(at_100);
  const RollSnapshot snapshot = snapshot_open_roll();
  EXPECT_EQ(snapshot.frames.cut_roll->previews[0].factor, 1u);
  // The pixel counts are compared instead of the sides, so the check holds whether or not the
  // frame is shown turned by a quarter.
  EXPECT_EQ(small.rows * small.columns, snapshot.frames.cut_roll->previews[0].image.rows *
                                            snapshot.frames.cut_roll->previews[0].image.columns);

  const auto at_6000 = preview(0, "{}", 6000);
  EXPECT_EQ(preview(0, "{}", 10000), at_6000);
  EXPECT_EQ(preview(0, "{}", UINT64_MAX), at_6000);

  std::string error;
  // Frames are counted from 0 in the call and from 1 in the message, so index 3 of a three-frame
  // roll is "no frame 4".
  EXPECT_TRUE(preview(3, "{}", 600, &error).empty());
  EXPECT_EQ(error, "no frame 4");
  EXPECT_TRUE(preview(UINT64_MAX, "{}", 600, &error).empty());
  // Only the start of the message is pinned, because adding one to UINT64_MAX wraps around in
  // unsigned arithmetic.
  EXPECT_EQ(error.rfind("no frame ", 0), 0u) << error;
}

TEST_F(PlacedRollTest, PreviewAppliesTheEditAndOrientation) {
  place();
  const auto plain = preview(1, "{}", 300);
  // An edit of null or an empty array renders like an empty object: no adjustment at all.
  EXPECT_EQ(preview(1, "null", 300), plain);
  EXPECT_EQ(preview(1, "[]", 300), plain);
  EXPECT_NE(preview(1, R"({"red":300})", 300), plain);
  EXPECT_NE(preview(1, R"({"sharpen":"high"})", 300), plain);

  const Image8 upright = decode_jpeg_rgb(plain);
  const Image8 turned = decode_jpeg_rgb(preview(1, R"({"rotate":90})", 300));
  EXPECT_EQ(turned.rows, upright.columns);
  EXPECT_EQ(turned.columns, upright.rows);
  // A half turn equals both flips.
  EXPECT_EQ(preview(1, R"({"rotate":180})", 300), preview(1, R"({"flip_h":true,"flip_v":true})", 300));
}

TEST_F(PlacedRollTest, PreviewsFromManyThreadsAgree) {
  place();
  const auto expected = preview(2, R"({"blue":-200})", 150);
  std::vector<std::vector<std::uint8_t>> got(8);
  std::vector<std::thread> threads;
  // Each thread writes only its own element of a vector sized beforehand, so the results need no
  // lock. They are compared after the join.
  for (std::size_t t = 0; t < got.size(); ++t)
    threads.emplace_back([&, t] { got[t] = preview(2, R"({"blue":-200})", 150); });
  for (auto &thread : threads) thread.join();
  for (const auto &bytes : got) EXPECT_EQ(bytes, expected);
}

Json colour_lock(bool on) { return parse_json(take(pf_set_colour_lock(on))); }

// Every request that renders differently has its own finished preview: each
// answer from the cache equals a render made with the cache empty.
TEST_F(PlacedRollTest, FinishedPreviewsAreKeptPerRequest) {
  place();
  // Holding the shared pointer lets the test look into the very cache that pf_preview fills for
  // this placement.
  std::shared_ptr<CutRoll> roll = snapshot_open_roll().frames.cut_roll;
  struct Request {
    std::uint64_t frame;
    const char *edit;
    std::uint64_t size;
    bool lock;
  };
  // The entries differ in frame, edit, size or lock, so a cache key that left one of these out
  // would return another entry's bytes. The locked request comes last because switching the lock
  // empties the cache and would upset the running count.
  const Request requests[] = {
      {1, "null", 300, false},
      {1, R"({"red":300})", 300, false},
      {1, R"({"red":300,"sharpness":400})", 300, false},
      {1, R"({"red":300,"sharpness":900})", 300, false},
      {1, R"({"rotate":90})", 300, false},
      {1, R"({"flip_h":true})", 300, false},
      {1, "null", 150, false},
      {2, "null", 300, false},
      {1, R"({"red":300})", 300, true},
  };
  std::vector<std::vector<std::uint8_t>> cached;
  for (const Request &r : requests) {
    colour_lock(r.lock);
    cached.push_back(preview(r.frame, r.edit, r.size));
    EXPECT_EQ(preview(r.frame, r.edit, r.size), cached.back());  // the second ask is the kept one
    // With the lock off each new request adds one entry and the repeated ask adds none. At the
    // ninth request the lock has just been switched on and the cache emptied, so it no longer
    // matches the nine answers collected.
    if (!r.lock) {
      EXPECT_EQ(roll->finished_previews.size(), cached.size());
    }
  }
  for (std::size_t i = 0; i < std::size(requests); ++i) {
    colour_lock(requests[i].lock);
    // Clearing by hand forces a fresh render even where the lock did not change between two
    // requests. The lock has to be set first, as it is part of what is rendered.
    roll->finished_previews.clear();
    EXPECT_EQ(preview(requests[i].frame, requests[i].edit, requests[i].size), cached[i]) << requests[i].edit;
  }
  colour_lock(false);
  EXPECT_EQ(roll->finished_previews.size(), 0u);  // a change of the lock empties it
}

TEST_F(PlacedRollTest, ScanPreviewShrinksOrHandsOverTheStoredFile) {
  // Works right after opening, before the frames are placed.
  const std::vector<Scan> scans = [] {
    // The scan list is copied while the guard is held: the return value is built before the guard
    // is released. The copied paths stay usable after the roll is closed further down.
    std::lock_guard guard(roll_lock());
    return open_roll_record()->scans;
  }();
  ASSERT_EQ(scans.size(), 3u);
  const std::vector<std::uint8_t> stored = read_regular_file(scans[0].jpg_path);
  const Image8 full = decode_jpeg_rgb(stored);
  const std::size_t longer = std::max(full.rows, full.columns);

  // At or above the scan's own longer side nothing is enlarged or encoded again; the stored bytes
  // come back as they are.
  EXPECT_EQ(scan_preview_bytes(0, longer), stored);
  EXPECT_EQ(scan_preview_bytes(0, 8000), stored);
  // The request for 50 is raised to 100, which is why the expected size is worked out for 100.
  const Image8 small = decode_jpeg_rgb(scan_preview_bytes(0, 50));
  EXPECT_EQ(std::make_pair(small.rows, small.columns), scaled_size(full.rows, full.columns, 100));
  EXPECT_EQ(std::max(small.rows, small.columns), 100u);

  std::string error;
  EXPECT_TRUE(scan_preview_bytes(3, 500, &error).empty());
  EXPECT_EQ(error, "no scan 4");
  // The file can go missing after opening because it is read when the preview is asked for. The
  // failure names the path and the system's reason.
  std::filesystem::remove(scans[1].jpg_path);
  EXPECT_TRUE(scan_preview_bytes(1, 500, &error).empty());
  EXPECT_EQ(error, scans[1].jpg_path.string() + ": No such file or directory");
  pf_close();
  EXPECT_TRUE(scan_preview_bytes(0, 500, &error).empty());
  EXPECT_EQ(error, "no roll open");
}

TEST(ScanPreview, ScaledSizesRoundHalvesAway) {
  EXPECT_EQ(scaled_size(2000, 3000, 100), (std::pair<std::size_t, std::size_t>{67, 100}));
  EXPECT_EQ(scaled_size(3000, 2000, 100), (std::pair<std::size_t, std::size_t>{100, 67}));
  EXPECT_EQ(scaled_size(1, 5000, 100), (std::pair<std::size_t, std::size_t>{1, 100}));
  EXPECT_EQ(scaled_size(150, 400, 200), (std::pair<std::size_t, std::size_t>{75, 200}));
}

// Shrinking by ten puts the edge at column 30 between output columns 2 and 3, centred near 25 and
// 35. Both blend only if the triangle is widened with the shrink factor; a filter reaching just
// the next input pixel would leave them at 40 and 200. Columns 0 and 5 are too far from the edge
// to be touched.
TEST(ScanPreview, TriangleResampleKeepsFlatAreasAndAverages) {
  Image8 image = Image8::zeros(40, 60, 3);
  for (std::size_t y = 0; y < 40; ++y)
    for (std::size_t x = 0; x < 60; ++x)
      for (std::size_t c = 0; c < 3; ++c) image.at(y, x, c) = static_cast<std::uint8_t>(x < 30 ? 40 : 200);
  const Image8 out = resize_triangle(image, 4, 6);
  EXPECT_EQ(out.at(2, 0, 0), 40);
  EXPECT_EQ(out.at(2, 5, 1), 200);
  EXPECT_GT(out.at(2, 2, 0), 40);  // the edge is blended, not picked
  EXPECT_LT(out.at(2, 3, 0), 200);
}

TEST(ScanPreview, TheDecoderRefusesGarbage) {
  const std::vector<std::uint8_t> garbage{1, 2, 3, 4, 5};
  EXPECT_THROW(decode_jpeg_rgb(garbage), Failure);
  // A one-channel JPEG has to decode to three channels, so that code indexing red, green and blue
  // works on grey files too.
  Image8 grey = Image8::zeros(5, 7, 1);
  const Image8 back = decode_jpeg_rgb(encode_jpeg(grey, 90));
  EXPECT_EQ(back.channels, 3u);
  EXPECT_EQ(back.rows, 5u);
  EXPECT_EQ(back.columns, 7u);
}

// ---- neutral pick ----

Image8 flat_picture(std::size_t rows, std::size_t columns, std::array<std::uint8_t, 3> rgb) {
  Image8 image = Image8::zeros(rows, columns, 3);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) image.at(y, x, c) = rgb[c];
  return image;
}

// An empty string means the call went through. Only Failure is caught; another exception type
// escapes to gtest and fails the test.
std::string pick_failure(const std::function<void()> &call) {
  try {
    call();
  } catch (const Failure &failure) {
    return failure.what();
  }
  return "";
}

constexpr const char *kClipped = "That spot is clipped: pick a mid or light grey, not a highlight or a shadow.";

// Pins both limits from each side: 4 and 251 are the last accepted values, 3 and 252 the first
// refused ones. A single sample in a single channel is enough to refuse the spot.
TEST(NeutralPick, TheWindowRejectsClippedSamples) {
  // A 600 × 400 picture: half-size 7, a 15 × 15 window around the centre.
  for (auto [value, clipped] : {std::pair{252, true}, {251, false}, {4, false}, {3, true}}) {
    Image8 picture = flat_picture(400, 600, {128, 128, 128});
    picture.at(200, 300 + 7, 1) = static_cast<std::uint8_t>(value);  // inside the window
    const std::string failure = pick_failure([&] { measure_window(picture, 0.5, 0.5); });
    EXPECT_EQ(failure, clipped ? kClipped : "") << value;
  }
  // Just outside the window: not seen.
  Image8 picture = flat_picture(400, 600, {128, 128, 128});
  // With the centre at row 200 and column 300, the window spans rows 193 to 207 and columns 293 to
  // 307, so an offset of 8 is the first one outside in either direction.
  picture.at(200, 300 + 8, 1) = 255;
  picture.at(200 + 8, 300, 1) = 255;
  EXPECT_NO_THROW(measure_window(picture, 0.5, 0.5));
}

TEST(NeutralPick, PositionsAreClampedToTheEdges) {
  Image8 picture = flat_picture(400, 600, {128, 128, 128});
  picture.at(399, 0, 0) = 255;  // bottom-left corner
  EXPECT_EQ(pick_failure([&] { measure_window(picture, -0.3, 1.7); }), "");  // not clamped here: no pixel at -0.3
  // pick_neutral_with brings -0.3 and 1.7 to 0 and 1 before measuring, so the window lies on the
  // bottom-left corner and meets the 255 at row 399, column 0.
  std::string failure = pick_failure([&] {
    pick_neutral_with({0, 0, 0}, -0.3, 1.7, [&](const std::array<double, 3> &) { return picture; });
  });
  EXPECT_EQ(failure, kClipped);
}

TEST(NeutralPick, MeasuresLogLinearMeans) {
  const Image8 picture = flat_picture(100, 80, {128, 64, 200});
  const SpotMeasurement m = measure_window(picture, 0.2, 0.9);
  // The sRGB decoding curve followed by log10. For 128, u is 0.502, the linear light about 0.216
  // and the result about -0.666. As the picture is flat, the mean over the window equals the value
  // of one pixel wherever the spot lies.
  auto expected = [](double v) {
    const double u = v / 255.0;
    return std::log10(u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4));
  };
  EXPECT_NEAR(m[0], expected(128), 1e-12);
  EXPECT_NEAR(m[1], expected(64), 1e-12);
  EXPECT_NEAR(m[2], expected(200), 1e-12);
}

// A picture whose channels move with their sliders by a known amount of
// log-light per unit: value = base × 10^(slope × slider) in linear light.
TrialRender modelled_render(std::array<double, 3> base_linear, double slope, std::vector<std::array<double, 3>> *calls) {
  // Captures by copy, so the returned render may outlive the arguments; the calls pointer is
  // copied as a pointer only, and the vector behind it must live as long as the render is used.
  return [=](const std::array<double, 3> &values) {
    if (calls) calls->push_back(values);
    std::array<std::uint8_t, 3> rgb{};
    for (std::size_t c = 0; c < 3; ++c) {
      // Slider values are rounded to whole units first, so fractions of a unit make no difference.
      // With a slope of 0.001 a slider at 100 multiplies by 10^0.1 = 1.26, taking 0.30 to 0.378.
      // The clamp keeps the encoded value within a byte.
      const double linear = std::clamp(base_linear[c] * std::pow(10.0, slope * std::round(values[c])), 0.0, 1.0);
      // The sRGB encoding curve, the inverse of the decoding that measure_window applies, so apart
      // from rounding to 8 bits the measured logs move in step with the sliders.
      const double u = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
      rgb[c] = static_cast<std::uint8_t>(std::lround(u * 255.0));
    }
    return flat_picture(60, 90, rgb);
  };
}

TEST(NeutralPick, ConvergesOnAModelledFrame) {
  std::vector<std::array<double, 3>> calls;
  const Json reply = pick_neutral_with({0, 0, 0}, 0.5, 0.5, modelled_render({0.30, 0.20, 0.12}, 0.001, &calls));
  // Probes go towards zero: +100 from 0.
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[1], (std::array<double, 3>{100, 0, 0}));
  EXPECT_EQ(calls[2], (std::array<double, 3>{0, 100, 0}));
  EXPECT_EQ(calls[3], (std::array<double, 3>{0, 0, 100}));
  // The first four renders are the measurement and one probe per slider, which leaves at most four
  // for the steps.
  EXPECT_LE(calls.size(), 8u);
  for (const Json &r : reply["residual"]) EXPECT_LT(std::abs(r.get<double>()), 0.01) << reply.dump();
  // The sum of the sliders is kept: red goes down, blue up.
  EXPECT_LT(reply["red"].get<int>(), 0);
  // In log10 the base is -0.523, -0.699 and -0.921 with a mean of -0.714. At 0.001 per unit red
  // has to fall by about 191 and blue rise by about 207.
  EXPECT_GT(reply["blue"].get<int>(), 0);
  EXPECT_EQ(reply["at_limit"], false);
}

TEST(NeutralPick, ANeutralSpotAnswersTheStartValues) {
  std::vector<std::array<double, 3>> calls;
  const Json reply = pick_neutral_with({40, -60, 10}, 0.5, 0.5, [&](const std::array<double, 3> &values) {
    calls.push_back(values);
    // Each slider moves only its channel, and the start is neutral.
    std::array<std::uint8_t, 3> rgb{};
    // At the start values each channel is 120. A probe is 100 units away and so moves its channel
    // by 10 levels, for example to 110 when red goes from 40 to -60.
    for (std::size_t c = 0; c < 3; ++c) rgb[c] = static_cast<std::uint8_t>(120 + (values[c] - (c == 0 ? 40 : c == 1 ? -60 : 10)) / 10);
    return flat_picture(50, 50, rgb);
  });
  EXPECT_EQ(calls.size(), 4u);  // one measurement and three probes, no step
  EXPECT_EQ(calls[1][0], -60);  // 40 probed towards zero
  EXPECT_EQ(calls[2][1], 40);   // -60 probed at 40
  EXPECT_EQ(calls[3][2], -90);  // 10 probed at -90
  // The answer is in clicks of 25 slider units, rounded: 40 / 25 = 1.6 gives 2, -60 / 25 = -2.4
  // gives -2 and 10 / 25 = 0.4 gives 0.
  EXPECT_EQ(reply["red"], 2);
  EXPECT_EQ(reply["green"], -2);
  EXPECT_EQ(reply["blue"], 0);
  EXPECT_EQ(reply["residual"].dump(), "[0.0,0.0,0.0]");
}

// A light grey whose red probe lifts the red past the clip, although the
// grey itself is not clipped: the red is probed the other way and the pick
// answers; from other start values the probe that clips is the one towards
// zero as well.
TEST(NeutralPick, AProbeThatClipsALightGreyIsTakenTheOtherWay) {
  // Pairs each start with the probe expected first, 100 units towards zero, and the one expected
  // after it clips, 100 units away from the start on the other side: from 300 that is 200, then
  // 400.
  struct Case {
    std::array<double, 3> start;
    std::array<double, 3> clipping_probe, other_way;
  };
  for (const Case &c : {Case{{0, 0, 0}, {100, 0, 0}, {-100, 0, 0}},
                        Case{{-40, 0, 0}, {60, 0, 0}, {-140, 0, 0}},
                        Case{{300, 0, 0}, {200, 0, 0}, {400, 0, 0}}}) {
    SCOPED_TRACE(c.start[0]);
    std::vector<std::array<double, 3>> calls;
    const TrialRender light_grey = modelled_render({0.50, 0.48, 0.46}, 0.0005, nullptr);
    const Json reply = pick_neutral_with(c.start, 0.5, 0.5, [&](const std::array<double, 3> &values) {
      calls.push_back(values);
      Image8 picture = light_grey(values);
      // Row 30, column 45 is the centre of the 60 × 90 picture. The clipped sample is planted for
      // this one probe only, so the start and the opposite probe stay usable.
      if (values == c.clipping_probe) picture.at(30, 45, 0) = 252;  // one grain of the window
      return picture;
    });
    // One measurement, two red probes, one each for green and blue, and at least one step make
    // six.
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls[1], c.clipping_probe);
    EXPECT_EQ(calls[2], c.other_way);
    EXPECT_EQ(calls[3], (std::array<double, 3>{c.start[0], 100, 0}));  // the others as before
    EXPECT_EQ(calls[4], (std::array<double, 3>{c.start[0], 0, 100}));
    for (const Json &r : reply["residual"]) EXPECT_LT(std::abs(r.get<double>()), 0.01) << reply.dump();
    EXPECT_EQ(reply["at_limit"], false);
  }
}

// Clipped in the spot itself, or in a probe both ways: refused, after as
// few renders as tell it.
TEST(NeutralPick, ASpotClippedEveryWayIsRefused) {
  // The render count shows where the pick gave up. A clipped start ends it after 1. Green clipped
  // both ways takes the start, the red probe and two green probes, so 4. A clipped step comes
  // after the start and three good probes, so 5, and is not tried again.
  struct Case {
    const char *what;
    std::function<bool(const std::array<double, 3> &)> clipped;
    std::size_t renders;
  };
  for (const Case &c : {Case{"as shown", [](const auto &v) { return v == std::array<double, 3>{}; }, 1},
                        Case{"green probed both ways", [](const auto &v) { return v[1] != 0; }, 4},
                        Case{"a step", [](const auto &v) { return v[0] != 0 && v[0] != 100 && v[0] != -100; }, 5}}) {
    std::vector<std::array<double, 3>> calls;
    const TrialRender cast = modelled_render({0.30, 0.20, 0.12}, 0.001, nullptr);
    const std::string failure = pick_failure([&] {
      pick_neutral_with({0, 0, 0}, 0.5, 0.5, [&](const std::array<double, 3> &values) {
        calls.push_back(values);
        Image8 picture = cast(values);
        // The planted sample is blue whichever slider moved, so a clip in a channel other than the
        // probed one counts as well.
        if (c.clipped(values)) picture.at(30, 45, 2) = 255;
        return picture;
      });
    });
    EXPECT_EQ(failure, kClipped) << c.what;
    EXPECT_EQ(calls.size(), c.renders) << c.what;
  }
}

TEST(NeutralPick, FarCastsStopAtTheLimit) {
  const Json reply = pick_neutral_with({0, 0, 0}, 0.5, 0.5, modelled_render({0.5, 0.05, 0.05}, 0.0008, nullptr));
  EXPECT_EQ(reply["at_limit"], true) << reply.dump();
  // Red starts at -0.301 in log10 against a mean of -0.968, which at 0.0008 per unit calls for
  // about -833 units or -33 clicks. The answer stops at -20 clicks, which is -500 units.
  EXPECT_EQ(reply["red"], -20);
}

TEST(NeutralPick, SlidersThatDoNotMoveTheColourAreReported) {
  const std::string failure = pick_failure([&] {
    // The picture ignores the sliders, so the probes measure no change and there is no response
    // from which to work out a step.
    pick_neutral_with({0, 0, 0}, 0.5, 0.5, [](const std::array<double, 3> &) { return flat_picture(50, 50, {90, 120, 150}); });
  });
  EXPECT_EQ(failure, "The colour sliders do not move this frame's colour with this engine.");
}

Json pick(std::uint64_t frame, const char *edit, double x, double y) {
  return parse_json(take(pf_pick_neutral(frame, edit, x, y)));
}

TEST_F(PlacedRollTest, PickNeutralThroughTheInterface) {
  EXPECT_EQ(pick(0, "{}", 0.5, 0.5).dump(), R"({"error":"the frames are not placed yet","ok":false})");
  place();
  // Darkened so that the frame's grey background is a mid grey, and given a
  // red cast of six clicks for the pick to take out.
  constexpr const char *kCast = R"({"brightness":-500,"red":150})";
  // The largest distance of a channel from the mean of the three in log light; a perfectly neutral
  // spot gives 0.
  auto spread_of = [](const SpotMeasurement &m) {
    const double mean = (m[0] + m[1] + m[2]) / 3.0;
    return std::max({std::abs(m[0] - mean), std::abs(m[1] - mean), std::abs(m[2] - mean)});
  };
  const double before = spread_of(measure_window(decode_jpeg_rgb(preview(0, kCast, 600)), 0.5, 0.5));
  const Json reply = pick(0, kCast, 0.5, 0.5);
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_EQ(reply["residual"].size(), 3u);
  EXPECT_EQ(reply["at_limit"], false);
  Json corrected{{"brightness", -500}};
  // The reply holds clicks and the edit takes slider units, hence the 25. The values replace the
  // red of 150 in kCast and are not added to it, because the pick answers with final slider
  // positions.
  for (const char *key : {"red", "green", "blue"}) corrected[key] = reply[key].get<int>() * 25;
  const double after = spread_of(measure_window(decode_jpeg_rgb(preview(0, corrected.dump().c_str(), 600)), 0.5, 0.5));
  EXPECT_LT(after, before / 2) << reply.dump();
  // Brightened, the background is a light grey (238/240/237 on screen) that
  // each probe lifting a channel takes to 254 or 255: picked all the same.
  const Json light = pick(0, R"({"brightness":400})", 0.5, 0.5);
  ASSERT_EQ(light["ok"], true) << light.dump();
  for (const Json &r : light["residual"]) EXPECT_LT(std::abs(r.get<double>()), 0.004) << light.dump();
  // Brighter still, it is a highlight (254/254/252): no spot to take a
  // neutral from.
  EXPECT_EQ(pick(0, R"({"brightness":600})", 0.5, 0.5)["error"], kClipped);
  // An array with content is not accepted as an edit, although the empty one renders like no edit
  // in pf_preview.
  EXPECT_EQ(pick(0, "[1]", 0.5, 0.5)["error"].get<std::string>().rfind("internal error: ", 0), 0u);
  EXPECT_EQ(pick(5, "{}", 0.5, 0.5).dump(), R"({"error":"no frame 6","ok":false})");
}

// ---- engine switch and colour lock ----

Json set_engine(const char *id, ProgressCallback progress = nullptr) {
  return parse_json(take(pf_set_engine(id, progress)));
}

TEST_F(PlacedRollTest, EngineSwitchReassemblesTheSameFrames) {
  EXPECT_EQ(set_engine("quorix24").dump(), R"({"error":"the frames are not placed yet","ok":false})");
  place();
  // The snapshot keeps the old CutRoll alive, so the new one cannot reuse its address and the
  // pointer comparison below is meaningful.
  const RollSnapshot before = snapshot_open_roll();
  const Json reply = set_engine("quorix24");
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_EQ(reply["engine"], "quorix24");
  EXPECT_TRUE(reply["adjustable"].is_boolean());
  const RollSnapshot after = snapshot_open_roll();
  EXPECT_NE(after.frames.cut_roll, before.frames.cut_roll);
  EXPECT_EQ(after.frames.engine, EngineId::quorix24);
  // Windows, widths and placement have to survive the switch unchanged; only the assembled roll
  // and the engine are exchanged.
  EXPECT_EQ(after.frames.cut_roll->windows, before.frames.cut_roll->windows);
  EXPECT_EQ(after.frames.frame_widths, before.frames.frame_widths);
  EXPECT_EQ(after.frames.placement, before.frames.placement);

  // An unknown id is no error: it falls back to quorix3, and the reply names the engine really in
  // use. A null id is refused.
  const Json unknown = set_engine("no-such-engine");
  EXPECT_EQ(unknown["engine"], "quorix3");
  EXPECT_EQ(snapshot_open_roll().frames.engine, EngineId::quorix3);
  EXPECT_EQ(set_engine(nullptr).dump(), R"({"error":"null string","ok":false})");
}

// Progress arrives while the roll is assembled outside the lock: a close or
// a new placement at that moment must keep the result from being installed.
enum class Interference { none, close, replace };
// The progress callback receives only the step and a number, so these globals tell it what to do
// and with which boxes.
Interference interference = Interference::none;
std::string interfering_boxes;
void interfere(const char *step, double) {
  // The step text belongs to the callback, which has to release it on each call.
  pf_free_string(const_cast<char *>(step));
  // Reset before acting, so the interference happens once: the progress calls that follow find
  // none and do nothing.
  const Interference what = std::exchange(interference, Interference::none);
  if (what == Interference::close) pf_close();
  if (what == Interference::replace) pf_free_string(pf_frame(interfering_boxes.c_str(), "quorix3", nullptr));
}

TEST_F(PlacedRollTest, EngineSwitchInstallsOnlyIntoItsOwnPlacement) {
  place();
  interfering_boxes = boxes_.dump();
  interference = Interference::replace;
  EXPECT_EQ(set_engine("quorix24", interfere).dump(), R"({"error":"the frames are not placed yet","ok":false})");
  EXPECT_EQ(snapshot_open_roll().frames.engine, EngineId::quorix3);  // the newer placement stays as it was

  interference = Interference::close;
  // A roll closed during the switch gives the same answer as a replaced placement. The next call
  // starts without a roll and says so.
  EXPECT_EQ(set_engine("quorix24", interfere).dump(), R"({"error":"the frames are not placed yet","ok":false})");
  EXPECT_EQ(set_engine("quorix24").dump(), R"({"error":"no roll open","ok":false})");
}


TEST_F(PlacedRollTest, ColourLockBeforePlacingIsCarriedIntoTheCut) {
  // The colour is null because there is no cut roll yet to take an average from, but the setting
  // itself is accepted and remembered.
  EXPECT_EQ(take(pf_set_colour_lock(true)), R"({"colour":null,"ok":true,"on":true})");
  place();
  EXPECT_TRUE(snapshot_open_roll().frames.cut_roll->colour_lock.load());
  // Switching engines builds a new CutRoll, so the lock has to be carried over to it or it would
  // silently fall back to off.
  EXPECT_TRUE(set_engine("quorix3premium")["ok"]);
  EXPECT_TRUE(snapshot_open_roll().frames.cut_roll->colour_lock.load());
  pf_close();
  EXPECT_EQ(take(pf_set_colour_lock(false)), R"({"error":"no roll open","ok":false})");
}

TEST_F(PlacedRollTest, ColourLockEmptiesTheBalanceCachesOncePerChange) {
  place();
  std::shared_ptr<CutRoll> roll = snapshot_open_roll().frames.cut_roll;
  // Placeholder entries are enough, since only the number of entries is checked and no preview is
  // rendered while they are in place. Filling again with the same keys leaves one entry per cache.
  auto fill = [&] {
    roll->frame_rows.insert(0, nullptr);
    roll->frame_analyses.insert({0, 1, 2, 3}, nullptr);
    roll->shrunk_frames.insert({0, 9}, Image16{});
  };
  fill();
  const Json on = colour_lock(true);
  ASSERT_EQ(on["ok"], true);
  EXPECT_EQ(on["on"], true);
  // The average is optional, so both outcomes are covered: three numbers equal to the stored cast,
  // or null when the roll has none.
  if (roll->average_cast) {
    ASSERT_EQ(on["colour"].size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(on["colour"][k].get<double>(), double((*roll->average_cast)[k]));
  } else {
    EXPECT_TRUE(on["colour"].is_null());
  }
  EXPECT_EQ(roll->frame_rows.size(), 0u);
  EXPECT_EQ(roll->frame_analyses.size(), 0u);
  EXPECT_EQ(roll->shrunk_frames.size(), 1u);  // not balance dependent

  fill();
  colour_lock(true);  // no change: nothing emptied
  EXPECT_EQ(roll->frame_rows.size(), 1u);
  EXPECT_EQ(roll->frame_analyses.size(), 1u);
  // Turning the lock off is a change as well, so the balance caches are emptied in this direction
  // too.
  colour_lock(false);
  EXPECT_EQ(roll->frame_rows.size(), 0u);
  EXPECT_EQ(roll->frame_analyses.size(), 0u);
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

// A frame larger than its first preview: small requests are served from the
// shrunk-frames cache, built once for all threads asking at once.
TEST(LargeFramePreview, ShrunkFramesAreBuiltOnceForManyThreads) {
  pf_close();
  TempDir resources, work, folder;
  std::filesystem::create_directories(resources / "profiles");
  std::filesystem::copy_file(kAssets / "profiles/rpd.pf", resources / "profiles/rpd.pf");
  syn::write_file(folder / "big.dng", syn::cfa_dng(syn::standard_strip(3000, 2000)));
  const Json opened =
      parse_json(take(pf_open(resources.path().c_str(), work.path().c_str(), folder.path().c_str(), nullptr)));
  ASSERT_EQ(opened["ok"], true) << opened.dump();
  const Json boxes = Json::array({opened["scans"][0]["box"]});
  ASSERT_EQ(parse_json(take(pf_frame(boxes.dump().c_str(), "quorix3", nullptr)))["ok"], true);

  std::shared_ptr<CutRoll> roll = snapshot_open_roll().frames.cut_roll;
  const FrameWindow window = roll->windows[0];
  // The longer side of the frame at full size: its length along the ribbon or the ribbon's width,
  // whichever is greater.
  const std::uint64_t extent = std::max<std::uint64_t>(window.end - window.start, roll->ribbon_width);
  // The test depends on this: with a first preview at full size the request would be served from
  // it and the shrunk-frames cache would stay empty.
  ASSERT_GE(roll->previews[0].factor, 2u) << extent;
  const std::uint64_t size = extent;  // factor 1: finer than the first preview
  ASSERT_EQ(roll->shrunk_frames.size(), 0u);

  std::vector<std::vector<std::uint8_t>> got(6);
  std::vector<std::thread> threads;
  // No preview is rendered beforehand, so the six threads ask while the cache is still empty and
  // have to share one build.
  for (std::size_t t = 0; t < got.size(); ++t) threads.emplace_back([&, t] { got[t] = preview(0, "{}", size); });
  for (auto &thread : threads) thread.join();
  EXPECT_EQ(roll->shrunk_frames.size(), 1u);
  for (const auto &bytes : got) EXPECT_EQ(bytes, got[0]);
  const Image8 full = decode_jpeg_rgb(got[0]);
  EXPECT_EQ(std::max(full.rows, full.columns), extent);

  // Closed by hand because there is no fixture here, and before the three TempDir locals go out of
  // scope.
  pf_close();
}

}  // namespace
}  // namespace korvel
