// Photographs as scenes: decoded from their sRGB encoding to linear light,
// fitted to a frame by the mean of the light each pixel covers, found in the
// photographs' cache, and a clear error naming what to fetch when missing.
#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "dng.h"
#include "photo_scenes.h"
#include "scene_roll.h"
#include "temp_dir.h"

namespace korvel::synthetic {
namespace {

namespace fs = std::filesystem;

// The reference curve, worked in double apart from the code under test: 128 / 255 = 0.502 gives
// (0.557 / 1.055)^2.4, about 0.2159.
double srgb_decoded(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

// An 8-bit RGB PNG of width × height whose pixel (x, y) is colour(x, y).
template <typename Colour>
std::vector<std::uint8_t> png_of(std::uint32_t width, std::uint32_t height, Colour colour) {
  std::vector<std::uint8_t> rgb;
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::array<std::uint8_t, 3> c = colour(x, y);
      rgb.insert(rgb.end(), c.begin(), c.end());
    }
  // The zeroed struct leaves libpng's opaque pointer null, as its simplified API requires before a
  // write.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With no buffer, this first call only reports the size needed. The row stride of 0 means
  // tightly packed rows, in both calls.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr));
  std::vector<std::uint8_t> bytes(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr));
  // The second call sets `size` to the bytes really written, so anything beyond them is dropped.
  bytes.resize(size);
  return bytes;
}

// A JPEG of one flat colour.
std::vector<std::uint8_t> flat_jpeg(std::uint32_t width, std::uint32_t height, std::array<std::uint8_t, 3> colour) {
  std::vector<std::uint8_t> rgb;
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) rgb.insert(rgb.end(), colour.begin(), colour.end());
  tjhandle encoder = tjInitCompress();
  // Starting from null with size 0 lets TurboJPEG allocate the output itself. It must go back
  // through tjFree, after the bytes are copied out.
  unsigned char *out = nullptr;
  unsigned long size = 0;
  // A pitch of 0 means packed rows. Full chroma resolution and quality 98 keep the decoded colour
  // close to the one given.
  EXPECT_EQ(tjCompress2(encoder, rgb.data(), static_cast<int>(width), 0, static_cast<int>(height), TJPF_RGB, &out, &size,
                        TJSAMP_444, 98, 0),
            0);
  std::vector<std::uint8_t> bytes(out, out + size);
  tjFree(out);
  tjDestroy(encoder);
  return bytes;
}

// KORVEL_PHOTOGRAPHS set for the test's lifetime, unset after.
struct PhotographsFolder {
  explicit PhotographsFolder(const fs::path &folder) { ::setenv("KORVEL_PHOTOGRAPHS", folder.c_str(), 1); }
  ~PhotographsFolder() { ::unsetenv("KORVEL_PHOTOGRAPHS"); }
};

TEST(Photograph, SrgbSamplesBecomeLinearLight) {
  // The values 10 and 11 lie on either side of the curve's break: 10 / 255 = 0.0392 takes the
  // straight part, 11 / 255 = 0.0431 the power.
  for (int v : {0, 1, 10, 11, 64, 128, 200, 255}) EXPECT_NEAR(srgb_to_linear(v), srgb_decoded(v / 255.0), 1e-7) << v;
  EXPECT_NEAR(srgb_to_linear(128), 0.2158605, 1e-6);
}

TEST(Photograph, APngAndAJpegAreReadInLinearLight) {
  korvel::testing::TempDir folder;
  const fs::path png = folder.path() / "ramp.png", jpeg = folder.path() / "flat.jpg";
  // Red follows x and green follows y, so swapped axes or channels would show. The largest values,
  // 15 * 16 = 240 and 7 * 30 = 210, still fit in a byte.
  write_file(png, png_of(16, 8, [](std::uint32_t x, std::uint32_t y) {
               return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 30), 200};
             }));
  write_file(jpeg, flat_jpeg(24, 16, {180, 90, 30}));
  const LinearPicture p = read_photograph(png);
  ASSERT_EQ(p.width, 16u);
  ASSERT_EQ(p.height, 8u);
  // Pixel (3, 5), three floats to a pixel: red is 3 * 16 = 48 and green 5 * 30 = 150. PNG is
  // lossless, so the values are compared as equal floats.
  const float *pixel = &p.samples[(5 * 16 + 3) * 3];
  EXPECT_FLOAT_EQ(pixel[0], srgb_to_linear(48));
  EXPECT_FLOAT_EQ(pixel[1], srgb_to_linear(150));
  EXPECT_FLOAT_EQ(pixel[2], srgb_to_linear(200));
  const LinearPicture j = read_photograph(jpeg);
  ASSERT_EQ(j.width, 24u);
  // JPEG is lossy, so the pixel in the middle of the flat picture only has to come within 0.01.
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(j.samples[(8 * 24 + 12) * 3 + c], srgb_decoded(std::array{180, 90, 30}[c] / 255.0), 0.01) << c;
}

TEST(Photograph, AMissingOrDamagedFileIsAClearError) {
  korvel::testing::TempDir folder;
  const fs::path text = folder.path() / "text.png", cut = folder.path() / "cut.png";
  write_file(text, std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
  std::vector<std::uint8_t> bytes = png_of(8, 8, [](auto, auto) { return std::array<std::uint8_t, 3>{1, 2, 3}; });
  // Half the file keeps a valid PNG signature, so the failure has to come from decoding and not
  // from recognising the format.
  bytes.resize(bytes.size() / 2);
  write_file(cut, bytes);
  // Three ways to fail: no file, a file that is no picture, and a picture cut short. Each error
  // must be a runtime_error that names its path; an exception of another type escapes the catch
  // and fails the test.
  for (const fs::path &path : {folder.path() / "none.png", text, cut}) {
    SCOPED_TRACE(path.string());
    try {
      read_photograph(path);
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error &e) {
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
  }
}

TEST(Photograph, FittingCutsTheMiddleToTheFramesAspectAndKeepsTheMeanLight) {
  // A 40 × 10 picture: red on its outer quarters, blue between them.
  LinearPicture wide{40, 10, std::vector<float>(40 * 10 * 3, 0.0f)};
  // Columns 0 to 9 and 30 to 39 get 0.5 in red, columns 10 to 29 get 0.5 in blue, and all other
  // samples stay 0.
  for (std::uint32_t y = 0; y < 10; ++y)
    for (std::uint32_t x = 0; x < 40; ++x) wide.samples[(y * 40 + x) * 3 + (x < 10 || x >= 30 ? 0 : 2)] = 0.5f;
  // A square frame sees the middle 10 × 10 columns 15..25: blue only.
  const LinearPicture square = fit_picture(wide, 4, 4);
  // The cut lies wholly inside the blue columns, so any red would mean that the crop was off
  // centre or too wide.
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_FLOAT_EQ(square.samples[i * 3 + 0], 0.0f);
    EXPECT_FLOAT_EQ(square.samples[i * 3 + 2], 0.5f);
  }
  // The whole picture shrunk to 3 × 1: each output the mean of 13⅓ columns.
  const LinearPicture strip = fit_picture(wide, 12, 3);
  ASSERT_EQ(strip.samples.size(), 12u * 3 * 3);
  double red = 0, blue = 0;
  for (std::size_t i = 0; i < strip.samples.size(); i += 3) red += strip.samples[i], blue += strip.samples[i + 2];
  // Half the columns hold 0.5 of each colour, so the mean over the 36 output pixels must stay
  // 0.25. Skipping or double-counting part of a column would shift it.
  EXPECT_NEAR(red / 36, 0.25, 1e-6);
  EXPECT_NEAR(blue / 36, 0.25, 1e-6);
  EXPECT_THROW(fit_picture(wide, 0, 3), std::invalid_argument);
}

TEST(Photograph, AScenesPhotographIsFoundInTheCacheOrNamedAsMissing) {
  korvel::testing::TempDir folder;
  // Declared after `folder`, so the variable is unset before the folder object is destroyed.
  const PhotographsFolder photographs(folder.path());
  const PhotoScene cup = photo_scene_named("photo_cup");
  // The folder is still empty. The same call is made again once the file exists, so a failed
  // search must not be remembered.
  try {
    scene_photograph(cup, 30, 20);
    ADD_FAILURE() << "found a photograph in an empty folder";
  } catch (const std::runtime_error &e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(cup.package), std::string::npos) << what;
    EXPECT_NE(what.find("scripts/setup"), std::string::npos) << what;
  }
  // relative_path drops a leading root. Joining an absolute path with `/` would otherwise replace
  // the folder and leave the temporary directory.
  const fs::path file = folder.path() / cup.package / fs::path(cup.file).relative_path();
  fs::create_directories(file.parent_path());
  // 60 × 40 and 30 × 20 share one aspect and the colour is flat, so fitting must give back exactly
  // that colour.
  write_file(file, png_of(60, 40, [](auto, auto) { return std::array<std::uint8_t, 3>{200, 120, 60}; }));
  EXPECT_EQ(photograph_path(cup.package, cup.file), file);
  const std::shared_ptr<const LinearPicture> fitted = scene_photograph(cup, 30, 20);
  ASSERT_EQ(fitted->width, 30u);
  EXPECT_FLOAT_EQ(fitted->samples[0], srgb_to_linear(200));

  // On film, the photograph is the scene behind the patches: the light
  // through the negative between them is the photograph's, and the truth
  // names the photograph and its set.
  const SetRoll roll{"one", stock_named("stock_a"), RawKind::camera, {{photo_as_scene(cup), 0, 0.0}}};
  const FilmStrip strip = set_strip(roll.film, roll.frames[0], 300, 200, roll.kind);
  ASSERT_TRUE(strip.photograph);
  // A point 2% in from the frame's left edge and half way down, where the bare photograph shows.
  const double x = strip.frame_left + 0.02 * (strip.frame_right - strip.frame_left);
  const double y = strip.frame_top + 0.5 * (strip.frame_bottom - strip.frame_top);
  const Rgb light = strip_light(strip, x, y), want = negative_light(strip, {srgb_to_linear(200), srgb_to_linear(120), srgb_to_linear(60)});
  for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(light[c], want[c]);
  const nlohmann::json truth = nlohmann::json::parse(set_truth_json(roll, {"roll_01.dng"}, {strip}))["frames"][0];
  EXPECT_EQ(truth["character"], "warm");
  EXPECT_EQ(truth["photograph"]["package"], cup.package);
  EXPECT_EQ(truth["photograph"]["set"], "tuning");
}

TEST(Photograph, APhotographCarriesTheStandardPatchesInASmallChart) {
  const std::vector<Patch> standard = scene_patches(), chart = photo_patches();
  ASSERT_EQ(chart.size(), standard.size());
  double area = 0;
  // Names and scene values must match the standard patches one by one, in the same order. Each
  // patch starts no further left than the previous one ends, so none overlap.
  for (std::size_t i = 0; i < chart.size(); ++i) {
    EXPECT_EQ(chart[i].name, standard[i].name);
    EXPECT_EQ(chart[i].scene, standard[i].scene);
    EXPECT_GT(chart[i].left, 0.0);
    EXPECT_LT(chart[i].right, 1.0);
    if (i > 0) {
      EXPECT_GE(chart[i].left, chart[i - 1].right);
    }
    area += (chart[i].right - chart[i].left) * (chart[i].bottom - chart[i].top);
  }
  EXPECT_LT(area, 0.12);
}

TEST(Photograph, EveryCharacterHasATuningAndAHeldOutPhotograph) {
  std::map<std::string, std::pair<int, int>> counts;
  // The first count is for tuning, the second for held-out photographs. Indexing the map creates a
  // pair of zeros, so a character with only one kind still gets an entry and fails below.
  for (const PhotoScene &p : photo_scenes()) (p.held_out ? counts[p.character].second : counts[p.character].first)++;
  EXPECT_EQ(counts.size(), 8u);
  for (const auto &[character, n] : counts) {
    EXPECT_GE(n.first, 1) << character;
    EXPECT_GE(n.second, 1) << character;
  }
  for (const SetRoll &roll : photo_rolls()) {
    SCOPED_TRACE(roll.name);
    EXPECT_TRUE(roll.name.starts_with("photo_"));
    for (const SetFrame &f : roll.frames) {
      EXPECT_FALSE(f.scene.photograph.empty());
      // The flag is stored on the frame and on the photograph it names; the two must agree, or a
      // held-out picture could pass for a tuning one.
      EXPECT_EQ(f.held_out, photo_scene_named(f.scene.photograph).held_out);
    }
    EXPECT_EQ(set_roll_named(roll.name + "_x").film.crosstalk.has_value(), true);
  }
}

}  // namespace
}  // namespace korvel::synthetic
