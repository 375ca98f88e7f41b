#include "raw_decode.h"

#include <gtest/gtest.h>
#include <libraw/libraw.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "dng.h"
#include "failure.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using testing::TempDir;

std::string failure_text(const fs::path &path) {
  try {
    raw_folder_decode_raw(path);
  } catch (const Failure &f) {
    return f.what();
  }
  return "(no failure)";
}

TEST(RawDecode, DevelopedSamplesAreTruncated) {
  struct Case {
    float v;
    std::uint16_t sample;
  } cases[] = {{1.0f, 65535}, {0.5f, 32767}, {1.2f, 65535}, {-0.1f, 0}, {0.0f, 0},
               {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 65535},
               {1.0f / 65535.0f, 1}};
  for (const auto &c : cases) EXPECT_EQ(developed_sample(c.v), c.sample) << c.v;
}

// What the decoder should give for light `l` written with `options`: the
// sensor value scaled between black and white level to 16 bits.
double expected_sample(const syn::DngOptions &options, float light) {
  double raw = syn::sensor_value(options, light);
  return (raw - options.black) * 65535.0 / (options.white - options.black);
}

TEST(RawDecode, CameraRawIsScaledCroppedAndDemosaiced) {
  TempDir dir;
  syn::FilmStrip strip = syn::standard_strip(600, 400);
  syn::DngOptions options;
  options.margin_top = 8;
  options.margin_left = 16;
  syn::write_file(dir / "a.dng", syn::cfa_dng(strip, options));

  DecodedRaw raw = raw_folder_decode_raw(dir / "a.dng");
  EXPECT_TRUE(raw.camera);
  ASSERT_EQ(raw.image.rows, 400u);  // the active area, without the masked border
  ASSERT_EQ(raw.image.columns, 600u);
  ASSERT_EQ(raw.image.channels, 3u);
  // Flat areas of every kind come back at their light: no white balance, no
  // matrix, no curve (the orange base keeps its colour).
  struct Spot {
    const char *what;
    double x, y;
    syn::Rgb light;
  };
  std::vector<Spot> spots = {{"base", 0.1 * 600, 200, strip.base}, {"holder", 8, 200, {strip.holder, strip.holder, strip.holder}}};
  for (const syn::Patch &p : strip.patches) {
    auto [x, y] = syn::patch_centre(strip, p);
    spots.push_back({p.name.c_str(), x, y, syn::negative_light(strip, p.scene)});
  }
  for (const Spot &s : spots) {
    for (std::size_t c = 0; c < 3; ++c) {
      const double want = expected_sample(options, s.light[c]);
      EXPECT_NEAR(raw.image.at(static_cast<std::size_t>(s.y), static_cast<std::size_t>(s.x), c), want,
                  std::max(8.0, want * 0.005))
          << s.what << " channel " << c;
    }
  }
}

TEST(RawDecode, LinearDngKeepsItsSamples) {
  TempDir dir;
  syn::FilmStrip strip = syn::standard_strip(300, 200);
  strip.noise = 0.01f;  // every sample different
  syn::DngOptions options;
  syn::write_file(dir / "lin.dng", syn::linear_dng(strip, options));

  DecodedRaw raw = raw_folder_decode_raw(dir / "lin.dng");
  EXPECT_FALSE(raw.camera);
  ASSERT_EQ(raw.image.rows, 200u);
  ASSERT_EQ(raw.image.columns, 300u);
  std::vector<float> row(300 * 3);
  std::size_t off_by_more_than_one = 0;
  for (std::uint32_t y = 0; y < 200; ++y) {
    syn::render_row(strip, y, row.data());
    for (std::size_t x = 0; x < 300; ++x)
      for (std::size_t c = 0; c < 3; ++c)
        if (std::fabs(raw.image.at(y, x, c) - std::floor(expected_sample(options, row[3 * x + c]))) > 1)
          ++off_by_more_than_one;
  }
  EXPECT_EQ(off_by_more_than_one, 0u);
}

TEST(RawDecode, FailuresNameThePath) {
  TempDir dir;
  syn::FilmStrip strip = syn::standard_strip(200, 150);
  auto good = syn::cfa_dng(strip);
  syn::write_file(dir / "mono.dng", syn::mono_dng(strip));
  auto truncated = good;
  truncated.resize(good.size() / 2);  // the header is whole, the samples are cut
  syn::write_file(dir / "truncated.dng", truncated);
  auto cut_header = good;
  cut_header.resize(100);  // the directory points past the end
  syn::write_file(dir / "cut_header.dng", cut_header);
  dir.write("x.dng", std::string(300, 'a'));
  dir.write("bad\xFF.dng", std::string(300, 'b'));

  const std::string unsupported = libraw_strerror(LIBRAW_FILE_UNSUPPORTED);
  struct Case {
    fs::path path;
    std::string text;
  } cases[] = {
      {dir / "mono.dng", "not an RGB raw"},
      {dir / "truncated.dng", "unexpected end of file"},
      {dir / "x.dng", unsupported},
      {dir / "missing.dng", "No such file or directory"},
  };
  for (const auto &c : cases) EXPECT_EQ(failure_text(c.path), c.path.string() + ": " + c.text);

  // A damaged header fails with the decoder's text, whatever it is.
  std::string text = failure_text(dir / "cut_header.dng");
  EXPECT_TRUE(text.starts_with((dir / "cut_header.dng").string() + ": ")) << text;
  EXPECT_GT(text.size(), (dir / "cut_header.dng").string().size() + 2);
  // A name that is not UTF-8 is written with a replacement character.
  EXPECT_EQ(failure_text(dir / "bad\xFF.dng"), (dir / "bad\xEF\xBF\xBD.dng").string() + ": " + unsupported);
}

TEST(RawDecode, DifferentFilesDecodeAtTheSameTime) {
  TempDir dir;
  std::vector<fs::path> paths;
  for (int i = 0; i < 4; ++i) {
    syn::FilmStrip strip = syn::standard_strip(320 + 16 * i, 240, i * 0.7);
    strip.noise = 0.005f;
    strip.seed = static_cast<std::uint32_t>(i + 1);
    paths.push_back(dir / ("r" + std::to_string(i) + ".dng"));
    syn::write_file(paths.back(), i == 3 ? syn::linear_dng(strip) : syn::cfa_dng(strip));
  }
  std::vector<std::vector<std::uint16_t>> alone;
  for (const auto &p : paths) {
    DecodedRaw raw = raw_folder_decode_raw(p);
    alone.emplace_back(raw.image.data, raw.image.data + raw.image.rows * raw.image.columns * 3);
  }
  std::vector<std::vector<std::uint16_t>> together(paths.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < paths.size(); ++i)
    threads.emplace_back([&, i] {
      for (int round = 0; round < 3; ++round) {
        DecodedRaw raw = raw_folder_decode_raw(paths[i]);
        together[i].assign(raw.image.data, raw.image.data + raw.image.rows * raw.image.columns * 3);
      }
    });
  for (auto &t : threads) t.join();
  for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(together[i], alone[i]) << i;
}

}  // namespace
}  // namespace korvel
