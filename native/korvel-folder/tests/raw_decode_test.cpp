#include "raw_decode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <libraw/libraw.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "decoder_error_text.h"
#include "develop_room.h"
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

// The decoder's 16-bit samples are taken as they are: each one, read as its
// share of full scale, develops into itself.
TEST(RawDecode, EveryDecoderSampleDevelopsIntoItself) {
  for (std::uint32_t x = 0; x <= 65535; ++x)
    ASSERT_EQ(developed_sample(static_cast<float>(x) / 65535.0f), x) << x;
}

// Developed into an image the caller makes, the samples are those of a
// fresh image; a maker that gives the wrong size is refused.
TEST(RawDecode, DevelopsIntoTheImageTheCallerMakes) {
  TempDir dir;
  syn::write_file(dir / "a.dng", syn::cfa_dng(syn::standard_strip(90, 60)));
  const DecodedRaw fresh = raw_folder_decode_raw(dir / "a.dng");
  std::vector<std::uint16_t> caller_owned;
  const DecodedRaw made =
      raw_folder_develop_raw(raw_folder_unpack_raw(dir / "a.dng"), [&](std::size_t rows, std::size_t columns) {
        caller_owned.assign(rows * columns * 3, 7);
        return Image16::row_major(caller_owned.data(), rows, columns, 3);
      });
  EXPECT_EQ(made.image.data, caller_owned.data());
  EXPECT_TRUE(made.camera);
  EXPECT_EQ(caller_owned, std::vector<std::uint16_t>(fresh.image.data, fresh.image.data + caller_owned.size()));
  EXPECT_THROW(raw_folder_develop_raw(raw_folder_unpack_raw(dir / "a.dng"),
                                      [](std::size_t rows, std::size_t columns) {
                                        return Image16::zeros(rows, columns + 1, 3);
                                      }),
               InternalError);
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

// A negative's mosaic is far from balanced: here the blue photosites sit at
// a quarter of the red's level. A sharp neutral edge (the film's layers of
// equal contrast, so every pixel keeps the film base's colour) must come
// back without false colour: each pixel's channels in the base's ratios to
// within 0.6 of a density on the edge itself, its worst pixel (demosaiced
// unbalanced, the edge's worst pixels were off by more than two).
TEST(RawDecode, AnEdgeOnAnUnbalancedMosaicKeepsItsColour) {
  struct Case {
    const char *what;
    double degrees;  // the edge turned from the vertical
  } cases[] = {{"upright", 0.0}, {"slanted", 5.0}, {"diagonal", 45.0}, {"lying", 90.0}};
  for (const Case &c : cases) {
    TempDir dir;
    const double a = c.degrees * std::acos(-1.0) / 180;
    const auto edge = [&](std::uint32_t x, std::uint32_t y, std::uint32_t fw, std::uint32_t fh) {
      // Each pixel the share of either side it covers, as a lens leaves an edge.
      double light = 0;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
          const double px = x + (i + 0.5) / 4 - fw / 2.0, py = y + (j + 0.5) / 4 - fh / 2.0;
          light += (px * std::cos(a) - py * std::sin(a) < 0 ? 0.03 : 0.80) / 16;
        }
      return syn::Rgb{static_cast<float>(light), static_cast<float>(light), static_cast<float>(light)};
    };
    const syn::FilmStrip strip = syn::picture_strip(240, 160, {0.80f, 0.40f, 0.20f}, edge);
    syn::write_file(dir / "edge.dng", syn::cfa_dng(strip));
    const DecodedRaw raw = raw_folder_decode_raw(dir / "edge.dng");
    double worst = 0;
    for (auto y = static_cast<std::size_t>(strip.frame_top) + 3; y + 3 < strip.frame_bottom; ++y)
      for (auto x = static_cast<std::size_t>(strip.frame_left) + 3; x + 3 < strip.frame_right; ++x) {
        double density[3];
        for (std::size_t k = 0; k < 3; ++k)
          density[k] = std::log10(std::max<double>(raw.image.at(y, x, k), 1.0) / (65535.0 * strip.base[k]));
        worst = std::max({worst, std::abs(density[0] - density[1]), std::abs(density[2] - density[1])});
      }
    EXPECT_LT(worst, 0.6) << c.what;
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

// Tiled DNGs, as converters and scanners write them, against the same
// samples in one strip: the decoder reads uncompressed samples as one run
// of rows, so the tiles are gathered into a strip before it sees them.
// Every kind the set writes, in tiles that fit the image and tiles cut by
// its right and bottom edges, including one tile larger than the image.
TEST(RawDecode, TiledRawsDecodeAsTheirStrippedTwins) {
  TempDir dir;
  syn::FilmStrip strip = syn::standard_strip(150, 100);
  strip.noise = 0.01f;  // every sample different, so a misplaced tile shows
  const syn::FilmStrip camera = syn::seen_by_camera(strip);
  using Writer = std::vector<std::uint8_t> (*)(const syn::FilmStrip &, const syn::DngOptions &);
  struct Case {
    const char *kind;
    Writer write;
    const syn::FilmStrip *strip;
    std::uint32_t margin_top, margin_left, tile_width, tile_length;
  } cases[] = {
      {"mosaic", syn::cfa_dng, &camera, 0, 0, 16, 16},
      {"mosaic", syn::cfa_dng, &camera, 0, 0, 64, 32},
      {"mosaic", syn::cfa_dng, &camera, 0, 0, 128, 128},
      {"mosaic", syn::cfa_dng, &camera, 0, 0, 256, 256},
      {"mosaic in a masked border", syn::cfa_dng, &camera, 6, 10, 32, 32},
      {"linear", syn::linear_dng, &strip, 0, 0, 16, 16},
      {"linear", syn::linear_dng, &strip, 0, 0, 48, 16},
      {"linear", syn::linear_dng, &strip, 0, 0, 128, 128},
      {"monochrome", syn::mono_dng, &strip, 0, 0, 32, 32},
  };
  const auto decoded = [](const fs::path &path) -> std::pair<std::vector<std::uint16_t>, std::string> {
    try {
      const DecodedRaw raw = raw_folder_decode_raw(path);
      const std::uint16_t *data = raw.image.data;
      return {std::vector<std::uint16_t>(data, data + raw.image.rows * raw.image.columns * raw.image.channels),
              std::to_string(raw.image.rows) + " x " + std::to_string(raw.image.columns) +
                  (raw.camera ? ", camera" : ", linear")};
    } catch (const Failure &f) {
      const std::string text = f.what();
      return {{}, text.substr(path.string().size())};  // the text after the path
    }
  };
  for (const Case &c : cases) {
    syn::DngOptions options;
    options.margin_top = c.margin_top;
    options.margin_left = c.margin_left;
    syn::write_file(dir / "strip.dng", c.write(*c.strip, options));
    options.tile_width = c.tile_width;
    options.tile_length = c.tile_length;
    syn::write_file(dir / "tiles.dng", c.write(*c.strip, options));
    const auto [strip_samples, strip_text] = decoded(dir / "strip.dng");
    const auto [tile_samples, tile_text] = decoded(dir / "tiles.dng");
    const std::string what = std::string(c.kind) + " in " + std::to_string(c.tile_width) + " x " +
                             std::to_string(c.tile_length) + " tiles";
    EXPECT_EQ(tile_text, strip_text) << what;
    EXPECT_TRUE(tile_samples == strip_samples) << what;
    // The monochrome twins fail alike; the others are pictures.
    EXPECT_EQ(strip_samples.empty(), c.write == syn::mono_dng) << what << ": " << strip_text;
  }
}

// Cameras write 10-, 12- and 14-bit samples packed, each row ending on a
// byte: the same sensor values packed and in 16-bit samples decode alike,
// in one strip and in tiles.
TEST(RawDecode, PackedSamplesDecodeAsTheirSixteenBitTwins) {
  TempDir dir;
  syn::FilmStrip strip = syn::standard_strip(90, 60);
  strip.noise = 0.01f;
  const syn::FilmStrip camera = syn::seen_by_camera(strip);
  struct Case {
    unsigned bits;
    std::uint16_t black, white;
    std::uint32_t tile;
  } cases[] = {{12, 64, 4095, 0}, {12, 64, 4095, 32}, {14, 256, 16383, 0}, {14, 256, 16383, 48}, {10, 16, 1023, 0}};
  for (const Case &c : cases)
    for (const bool mosaic : {true, false}) {
      syn::DngOptions options;
      options.black = c.black;
      options.white = c.white;
      options.tile_width = options.tile_length = c.tile;
      const auto write = [&](const fs::path &path) {
        syn::write_file(path, mosaic ? syn::cfa_dng(camera, options) : syn::linear_dng(strip, options));
      };
      write(dir / "wide.dng");
      options.bits = c.bits;
      write(dir / "packed.dng");
      const std::string what = std::to_string(c.bits) + " bits, " + (mosaic ? "mosaic" : "linear") +
                               (c.tile ? " in tiles" : " in one strip");
      const DecodedRaw wide = raw_folder_decode_raw(dir / "wide.dng");
      DecodedRaw packed;
      EXPECT_NO_THROW(packed = raw_folder_decode_raw(dir / "packed.dng")) << what;
      const std::size_t n = wide.image.rows * wide.image.columns * 3;
      ASSERT_EQ(packed.image.rows * packed.image.columns * packed.image.channels, n) << what;
      EXPECT_TRUE(std::equal(wide.image.data, wide.image.data + n, packed.image.data)) << what;
    }
}

// The tiled linear DNG: 128 × 96 pixels in 16 × 16 tiles, whose
// film base came out as (65535, 25241, 65535) when the tiles were read as
// rows.
TEST(RawDecode, ATiledLinearDngKeepsItsSamples) {
  TempDir dir;
  syn::FilmStrip strip = syn::standard_strip(128, 96);
  syn::DngOptions options;
  options.tile_width = options.tile_length = 16;
  syn::write_file(dir / "tiled.dng", syn::linear_dng(strip, options));
  DecodedRaw raw = raw_folder_decode_raw(dir / "tiled.dng");
  ASSERT_EQ(raw.image.rows, 96u);
  ASSERT_EQ(raw.image.columns, 128u);
  std::vector<float> row(128 * 3);
  std::size_t off_by_more_than_one = 0;
  for (std::uint32_t y = 0; y < 96; ++y) {
    syn::render_row(strip, y, row.data());
    for (std::size_t x = 0; x < 128; ++x)
      for (std::size_t c = 0; c < 3; ++c)
        if (std::fabs(raw.image.at(y, x, c) - std::floor(expected_sample(options, row[3 * x + c]))) > 1)
          ++off_by_more_than_one;
  }
  EXPECT_EQ(off_by_more_than_one, 0u);
}

// Pixels twice as wide as high: the decoder makes the picture anew, twice
// as wide as the sensor, and the picture is taken at its own size (the
// sensor's would read its rows at the wrong length). Its even columns are
// the square-pixel picture's columns.
TEST(RawDecode, NonSquarePixelsAreTakenAtThePicturesSize) {
  TempDir dir;
  syn::FilmStrip strip = syn::standard_strip(60, 40);
  strip.noise = 0.01f;
  syn::DngOptions options;
  syn::write_file(dir / "square.dng", syn::linear_dng(strip, options));
  options.pixel_aspect = 2;
  syn::write_file(dir / "wide.dng", syn::linear_dng(strip, options));
  const DecodedRaw square = raw_folder_decode_raw(dir / "square.dng");
  const DecodedRaw wide = raw_folder_decode_raw(dir / "wide.dng");
  ASSERT_EQ(wide.image.rows, 40u);
  ASSERT_EQ(wide.image.columns, 120u);
  std::size_t differ = 0;
  for (std::size_t y = 0; y < 40; ++y)
    for (std::size_t x = 0; x < 60; ++x)
      for (std::size_t c = 0; c < 3; ++c) differ += wide.image.at(y, 2 * x, c) != square.image.at(y, x, c);
  EXPECT_EQ(differ, 0u);
}

// Where the road has no words of its own for a failure the decoder
// reports, the user reads the decoder's text, or the system's for a
// system error; the decoder's text for memory running out is misspelt
// ("Unsufficient memory"), and is told in the road's words.
TEST(RawDecode, TheDecodersFailuresAreToldInPlainWords) {
  EXPECT_EQ(decoder_error_text(LIBRAW_UNSUFFICIENT_MEMORY), "not enough memory to decode the raw");
  EXPECT_EQ(decoder_error_text(ENOMEM), std::strerror(ENOMEM));
  const int codes[] = {LIBRAW_UNSPECIFIED_ERROR, LIBRAW_FILE_UNSUPPORTED,  LIBRAW_REQUEST_FOR_NONEXISTENT_IMAGE,
                       LIBRAW_OUT_OF_ORDER_CALL, LIBRAW_NO_THUMBNAIL,      LIBRAW_UNSUPPORTED_THUMBNAIL,
                       LIBRAW_INPUT_CLOSED,      LIBRAW_NOT_IMPLEMENTED,   LIBRAW_UNSUFFICIENT_MEMORY,
                       LIBRAW_DATA_ERROR,        LIBRAW_IO_ERROR,          LIBRAW_CANCELLED_BY_CALLBACK,
                       LIBRAW_BAD_CROP,          LIBRAW_TOO_BIG,           LIBRAW_MEMPOOL_OVERFLOW};
  for (int code : codes) {
    const std::string text = decoder_error_text(code);
    EXPECT_FALSE(text.empty()) << code;
    EXPECT_EQ(text.find("Unsufficient"), std::string::npos) << code << ": " << text;
  }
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
  dir.write("long.dng", std::string(200000, 'a'));  // longer than the head the open reads first
  ASSERT_EQ(::mkfifo((dir / "fifo.dng").c_str(), 0600), 0);  // nobody writes it: opened to read, it would wait
  dir.write("bad\xFF.dng", std::string(300, 'b'));

  const std::string unsupported = libraw_strerror(LIBRAW_FILE_UNSUPPORTED);
  struct Case {
    fs::path path;
    std::string text;
  } cases[] = {
      {dir / "mono.dng", "not an RGB raw"},
      {dir / "truncated.dng", "the file is cut short: its raw data end before its picture does"},
      {dir / "x.dng", unsupported},
      {dir / "long.dng", unsupported},
      {dir / "fifo.dng", "not a regular file"},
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

  // The same, the develops sharing one room as the open's do: the raws'
  // widths differ, so a worker's room is grown and shrunk between bands.
  DevelopRoom room;
  std::atomic<int> differing{0};
  threads.clear();
  for (std::size_t i = 0; i < paths.size(); ++i)
    threads.emplace_back([&, i] {
      for (std::size_t round = 0; round < 3; ++round) {
        const std::size_t k = (i + round) % paths.size();
        const DecodedRaw raw = raw_folder_develop_raw(raw_folder_unpack_raw(paths[k]), room);
        differing += raw.image.rows * raw.image.columns * 3 != alone[k].size() ||
                     !std::equal(alone[k].begin(), alone[k].end(), raw.image.data);
      }
    });
  for (auto &t : threads) t.join();
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace korvel
