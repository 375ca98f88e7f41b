// CR3s as the decoder's CR3 loader reads them: a whole one, with or
// without wavelet levels (a compressed raw, Canon's C-RAW), opens as one
// picture whatever the team of threads and whatever the heap held; one
// cut short or damaged in its coding's header, its media header or its
// bands' coded lines is refused by name before the loader runs, on one
// processor as on several.
#include <gtest/gtest.h>
#include <libraw/libraw.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "camera_headers.h"
#include "cr3_band_lines.h"
#include "cr3_file.h"
#include "cr3_quantisation_coder.h"
#include "cr3_quantisation_steps.h"
#include "cr3_raw_check.h"
#include "decoder_team.h"
#include "dng.h"
#include "heap_fill.h"
#include "one_picture.h"
#include "raw_ending.h"
#include "temp_dir.h"

// A namespace of its own: the suite's files are built as one unit.
namespace korvel::raw_cr3 {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using namespace korvel::testing;
using cr3::Bytes;

// A wavelet level's coefficients as a camera's transform leaves them: the
// lowest band a picture of the plane at its scale, the others sparse small
// details; each tile, plane and band its own.
std::int32_t coefficient(std::size_t tile, std::uint32_t plane, std::size_t band, std::uint32_t x, std::uint32_t y) {
  if (band == 0) return static_cast<std::int32_t>((x * 37 + y * 23 + plane * 300 + tile * 50) % 1200) - 600;
  const std::uint32_t h = x * 7 + y * 13 + static_cast<std::uint32_t>(band * 5 + tile) + plane * 3;
  return h % 3 == 0 ? static_cast<std::int32_t>(h % 9) - 4 : 0;
}

// How a C-RAW's bands are coded: its planes' lowest bands predicted (as a
// camera's planes that support partial decoding) or as they are, and each
// band's quantisation stated once or changed line by line (by steps that
// keep its scale: 4 and 5 both scale by 1, 10 and 11 by 2; from one less,
// the first change takes it to the lower of them, the next up and down).
struct Craw {
  bool predicted = true, changes = false;
  // The quantisation of the lowest band and of the others, and the change
  // before each line, where `changes` says the band codes them.
  std::uint32_t lowest = 4, others = 10;
  std::function<std::int32_t(std::uint32_t line)> change = [](std::uint32_t line) {
    return line == 0 || line % 2 == 1 ? 1 : -1;
  };
  // The coefficients coded (those above unless another picture is asked).
  std::function<std::int32_t(std::size_t tile, std::uint32_t plane, std::size_t band, std::uint32_t x, std::uint32_t y)>
      coefficients = coefficient;
  // In the coding's second version (which codes no changes): each tile's
  // quantisation parameters, one for every 8 columns and 2 rows of its
  // plane, and every band's step's multiplier of its table's step (a
  // multiplier of 0 gives each band the step the first version's
  // quantisation above gives it, whatever the table holds; another, that
  // multiplier of the table's step, an eighth of it).
  std::function<std::int32_t(std::size_t tile, std::uint32_t column, std::uint32_t row)> parameter =
      [](std::size_t tile, std::uint32_t column, std::uint32_t row) {
        return static_cast<std::int32_t>(28 + (column + 2 * row + tile) % 7);
      };
  std::uint32_t multiplier = 0;
};

// The step the loader takes for a quantisation of the first version.
std::uint32_t first_version_step(std::uint32_t quantisation) {
  constexpr std::uint32_t steps[6] = {0x28, 0x2D, 0x33, 0x39, 0x40, 0x48};
  return steps[quantisation % 6] >> (6 - quantisation / 6);
}

// The tiles of a CR3 of `coding` whose bands are coded as `how` says, its
// coefficients those above.
std::vector<cr3::Tile> craw_tiles(const cr3::Coding &coding, const Craw &how = {}) {
  const int halving = coding.planes == 4 ? 1 : 0;
  const std::int64_t width = coding.width >> halving, height = coding.height >> halving;
  const std::int64_t tile_width = coding.tile_width >> halving, tile_height = coding.tile_height >> halving;
  const std::int64_t across = (width + tile_width - 1) / tile_width, down = (height + tile_height - 1) / tile_height;
  std::vector<cr3::Tile> tiles;
  for (std::int64_t t = 0; t < across * down; ++t) {
    const std::int64_t column = t % across, row = t / across;
    const int neighbours = (column + 1 < across ? kCr3Right : 0) | (column > 0 ? kCr3Left : 0) |
                           (row + 1 < down ? kCr3Below : 0) | (row > 0 ? kCr3Above : 0);
    const std::int64_t this_width = column + 1 < across ? tile_width : width - tile_width * (across - 1);
    const std::int64_t this_height = row + 1 < down ? tile_height : height - tile_height * (down - 1);
    const std::vector<Cr3Band> shapes =
        cr3_tile_bands(this_width, this_height, neighbours, static_cast<int>(coding.levels));
    cr3::Tile tile;
    const bool second = coding.version == 0x200;
    if (second && coding.levels > 0) {
      const auto steps_across = static_cast<std::uint32_t>((this_width + 7) / 8);
      const auto steps_down = static_cast<std::uint32_t>((this_height + 1) / 2);
      std::vector<std::int32_t> parameters;
      for (std::uint32_t y = 0; y < steps_down; ++y)
        for (std::uint32_t x = 0; x < steps_across; ++x) parameters.push_back(how.parameter(static_cast<std::size_t>(t), x, y));
      tile.steps = cr3_quantisation_data(parameters, steps_across);
    }
    for (std::uint32_t p = 0; p < coding.planes; ++p) {
      cr3::Plane plane{.partial = how.predicted};
      for (std::size_t b = 0; b < shapes.size(); ++b) {
        const bool changes = how.changes && coding.levels > 0 && !second;
        cr3::Band band{.quantisation_coded = changes, .quantisation = b == 0 ? how.lowest : how.others};
        if (second) {
          band.step_multiplier = how.multiplier;
          band.step_base = how.multiplier == 0 ? first_version_step(band.quantisation) : 0;
        }
        Cr3BandCoder coder(shapes[b].width, how.predicted && b == 0);
        std::vector<std::int32_t> line(shapes[b].width);
        for (std::uint32_t y = 0; y < shapes[b].lines; ++y) {
          if (changes) coder.quantisation_change(how.change(y));
          for (std::uint32_t x = 0; x < shapes[b].width; ++x)
            line[x] = how.coefficients(static_cast<std::size_t>(t), p, b, x, y);
          coder.line(line);
        }
        band.data = coder.bytes();
        plane.bands.push_back(band);
      }
      tile.planes.push_back(plane);
    }
    tiles.push_back(tile);
  }
  return tiles;
}

Bytes craw(const cr3::Coding &coding, const Craw &how = {}) { return cr3::file(coding, craw_tiles(coding, how)); }

cr3::Coding coding_of(std::uint32_t width, std::uint32_t height, std::uint32_t tile_width, std::uint32_t tile_height,
                      std::uint32_t levels) {
  cr3::Coding coding;
  coding.width = width, coding.height = height, coding.tile_width = tile_width, coding.tile_height = tile_height;
  coding.levels = levels;
  return coding;
}

// A C-RAW of one to three levels, of one tile or of four, opens as one
// picture whatever the team of threads the caller asks for, whatever the
// heap held, and however its bands were coded for the same coefficients
// (their lowest band predicted or as it is, their quantisation stated once
// or changed before each line to another of the same scale): the picture
// is a function of the coefficients alone.
TEST(RawCr3, AWholeCrawOpensAsOnePictureWhateverTheTeamTheHeapAndTheCoding) {
  TempDir dir;
  const fs::path path = dir / "a.cr3";
  const struct {
    const char *what;
    cr3::Coding coding;
  } cases[] = {
      {"one level, one tile", coding_of(64, 48, 64, 48, 1)},
      {"two levels, one tile", coding_of(96, 64, 96, 64, 2)},
      {"three levels, one tile", coding_of(128, 96, 128, 96, 3)},
      {"one level, four tiles", coding_of(128, 96, 64, 48, 1)},
      {"three levels, four tiles", coding_of(128, 96, 64, 48, 3)},
      {"three levels, six tiles of uneven and odd sides", coding_of(300, 120, 120, 70, 3)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes whole = craw(c.coding);
    const RawEnding one = opened(path, whole, 1);
    ASSERT_TRUE(one.samples) << one.text;
    EXPECT_EQ(one.samples->size(), std::size_t{c.coding.width} * c.coding.height * 3);
    EXPECT_GT(*std::max_element(one.samples->begin(), one.samples->end()),
              *std::min_element(one.samples->begin(), one.samples->end()));
    expect_one_picture(path, whole, one);
    EXPECT_EQ(opened(path, craw(c.coding, {.predicted = false})).samples, one.samples) << "its lowest bands as they are";
    EXPECT_EQ(opened(path, craw(c.coding, {.changes = true, .lowest = 3, .others = 9})).samples, one.samples)
        << "its quantisation changed line by line";
  }
}

// The CR3 `bytes`, written at `path`, unpacked by the decoder alone to the
// raw samples `expected`, and opened by the road.
void expect_unpacks_to(const fs::path &path, const Bytes &bytes, const std::vector<std::uint16_t> &expected) {
  syn::write_file(path, bytes);
  {
    LibRaw raw;
    ASSERT_EQ(raw.open_file(path.c_str()), LIBRAW_SUCCESS);
    ASSERT_EQ(raw.unpack(), LIBRAW_SUCCESS);
    EXPECT_EQ(raw.error_count(), 0);
    const std::uint16_t *samples = raw.imgdata.rawdata.raw_image;
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(std::vector<std::uint16_t>(samples, samples + expected.size()), expected);
  }
  const RawEnding ending = raw_ending(path);
  EXPECT_TRUE(ending.samples) << ending.text;
}

// Without wavelet levels a plane's samples are its band's lines, the
// loader's picture their values about the middle of its bits: the samples
// the decoder unpacks from a CR3 of four planes of tiles coded each way
// the loader reads (predicted, predicted and rounded by each of the masks
// a plane's header can give, as they are) are the samples their codes hold,
// as the coder decoded them, photosite by photosite. The band walk takes
// every one of them whole.
TEST(RawCr3, ACr3WithoutLevelsUnpacksToTheSamplesItsCodesHoldHoweverItsPlanesAreCoded) {
  TempDir dir;
  const fs::path path = dir / "a.cr3";
  const cr3::Coding coding = coding_of(200, 96, 120, 48, 0);
  constexpr std::uint32_t kMiddle = 1 << 13, kMost = (1 << 14) - 1;
  const struct {
    const char *what;
    bool predicted;
    std::uint32_t rounded_bits;
  } cases[] = {{"predicted", true, 0}, {"as they are", false, 0}, {"predicted, rounded by 1", true, 1},
               {"predicted, rounded by 2", true, 2}, {"predicted, rounded by 4", true, 3}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint16_t> expected(std::size_t{coding.width} * coding.height);
    std::vector<cr3::Tile> tiles;
    const std::uint32_t plane_tile_width = coding.tile_width / 2, plane_tile_height = coding.tile_height / 2;
    const std::uint32_t plane_width = coding.width / 2, plane_height = coding.height / 2;
    for (std::uint32_t row = 0; row * plane_tile_height < plane_height; ++row)
      for (std::uint32_t column = 0; column * plane_tile_width < plane_width; ++column) {
        const std::uint32_t width = std::min(plane_tile_width, plane_width - column * plane_tile_width);
        const std::uint32_t height = std::min(plane_tile_height, plane_height - row * plane_tile_height);
        cr3::Tile tile;
        for (std::uint32_t p = 0; p < 4; ++p) {
          Cr3BandCoder coder(width, c.predicted, c.rounded_bits ? 1 << (c.rounded_bits - 1) : 0);
          std::vector<std::int32_t> line(width);
          for (std::uint32_t y = 0; y < height; ++y) {
            // Runs of zeros on the left of two lines in three, a slope
            // elsewhere.
            for (std::uint32_t x = 0; x < width; ++x)
              line[x] = x < width / 2 && y % 3 != 0
                            ? 0
                            : static_cast<std::int32_t>((x * 29 + y * 17 + p * 200 + (row * 2 + column) * 40) % 1000) - 500;
            coder.line(line);
            for (std::uint32_t x = 0; x < width; ++x) {
              const std::size_t at = (2 * std::size_t{row * plane_tile_height + y} + (p >> 1)) * coding.width +
                                     2 * (column * plane_tile_width + x) + (p & 1);
              expected[at] = static_cast<std::uint16_t>(
                  std::clamp<std::int64_t>(std::int64_t{kMiddle} + coder.decoded()[x], 0, kMost));
            }
          }
          tile.planes.push_back({.bands = {{.data = coder.bytes()}}, .partial = c.predicted,
                                 .rounded_bits = c.rounded_bits});
        }
        tiles.push_back(tile);
      }
    expect_unpacks_to(path, cr3::file(coding, tiles), expected);
  }
}

// One level of the reversible 5/3 wavelet a camera's encoder takes, in
// place over `n` samples `stride` apart: each odd sample less the mean of
// its even neighbours, then each even sample plus a quarter of its odd
// neighbours, the line mirrored at its ends; lows first, then highs.
void forward_53(std::int32_t *x, std::size_t n, std::size_t stride) {
  if (n < 2) return;
  std::vector<std::int32_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = x[i * stride];
  const auto even = [&](std::size_t i) { return v[i < n ? i : 2 * (n - 1) - i]; };
  std::vector<std::int32_t> d(n / 2), l((n + 1) / 2);
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = v[2 * i + 1] - ((even(2 * i) + even(2 * i + 2)) >> 1);
  for (std::size_t i = 0; i < l.size(); ++i) {
    const std::int32_t before = d[i > 0 ? i - 1 : 0], after = d[std::min(i, d.size() - 1)];
    l[i] = v[2 * i] + ((before + after + 2) >> 2);
  }
  for (std::size_t i = 0; i < l.size(); ++i) x[i * stride] = l[i];
  for (std::size_t i = 0; i < d.size(); ++i) x[(l.size() + i) * stride] = d[i];
}

// A C-RAW of one tile whose planes are a picture made as a camera makes
// it: each plane transformed, a level at a time (its columns, then its
// rows, then the low part again), and its bands coded at a step of 1. The
// decoder unpacks the very picture, photosite by photosite, at one to
// three levels, of even and of odd sides. A level's band high across and
// its band high down are of one size where the level's sides are even:
// the planes of odd width, of odd height and of sides that turn odd only
// at a deeper level are where the band walk's sizes of the two are told
// apart.
TEST(RawCr3, ACrawCodedAsACamerasEncoderCodesItUnpacksToItsPicture) {
  TempDir dir;
  const fs::path path = dir / "a.cr3";
  constexpr std::int32_t kMiddle = 1 << 13;
  for (const cr3::Coding &coding :
       {coding_of(64, 48, 64, 48, 1), coding_of(96, 64, 96, 64, 2), coding_of(128, 96, 128, 96, 3),
        coding_of(90, 70, 90, 70, 3), coding_of(90, 64, 90, 64, 1), coding_of(64, 70, 64, 70, 1),
        coding_of(100, 76, 100, 76, 2), coding_of(100, 76, 100, 76, 3)}) {
    SCOPED_TRACE(std::to_string(coding.width) + " x " + std::to_string(coding.height) + ", " +
                 std::to_string(coding.levels) + " levels");
    const std::size_t w = coding.width / 2, h = coding.height / 2;
    std::vector<std::uint16_t> expected(std::size_t{coding.width} * coding.height);
    cr3::Tile tile;
    for (std::uint32_t p = 0; p < 4; ++p) {
      std::vector<std::int32_t> plane(w * h);
      for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
          const std::int32_t v = static_cast<std::int32_t>((x * 53 + y * 31 + p * 400) % 1500 + (x * y) % 7 * 40) - 800;
          plane[y * w + x] = v;
          expected[(2 * y + (p >> 1)) * coding.width + 2 * x + (p & 1)] = static_cast<std::uint16_t>(kMiddle + v);
        }
      // The bands of each level, the largest first: where they lie in the
      // transformed plane (x, y, width, lines).
      std::vector<std::array<std::size_t, 4>> bands;
      std::size_t lw = w, lh = h;
      for (std::uint32_t level = 0; level < coding.levels; ++level) {
        for (std::size_t x = 0; x < lw; ++x) forward_53(&plane[x], lh, w);
        for (std::size_t y = 0; y < lh; ++y) forward_53(&plane[y * w], lw, 1);
        const std::size_t low_w = (lw + 1) / 2, low_h = (lh + 1) / 2;
        // The loader's order within a level: high across, high down, both.
        bands.push_back({low_w, low_h, lw - low_w, lh - low_h});
        bands.push_back({0, low_h, low_w, lh - low_h});
        bands.push_back({low_w, 0, lw - low_w, low_h});
        lw = low_w, lh = low_h;
      }
      bands.push_back({0, 0, lw, lh});
      std::reverse(bands.begin(), bands.end());
      cr3::Plane coded{.partial = true};
      for (std::size_t b = 0; b < bands.size(); ++b) {
        const auto [bx, by, bw, bh] = bands[b];
        Cr3BandCoder coder(static_cast<std::uint32_t>(bw), b == 0);
        std::vector<std::int32_t> line(bw);
        for (std::size_t y = 0; y < bh; ++y) {
          std::copy_n(&plane[(by + y) * w + bx], bw, line.begin());
          coder.line(line);
        }
        coded.bands.push_back({.data = coder.bytes()});
      }
      tile.planes.push_back(coded);
    }
    expect_unpacks_to(path, cr3::file(coding, {tile}), expected);
  }
}

Bytes read_bytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A real camera's CR3 (an EOS M50's, whose boxes exiftool keeps for its
// tests, its picture data taken out: 6288 x 4056 photosites in two tiles
// across of four planes at 14 bits, no wavelet levels, a media header of
// 216 bytes and tile flags that say no tiles at all), made whole with
// media data coded to its main track's coding: the decoder unpacks the
// samples its codes hold, and the road opens it.
TEST(RawCr3, ARealCamerasCr3MadeWholeOpensAsThePictureItsCodesHold) {
  const fs::path source = syn::camera_header_path("libimage-exiftool-perl", "CanonRaw.cr3");
  ASSERT_TRUE(fs::exists(source)) << source << ": run scripts/setup, which fetches exiftool's source package";
  const cr3::RealCr3 real(read_bytes(source));
  const cr3::Coding &coding = real.coding;
  ASSERT_EQ(std::vector<std::uint32_t>({coding.version, coding.width, coding.height, coding.tile_width,
                                        coding.tile_height, coding.bits, coding.planes, coding.levels}),
            std::vector<std::uint32_t>({0x100, 6288, 4056, 3144, 4056, 14, 4, 0}));
  EXPECT_EQ(coding.tile_flags, std::uint8_t{0});
  const std::vector<cr3::Tile> tiles = craw_tiles(coding);
  Bytes header;
  const Bytes data = cr3::media_data(tiles, header);
  ASSERT_EQ(header.size(), coding.media_header_bytes) << "the media header the camera's coding names";
  // Each plane a colour of the 2 x 2 cell, its tiles side by side.
  constexpr std::int32_t kMiddle = 1 << 13;
  const std::uint32_t plane_width = coding.width / 2, tile_width = coding.tile_width / 2;
  std::vector<std::uint16_t> expected(std::size_t{coding.width} * coding.height);
  for (std::uint32_t p = 0; p < 4; ++p)
    for (std::uint32_t y = 0; y < coding.height / 2; ++y)
      for (std::uint32_t x = 0; x < plane_width; ++x)
        expected[(2 * y + (p >> 1)) * coding.width + 2 * x + (p & 1)] =
            static_cast<std::uint16_t>(kMiddle + coefficient(x / tile_width, p, 0, x % tile_width, y));
  TempDir dir;
  expect_unpacks_to(dir / "a.cr3", real.whole(cr3::joined({header, data})), expected);
}

// The raw samples the decoder alone unpacks from the CR3 `bytes` written at
// `path`.
std::vector<std::uint16_t> unpacked_samples(const fs::path &path, const Bytes &bytes) {
  syn::write_file(path, bytes);
  LibRaw raw;
  EXPECT_EQ(raw.open_file(path.c_str()), LIBRAW_SUCCESS);
  EXPECT_EQ(raw.unpack(), LIBRAW_SUCCESS);
  EXPECT_EQ(raw.error_count(), 0);
  const std::uint16_t *samples = raw.imgdata.rawdata.raw_image;
  if (samples == nullptr) return {};
  return std::vector<std::uint16_t>(samples, samples + std::size_t{raw.imgdata.sizes.raw_width} *
                                                           raw.imgdata.sizes.raw_height);
}

// A real camera's CR3 of the coding's second version (an EOS R6's, whose
// boxes exiv2 keeps for its tests, its picture data taken out: 3584 x 2386
// photosites in one tile of four planes at 14 bits, three wavelet levels,
// a media header of 872 bytes), made whole with media data of that version
// coded to its main track's coding (its tile's table of steps, its bands'
// headers of the version): the decoder unpacks the samples of its twin of
// the first version, and the road opens it, one picture on one processor
// and on several.
TEST(RawCr3, ARealCamerasCr3OfTheSecondVersionMadeWholeOpensAsItsTwin) {
  const fs::path source = syn::camera_header_path("exiv2", "Canon-R6-pruned.CR3");
  ASSERT_TRUE(fs::exists(source)) << source << ": run scripts/setup, which fetches exiv2's source package";
  const cr3::RealCr3 real(read_bytes(source));
  const cr3::Coding &coding = real.coding;
  ASSERT_EQ(std::vector<std::uint32_t>({coding.version, coding.width, coding.height, coding.tile_width,
                                        coding.tile_height, coding.bits, coding.planes, coding.levels}),
            std::vector<std::uint32_t>({0x200, 3584, 2386, 3584, 2386, 14, 4, 3}));
  Bytes header;
  const Bytes data = cr3::media_data(craw_tiles(coding), header, true);
  // The camera's media header is a few bytes longer than the headers it
  // holds: the loader reads them from its start, and the data after it all.
  ASSERT_LE(header.size(), coding.media_header_bytes);
  header.resize(*coding.media_header_bytes, 0);
  TempDir dir;
  cr3::Coding first = coding;
  first.version = 0x100, first.media_header_bytes.reset(), first.tile_flags.reset();
  const std::vector<std::uint16_t> twin = unpacked_samples(dir / "twin.cr3", craw(first));
  ASSERT_EQ(twin.size(), std::size_t{coding.width} * coding.height);
  const Bytes whole = real.whole(cr3::joined({header, data}));
  expect_unpacks_to(dir / "a.cr3", whole, twin);
  const RawEnding one = opened(dir / "a.cr3", whole, 1);
  ASSERT_TRUE(one.samples) << one.text;
  EXPECT_EQ(opened(dir / "a.cr3", whole, 4).samples, one.samples);
}

// The coding's header and the media header as the loader reads them, each
// of their faults refused by name before it runs: a media header that the
// loader would read inside its critical section past the media or past the
// file (which ended the process), of a size its buffer wraps (which wrote
// past it), tiles the headers do not hold (which it decoded from memory it
// never set up), a band of no data (whose plane it left unwritten), and a
// band whose data end before its lines or drive its quantisation outside
// its table (a picture that changed from run to run).
TEST(RawCr3, ACr3CutShortOrDamagedIsRefusedByNameBeforeItsLoaderRuns) {
  TempDir dir;
  const fs::path path = dir / "a.cr3";
  const std::string cut_short = path.string() + ": the file is cut short: its raw data end before its picture does";
  const std::string damaged = path.string() + ": the raw data is damaged: ";
  const cr3::Coding plain = coding_of(64, 48, 64, 48, 0), levels = coding_of(64, 48, 64, 48, 1);
  const Bytes whole = craw(plain);
  const auto with_coding = [&](const std::function<void(cr3::Coding &)> &edit) {
    cr3::Coding coding = plain;
    edit(coding);
    return craw(coding);
  };
  const auto edited = [&](const cr3::Coding &coding, const std::function<void(std::vector<cr3::Tile> &)> &edit,
                          const Craw &how = {}) {
    std::vector<cr3::Tile> tiles = craw_tiles(coding, how);
    edit(tiles);
    return cr3::file(coding, tiles);
  };
  // The media data's bytes: its header's, then its bands'.
  const std::uint32_t media_bytes = [&] {
    Bytes header;
    const std::size_t data = cr3::media_data(craw_tiles(plain), header).size();
    return static_cast<std::uint32_t>(header.size() + data);
  }();
  const std::string media_text = std::to_string(media_bytes);
  const struct {
    const char *what;
    Bytes bytes;
    std::string text;
  } cases[] = {
      {"whole", whole, "a picture"},
      {"its media header a byte more than its media data",
       with_coding([&](cr3::Coding &c) { c.media_header_bytes = media_bytes + 1; }),
       damaged + "its media header of " + std::to_string(media_bytes + 1) + " bytes is larger than its media data, " +
           media_text + " bytes"},
      {"its media header past the end of the file",
       with_coding([&](cr3::Coding &c) { c.media_header_bytes = media_bytes + 4096; }),
       damaged + "its media header of " + std::to_string(media_bytes + 4096) +
           " bytes is larger than its media data, " + media_text + " bytes"},
      {"its media header of 0x7FFFFFFF bytes", with_coding([](cr3::Coding &c) { c.media_header_bytes = 0x7FFFFFFF; }),
       damaged + "its media header of 2147483647 bytes is larger than its media data, " + media_text + " bytes"},
      {"its media header of 0x80000000 bytes", with_coding([](cr3::Coding &c) { c.media_header_bytes = 0x80000000; }),
       damaged + "its media header of 2147483648 bytes is larger than its media data, " + media_text + " bytes"},
      {"its media header of 0xFFFFFFFF bytes", with_coding([](cr3::Coding &c) { c.media_header_bytes = 0xFFFFFFFF; }),
       damaged + "its media header of 4294967295 bytes is larger than its media data, " + media_text + " bytes"},
      {"its media header smaller than its headers",
       with_coding([](cr3::Coding &c) { c.media_header_bytes = 12 + 4 * 24 - 10; }),
       damaged + "its tile 1's plane 4's band 1's header runs past the end of its media header, 98 bytes"},
      {"cut inside its media header", Bytes(whole.begin(), whole.end() - (media_bytes - 92)), cut_short},
      {"cut inside its last band", Bytes(whole.begin(), whole.end() - 3), cut_short},
      {"its tiles 32 photosites wide in a picture of 64", with_coding([](cr3::Coding &c) { c.tile_width = 32; }),
       damaged + "its coding's tiles of 32 x 48 photosites over its picture of 64 x 48 are smaller than the "
                 "decoder's least tile, 44 x 44"},
      {"its tiles 46 photosites high in a picture of 48", with_coding([](cr3::Coding &c) { c.tile_height = 46; }),
       damaged + "its coding's tiles of 64 x 46 photosites over its picture of 64 x 48 leave a last tile of 64 x 2, "
                 "smaller than the decoder's least tile, 44 x 44"},
      {"tiles of half its picture over the headers of one", with_coding([](cr3::Coding &c) {
         c.width = 128, c.height = 96;
         c.media_header_bytes = 12 + 4 * 24;
       }),
       damaged + "its tile 2's header runs past the end of its media header, 108 bytes"},
      {"a band of 0 bytes", edited(plain, [](auto &t) { t[0].planes[1].bands[0].data.clear(); }),
       damaged + "its tile 1's plane 2's band 1 holds no data, which leaves the plane's picture unwritten"},
      {"a band of 1 byte", edited(plain, [](auto &t) { t[0].planes[1].bands[0].data.resize(1); }),
       damaged + "its tile 1's plane 2's band 1's data end before its lines do"},
      {"a band all padding",
       edited(plain, [](auto &t) {
         auto &band = t[0].planes[2].bands[0];
         band.padding = static_cast<std::uint32_t>(band.data.size());
       }),
       damaged + "its tile 1's plane 3's band 1 holds no data, which leaves the plane's picture unwritten"},
      {"a band's padding more than its bytes",
       edited(plain, [](auto &t) { t[0].planes[2].bands[0].padding = 0x7FF; }),
       damaged + "its tile 1's plane 3's band 1's padding of 2047 bytes is more than its " +
           std::to_string(craw_tiles(plain)[0].planes[2].bands[0].data.size()) + " bytes"},
      {"a band's padding beyond the bits that held it before",
       edited(plain, [](auto &t) { t[0].planes[2].bands[0].padding = 0x40000; }),
       damaged + "its tile 1's plane 3's band 1's padding of 262144 bytes is more than its " +
           std::to_string(craw_tiles(plain)[0].planes[2].bands[0].data.size()) + " bytes"},
      {"a tile's header of 10 bytes", edited(plain, [](auto &t) { t[0].header_length = 10; }),
       damaged + "its tile 1's header gives its length as 10 bytes, which the decoder does not read"},
      {"a tile's header marked as the second version's", edited(plain, [](auto &t) { t[0].zeros = 0x4000; }),
       damaged + "its tile 1's header sets bytes that its coding leaves zero"},
      {"a plane's header with bytes set after its flags", edited(plain, [](auto &t) { t[0].planes[1].zeros = 1; }),
       damaged + "its tile 1's plane 2's header sets bytes that its coding leaves zero"},
      {"a band's size more than its plane's",
       edited(plain, [](auto &t) { t[0].planes[0].size = 4; }),
       damaged + "its tile 1's plane 1's band 1 runs past the end of its plane"},
      {"a plane's size more than its tile's", edited(plain, [](auto &t) { t[0].size = 4; }),
       damaged + "its tile 1's plane 1 runs past the end of its tile"},
      // The decoder's parser takes no track of such a coding for raw data.
      {"its media header of no bytes", with_coding([](cr3::Coding &c) { c.media_header_bytes = 0; }),
       path.string() + ": Unsupported file format or not RAW file"},
      {"its coding of a third version", with_coding([](cr3::Coding &c) { c.version = 0x300; }),
       path.string() + ": Unsupported file format or not RAW file"},
      {"a plane misnumbered", edited(plain, [](auto &t) { t[0].planes[3].number = 2; }),
       damaged + "its tile 1's plane 4's header numbers it 3"},
      {"a band misnumbered", edited(levels, [](auto &t) { t[0].planes[0].bands[2].number = 1; }),
       damaged + "its tile 1's plane 1's band 3's header numbers it 2"},
      {"a plane of wavelet levels that rounds its samples",
       edited(levels, [](auto &t) { t[0].planes[0].rounded_bits = 1; }),
       damaged + "its tile 1's plane 1's header rounds its samples, which a plane of wavelet levels cannot"},
      {"its levels' data driving a band's quantisation below the table",
       edited(levels, [](auto &) {}, {.changes = true, .lowest = 0, .change = [](std::uint32_t) { return -1; }}),
       damaged + "its tile 1's plane 1's band 1's data drive its quantisation to -1 at its line 1, outside the "
                 "decoder's steps (0 to 35)"},
      {"its levels' data driving a band's quantisation past the table",
       edited(levels, [](auto &) {},
              {.changes = true, .lowest = 34, .change = [](std::uint32_t y) { return y == 1 ? 2 : 0; }}),
       damaged + "its tile 1's plane 1's band 1's data drive its quantisation to 36 at its line 2, outside the "
                 "decoder's steps (0 to 35)"},
      {"a band's quantisation past the table", edited(levels, [](auto &) {}, {.others = 36}),
       damaged + "its tile 1's plane 1's band 2's data drive its quantisation to 36 at its line 1, outside the "
                 "decoder's steps (0 to 35)"},
  };
  const auto ending_text = [&](const Bytes &bytes, int threads) {
    const RawEnding ending = opened(path, bytes, threads);
    return ending.samples ? std::string("a picture") : ending.text;
  };
  for (int threads : {1, 4})
    for (const auto &c : cases) {
      EXPECT_EQ(ending_text(c.bytes, threads), c.text) << c.what << ", " << threads << " threads";
    }
}

// A run's count whose remainder takes it past the samples left of its line,
// which the loader counts an error for and leaves the plane at, is told
// whichever way the band is coded; a run that ends at the line's end is
// whole. The one line's codes: a run, eight more of its ones (which count
// 12 samples and take its parameter to where 2 bits of remainder follow),
// its end, and a remainder of 3: 16 samples.
TEST(RawCr3, ABandWhoseRunPassesTheEndOfItsLineIsTold) {
  const std::vector<std::uint8_t> data = {0xFF, 0xB0};
  const struct {
    const char *what;
    bool predicted;
    std::int32_t rounding;
  } codings[] = {{"as it is", false, 0}, {"predicted", true, 0}, {"predicted, rounded by 2", true, 2}};
  for (const auto &coding : codings)
    for (std::uint32_t width : {16u, 15u, 14u}) {
      SCOPED_TRACE(std::string(coding.what) + ", " + std::to_string(width) + " samples wide");
      const Cr3Band band{.width = width, .lines = 1, .predicted = coding.predicted, .rounding = coding.rounding};
      EXPECT_EQ(cr3_band_fault(band, data),
                width == 16 ? std::nullopt : std::optional<std::string>("codes run past its lines"));
    }
}

// The loader keeps a block of memory of a pool of 511 for each tile's
// plane and each band of data, and fails the plane (losing the block) when
// it needs one more: of tiles of 44 x 44
// photosites (four planes, every band holding data), as many as the pool
// holds open, and one more is refused.
TEST(RawCr3, ACr3OfMoreTilesAndBandsThanTheDecoderKeepsIsRefusedByName) {
  TempDir dir;
  const fs::path path = dir / "a.cr3";
  const struct {
    std::uint32_t levels, most_tiles, blocks_of_one_more;
  } cases[] = {{0, 63, 513}, {1, 25, 521}, {2, 15, 513}, {3, 11, 529}};
  for (int threads : {1, 4})
    for (const auto &c : cases) {
      SCOPED_TRACE(std::to_string(c.levels) + " levels, " + std::to_string(threads) + " threads");
      const RawEnding most = opened(path, craw(coding_of(44 * c.most_tiles, 44, 44, 44, c.levels)), threads);
      EXPECT_TRUE(most.samples) << most.text;
      EXPECT_EQ(opened(path, craw(coding_of(44 * (c.most_tiles + 1), 44, 44, 44, c.levels)), threads).text,
                path.string() + ": a CR3 of more tiles and bands than the decoder decodes (its loader would keep " +
                    std::to_string(c.blocks_of_one_more) + " blocks of memory, of the 511 it can)");
    }
}


// The loader lays its tiles out from the sizes of the tiles and of the
// picture alone: the coding's flags of tiles across and down, whatever
// they say (a real camera's two tiles across, an EOS M50's, say none),
// change nothing of the picture.
TEST(RawCr3, TheCodingsFlagsOfTilesAcrossAndDownChangeNothing) {
  TempDir dir;
  const fs::path path = dir / "a.cr3";
  for (const cr3::Coding &tiled : {coding_of(64, 48, 64, 48, 0), coding_of(128, 48, 64, 48, 0),
                                   coding_of(64, 96, 64, 48, 1), coding_of(128, 96, 64, 48, 3)}) {
    SCOPED_TRACE(std::to_string(tiled.width) + " x " + std::to_string(tiled.height) + " in tiles of " +
                 std::to_string(tiled.tile_width) + " x " + std::to_string(tiled.tile_height));
    const RawEnding as_made = opened(path, craw(tiled));
    ASSERT_TRUE(as_made.samples) << as_made.text;
    for (std::uint8_t flags : {0x00, 0x80, 0x40, 0xC0}) {
      cr3::Coding coding = tiled;
      coding.tile_flags = flags;
      EXPECT_EQ(opened(path, craw(coding)).samples, as_made.samples) << "flags " << int{flags};
    }
  }
}

// Encoding 3 makes the photosites' colours from all four planes at once,
// through a buffer the loader keeps only for samples of more than 8 bits
// but writes whatever their bits (below 9 through a null pointer, which
// ends the program): such a CR3 is refused by name before its loader runs,
// on one processor as on several, and one of 9 bits or more opens. The
// decoder's parser takes no coding of four planes at 8 bits.
TEST(RawCr3, ACr3OfEncoding3BelowNineBitsIsRefusedByNameBeforeItsLoaderRuns) {
  TempDir dir;
  const fs::path path = dir / "a.cr3";
  for (std::uint32_t bits : {1u, 4u, 7u, 8u, 9u, 12u, 14u})
    for (int threads : {1, 4}) {
      SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(threads) + " threads");
      cr3::Coding coding = coding_of(64, 48, 64, 48, 0);
      coding.encoding = 3, coding.bits = bits;
      const RawEnding ending = opened(path, craw(coding), threads);
      if (bits >= 9) {
        EXPECT_TRUE(ending.samples) << ending.text;
      } else if (bits == 8) {
        EXPECT_EQ(ending.text, path.string() + ": Unsupported file format or not RAW file");
      } else {
        EXPECT_EQ(ending.text, path.string() + ": a CR3 of encoding 3 with samples of " + std::to_string(bits) +
                                   (bits == 1 ? " bit" : " bits") + ", which the decoder does not decode");
      }
    }
}

// A flat frame (a camera pointed at the bare light panel, or a clipped
// light source) codes every line of every band as a run: hundreds of
// photosites a byte. The band walk reads every line of it whole, and it
// opens as its one level, with and without wavelet levels, in one tile
// or many, on one processor as on several.
TEST(RawCr3, AFlatFrameOpensAsItsOneLevel) {
  TempDir dir;
  const fs::path path = dir / "a.cr3";
  // The levels about the middle of the samples' bits: the middle itself,
  // and a clipped white at the top of 14 bits (a constant plane's lowest
  // band at every wavelet level, whose other bands are none). A large
  // frame codes a byte for more than 64 photosites.
  const struct {
    const char *what;
    cr3::Coding coding;
    std::int32_t level;
    bool dense;
  } cases[] = {
      {"no levels, four tiles", coding_of(128, 96, 64, 48, 0), 0, false},
      {"no levels, four tiles, clipped", coding_of(128, 96, 64, 48, 0), 8191, false},
      {"three levels, four tiles", coding_of(128, 96, 64, 48, 3), 0, false},
      {"three levels, one tile, clipped", coding_of(128, 96, 128, 96, 3), 8191, false},
      {"no levels, one tile of 1024 x 768", coding_of(1024, 768, 1024, 768, 0), 0, true},
      {"no levels, two tiles of 512 x 768, clipped", coding_of(1024, 768, 512, 768, 0), 8191, true},
      {"two levels, one tile of 1024 x 768, clipped", coding_of(1024, 768, 1024, 768, 2), 8191, true},
      {"three levels, two tiles of 512 x 768", coding_of(1024, 768, 512, 768, 3), 0, true},
  };
  for (const auto &c : cases)
    for (int threads : {1, 4}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(threads) + " threads");
      // Its lowest band one level, every other band none.
      const Craw how{.coefficients = [&](std::size_t, std::uint32_t, std::size_t band, std::uint32_t, std::uint32_t) {
        return band == 0 ? c.level : 0;
      }};
      const std::vector<cr3::Tile> tiles = craw_tiles(c.coding, how);
      std::size_t coded = 0;
      for (const cr3::Tile &tile : tiles)
        for (const cr3::Plane &plane : tile.planes)
          for (const cr3::Band &band : plane.bands) coded += band.data.size();
      if (c.dense) EXPECT_LT(coded * 64, std::size_t{c.coding.width} * c.coding.height) << "coded less densely";
      const RawEnding ending = opened(path, cr3::file(c.coding, tiles), threads);
      ASSERT_TRUE(ending.samples) << ending.text;
      EXPECT_EQ(*std::min_element(ending.samples->begin(), ending.samples->end()),
                *std::max_element(ending.samples->begin(), ending.samples->end()));
    }
}

// A tile's quantisation parameters (the coding's second version), one for
// every 8 columns and 2 rows, decode whole from their codes as the loader
// reads them; data that end before them, and a parameter below 0 (which the
// loader reads before its table of steps) or of steps past 31 bits, are
// told, whatever the tile's sides and levels.
TEST(RawCr3, ATilesQuantisationStepsAreWalkedAsTheLoaderReadsThem) {
  const struct {
    std::uint32_t width, height;
  } tiles[] = {{64, 48}, {90, 35}, {1792, 1193}};
  for (const auto &tile : tiles)
    for (int levels : {1, 3}) {
      SCOPED_TRACE(std::to_string(tile.width) + " x " + std::to_string(tile.height) + ", " + std::to_string(levels) +
                   " levels");
      const std::uint32_t across = (tile.width + 7) / 8, down = (tile.height + 1) / 2;
      std::vector<std::int32_t> parameters(std::size_t{across} * down);
      for (std::size_t i = 0; i < parameters.size(); ++i)
        parameters[i] = static_cast<std::int32_t>(40 + (i * 7 + i / across * 3) % 23) - (i % 97 == 5 ? 30 : 0);
      const Bytes whole = cr3_quantisation_data(parameters, across);
      EXPECT_EQ(cr3_quantisation_fault(tile.width, tile.height, levels, whole), std::nullopt);
      EXPECT_EQ(cr3_quantisation_fault(tile.width, tile.height, levels, Bytes(whole.begin(), whole.end() - 2)),
                "quantisation data end before its steps do");
      std::vector<std::int32_t> edited = parameters;
      edited[across + 1] = -1;
      EXPECT_EQ(cr3_quantisation_fault(tile.width, tile.height, levels, cr3_quantisation_data(edited, across)),
                "quantisation data give a parameter of -1 at its row 2 and column 2, outside the decoder's steps (0 to "
                "185)");
      // A code escapes to 8 bits at most: the steps that far up are coded
      // by small steps from parameters already high.
      edited.assign(parameters.size(), 130);
      edited.back() = 186;
      EXPECT_EQ(cr3_quantisation_fault(tile.width, tile.height, levels, cr3_quantisation_data(edited, across)),
                "quantisation data give a parameter of 186 at its row " + std::to_string(down) + " and column " +
                    std::to_string(across) + ", outside the decoder's steps (0 to 185)");
      edited.back() = 185;
      EXPECT_EQ(cr3_quantisation_fault(tile.width, tile.height, levels, cr3_quantisation_data(edited, across)),
                std::nullopt);
    }
  EXPECT_EQ(cr3_quantisation_fault(64, 48, 0, cr3_quantisation_data(std::vector<std::int32_t>(8 * 24, 40), 8)),
            "quantisation steps are of a coding without wavelet levels, which has none");
}

cr3::Coding second_version(cr3::Coding coding) {
  coding.version = 0x200;
  return coding;
}

// A C-RAW of the coding's second version (Canon's cameras since 2020), its
// tiles' tables of quantisation steps and its bands' headers of that
// version, opens as one picture whatever the team of threads and whatever
// the heap held: with steps of 1 and 2, whatever its tables hold, the very
// picture of its twin of the first version; with its tables' steps, another.
// The decoder alone unpacks it without an error.
TEST(RawCr3, ACrawOfTheSecondVersionOpensAsOnePictureItsStepsMake) {
  TempDir dir;
  const fs::path path = dir / "a.cr3";
  const struct {
    const char *what;
    cr3::Coding coding;
  } cases[] = {
      {"one level, one tile", coding_of(64, 48, 64, 48, 1)},
      {"three levels, one tile of odd sides", coding_of(90, 70, 90, 70, 3)},
      {"two levels, two tiles across", coding_of(128, 96, 64, 96, 2)},
      {"three levels, three tiles across of uneven sides", coding_of(300, 120, 120, 120, 3)},
      {"no levels, two tiles across", coding_of(128, 48, 64, 48, 0)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const RawEnding twin = opened(path, craw(c.coding));
    ASSERT_TRUE(twin.samples) << twin.text;
    const cr3::Coding coding = second_version(c.coding);
    const Bytes whole = craw(coding);
    EXPECT_EQ(unpacked_samples(path, whole).size(), std::size_t{c.coding.width} * c.coding.height);
    const RawEnding one = opened(path, whole, 1);
    EXPECT_EQ(one.samples, twin.samples) << one.text;
    expect_one_picture(path, whole, one);
    if (c.coding.levels == 0) continue;
    const RawEnding stepped = opened(path, craw(coding, {.multiplier = 8}));
    ASSERT_TRUE(stepped.samples) << stepped.text;
    EXPECT_NE(stepped.samples, one.samples) << "its tables' steps";
    EXPECT_EQ(opened(path, craw(coding, {.multiplier = 8}), 4).samples, stepped.samples);
  }
}

// The second version's headers and tables of steps as the loader reads
// them, each fault refused by name before it runs: a table that ends before
// its steps, or gives a parameter outside the loader's table (which it
// reads before its table, or shifts past an integer's bits), a tile's long
// header not marked so or naming more steps than its tile holds, a band's
// header setting what the coding leaves zero; tiles of steps in two rows,
// whose steps the loader reads outside their tables; encoding 3 about a
// middle of no bits, which the loader shifts by -1.
TEST(RawCr3, ACrawOfTheSecondVersionDamagedIsRefusedByNameBeforeItsLoaderRuns) {
  TempDir dir;
  const fs::path path = dir / "a.cr3";
  const std::string damaged = path.string() + ": the raw data is damaged: ";
  const cr3::Coding one_tile = second_version(coding_of(64, 48, 64, 48, 1));
  const auto edited = [&](const cr3::Coding &coding, const std::function<void(std::vector<cr3::Tile> &)> &edit,
                          const Craw &how = {}) {
    std::vector<cr3::Tile> tiles = craw_tiles(coding, how);
    edit(tiles);
    return cr3::file(coding, tiles);
  };
  // A code escapes to 8 bits at most: a parameter that far out is coded by
  // a small step from the others.
  const auto with_parameter = [](std::int32_t at_last, std::int32_t others) {
    return Craw{.parameter = [=](std::size_t, std::uint32_t column, std::uint32_t row) {
      return column == 3 && row == 11 ? at_last : others;
    }};
  };
  cr3::Coding median_0 = second_version(coding_of(64, 48, 64, 48, 0)), median_17 = median_0, median_14 = median_0;
  median_0.encoding = median_17.encoding = median_14.encoding = 3;
  median_0.median_bits = 0, median_17.median_bits = 17, median_14.median_bits = 14;
  const struct {
    const char *what;
    Bytes bytes;
    std::string text;
  } cases[] = {
      {"whole", craw(one_tile), "a picture"},
      {"its table of steps two bytes short",
       edited(one_tile, [](auto &t) { t[0].steps->resize(t[0].steps->size() - 2); }),
       damaged + "its tile 1's quantisation data end before its steps do"},
      {"a parameter of -1", craw(one_tile, with_parameter(-1, 4)),
       damaged + "its tile 1's quantisation data give a parameter of -1 at its row 12 and column 4, outside the "
                 "decoder's steps (0 to 185)"},
      {"a parameter of 186", craw(one_tile, with_parameter(186, 130)),
       damaged + "its tile 1's quantisation data give a parameter of 186 at its row 12 and column 4, outside the "
                 "decoder's steps (0 to 185)"},
      {"a parameter of 185", craw(one_tile, with_parameter(185, 130)), "a picture"},
      {"its steps counted past its tile", edited(one_tile, [](auto &t) { t[0].steps_size = 1 << 20; }),
       damaged + "its tile 1's quantisation data and extra bytes run past the end of its tile"},
      {"extra bytes after its steps", edited(one_tile, [](auto &t) { t[0].extra = 6; }), "a picture"},
      {"a long tile header not marked so",
       edited(one_tile, [](auto &t) { t[0].steps.reset(), t[0].header_length = 16; }),
       damaged + "its tile 1's header does not mark its long form"},
      {"tiles of steps in two rows", craw(second_version(coding_of(128, 96, 128, 48, 1))),
       path.string() + ": a CR3 of the coding's second version whose tiles of quantisation steps lie in 2 rows, "
                       "which the decoder reads outside their tables"},
      {"tiles without steps in two rows", craw(second_version(coding_of(128, 96, 128, 48, 0))), "a picture"},
      {"encoding 3 about the middle of 0 bits", craw(median_0),
       path.string() + ": a CR3 of encoding 3 whose samples lie about the middle of 0 bits, which the decoder does "
                       "not decode"},
      // Past 16 bits the decoder's open takes no such coding.
      {"encoding 3 about the middle of 17 bits", craw(median_17), path.string() + ": Unsupported file format or not RAW file"},
      {"encoding 3 about the middle of 14 bits", craw(median_14), "a picture"},
  };
  for (int threads : {1, 4})
    for (const auto &c : cases) {
      const RawEnding ending = opened(path, c.bytes, threads);
      EXPECT_EQ(ending.samples ? std::string("a picture") : ending.text, c.text) << c.what << ", " << threads
                                                                                 << " threads";
    }
}

// The decoder's parser reads a coding's header box into a buffer of its
// own, 85 bytes, and its fields from there: the flag of its median bits at
// byte 56 once its extended header's flag is set, and the median bits at
// byte 84 once that flag is, each from a box that reaches it or ends just
// before it. A box that ends before a field its flags promise, at any
// length, leaves it unread (the samples' own bits taken for the median
// bits) or as the buffer held it (what an earlier track's box left there):
// it is refused by name, whatever the other tracks hold; its whole twin
// opens as one picture, the same beside any other track, and so does one
// whose extended header promises no median bits, ending before them.
TEST(RawCr3, ACodingHeaderEndingBeforeAFieldItsFlagsPromiseIsRefusedByName) {
  TempDir dir;
  const fs::path path = dir / "a.cr3";
  const std::string damaged = path.string() + ": the raw data is damaged: its coding's header of ";
  cr3::Coding main = coding_of(64, 48, 64, 48, 0);
  main.encoding = 3, main.median_bits = 9;
  // An earlier track of fewer bits, whose header leaves other median bits
  // in the parser's buffer.
  cr3::Coding earlier = main;
  earlier.bits = 10, earlier.median_bits = 12;
  const auto with_header = [&](std::uint32_t bytes, const std::vector<cr3::Coding> &others) {
    cr3::Coding coding = main;
    coding.header_bytes = bytes;
    return cr3::file(coding, craw_tiles(coding), others);
  };
  const RawEnding whole = opened(path, with_header(85, {}), 1);
  ASSERT_TRUE(whole.samples) << whole.text;
  const auto refused = [&](std::uint32_t bytes) {
    const bool before_flag = bytes <= 56;
    const std::uint32_t at = before_flag ? 56 : 84;
    return damaged + std::to_string(bytes) + " bytes ends before " +
           (before_flag ? "the flag of its median bits, its byte 56, which its extended header holds"
                        : "its median bits, its byte 84, which its flags say it holds") +
           (bytes == at ? " and the decoder reads" : "");
  };
  std::vector<std::pair<std::uint32_t, std::string>> cases = {{85, ""}, {100, ""}};
  // From the least box the parser reads.
  for (std::uint32_t bytes = 40; bytes <= 84; ++bytes) cases.emplace_back(bytes, refused(bytes));
  for (const auto &[bytes, text] : cases)
    for (const auto &others : {std::vector<cr3::Coding>{}, std::vector<cr3::Coding>{earlier}})
      for (int threads : {1, 4}) {
        SCOPED_TRACE(std::to_string(bytes) + " bytes, " + std::to_string(others.size()) + " other tracks, " +
                     std::to_string(threads) + " threads");
        const RawEnding ending = opened(path, with_header(bytes, others), threads);
        if (text.empty())
          EXPECT_EQ(ending.samples, whole.samples) << ending.text;
        else
          EXPECT_EQ(ending.text, text);
      }
  // The median bits' flag cleared: the samples' own 14 bits about whose
  // middle encoding 3 puts them, here the picture of a coding of 14.
  cr3::Coding fourteen = main;
  fourteen.median_bits = 14;
  const RawEnding of_fourteen = opened(path, cr3::file(fourteen, craw_tiles(fourteen)), 1);
  ASSERT_TRUE(of_fourteen.samples) << of_fourteen.text;
  for (std::uint32_t bytes : {57u, 60u, 84u}) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes, no median bits promised");
    Bytes file = with_header(bytes, {earlier});
    const auto name = std::find_end(file.begin(), file.end(), std::begin("CMP1"), std::end("CMP1") - 1);
    ASSERT_NE(name, file.end());
    name[4 + 56] = 0;
    EXPECT_EQ(opened(path, file, 1).samples, of_fourteen.samples);
  }
}

// The decoder's parser goes from box to box by their sizes, taken on
// trust: a box whose size points back (a 64-bit one the parser takes for
// a negative number) sends it over the movie's box again and again, each
// time counting its track anew until its count wraps and it writes before
// its table of tracks, which ends the program (or its memory pool runs
// out, by the run). Such a box, one smaller than its own header, one that
// runs past the box it lies in, and one of size 0 below the top level, is
// refused by name before the parser runs, on every run; a box of a sound
// size in its place opens as the picture without it.
TEST(RawCr3, ACr3WhoseBoxesPointBackOrPastTheBoxTheyLieInIsRefusedByNameBeforeTheParserRuns) {
  TempDir dir;
  const fs::path path = dir / "a.cr3";
  const std::string damaged = path.string() + ": the raw's header is damaged: ";
  const Bytes whole = craw(coding_of(64, 48, 64, 48, 0));
  const RawEnding picture = opened(path, whole, 1);
  ASSERT_TRUE(picture.samples) << picture.text;
  const auto at_of = [&](const char *name) {
    const auto found = std::search(whole.begin(), whole.end(), name, name + 4);
    return static_cast<std::uint64_t>(found - whole.begin()) - 4;
  };
  const std::uint64_t movie = at_of("moov"), track = at_of("trak"), end = whole.size();
  // The file with a box of `size` (a 64-bit one after a 32-bit 1, where
  // `long_size`) and `contents` bytes of zeros after its header at its end.
  const auto with_last_box = [&](std::uint64_t size, bool long_size, std::size_t contents) {
    Bytes file = whole;
    cr3::put_be(file, file.size(), long_size ? 1 : static_cast<std::uint32_t>(size), 4);
    file.insert(file.end(), {'f', 'r', 'e', 'e'});
    if (long_size) {
      cr3::put_be(file, file.size(), static_cast<std::uint32_t>(size >> 32), 4);
      cr3::put_be(file, file.size(), static_cast<std::uint32_t>(size), 4);
    }
    file.resize(file.size() + contents, 0);
    return file;
  };
  // The file with the 32-bit size of its box at `at` written as `size`.
  const auto with_size = [&](std::uint64_t at, std::uint32_t size) {
    Bytes file = whole;
    cr3::put_be(file, at, size, 4);
    return file;
  };
  const auto number_at = [&](std::uint64_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | whole[at + i];
    return std::uint64_t{v};
  };
  // A track's box as long as to end 4 bytes past the movie's, and the 64-bit
  // size its first 8 bytes of contents (its media's box's size and name)
  // make.
  const std::uint64_t past_movie = movie + number_at(movie) - track + 4;
  const std::uint64_t track_long_size = number_at(track + 8) << 32 | number_at(track + 12);
  const std::string free_box = "its box \"free\" at byte " + std::to_string(end);
  const struct {
    const char *what;
    Bytes bytes;
    std::string text;  // empty: the picture
  } cases[] = {
      {"a last box of a sound 64-bit size", with_last_box(24, true, 8), ""},
      {"a last box of a sound size", with_last_box(16, false, 8), ""},
      {"a last box of size 0, to the end of the file", with_last_box(0, false, 8), ""},
      {"a 64-bit size back to the movie's box", with_last_box(0 - (end - movie), true, 0),
       damaged + free_box + " gives a size of " + std::to_string(0 - (end - movie)) +
           " bytes, which the decoder reads as one that points back"},
      {"a 64-bit size of its own box's start", with_last_box(0, true, 0),
       damaged + free_box + " gives a size of 0 bytes, smaller than its own header of 16"},
      {"a 64-bit size past any file", with_last_box(0x7FFFFFFFFFFFFFF0, true, 0),
       damaged + free_box + " gives a size of 9223372036854775792 bytes, which the decoder reads as one that points "
                            "back"},
      {"a 64-bit size smaller than its header", with_last_box(8, true, 0),
       damaged + free_box + " gives a size of 8 bytes, smaller than its own header of 16"},
      {"a size smaller than its header", with_last_box(4, false, 0),
       damaged + free_box + " gives a size of 4 bytes, smaller than its own header of 8"},
      {"its track's box past the movie's", with_size(track, static_cast<std::uint32_t>(past_movie)),
       damaged + "its box \"trak\" at byte " + std::to_string(track) + " of " + std::to_string(past_movie) +
           " bytes runs past the end of the box \"moov\" at byte " + std::to_string(movie) + " it lies in"},
      {"its track's box of size 0", with_size(track, 0),
       damaged + "its box \"trak\" at byte " + std::to_string(track) +
           " gives size 0, which only a box of the file's top level may give, for one that runs to the end of the "
           "file"},
      {"its track's box of a 64-bit size its contents make", with_size(track, 1),
       damaged + "its box \"trak\" at byte " + std::to_string(track) + " of " + std::to_string(track_long_size) +
           " bytes runs past the end of the box \"moov\" at byte " + std::to_string(movie) + " it lies in"},
  };
  for (const auto &c : cases)
    for (int threads : {1, 4}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(threads) + " threads");
      const RawEnding ending = opened(path, c.bytes, threads);
      if (c.text.empty())
        EXPECT_EQ(ending.samples, picture.samples) << ending.text;
      else
        EXPECT_EQ(ending.text, c.text);
    }
}

// The decoder's open takes a camera's raw of 15-bit samples for one of
// Canon's older small raws, so a CR3 of encoding 1 (which allows 15 bits)
// goes to that loader, which reads nothing of it: it is refused as the
// decoder's limit, not as damage; one of 14 bits opens.
TEST(RawCr3, ACr3OfEncoding1At15BitsIsRefusedAsTheDecodersLimit) {
  TempDir dir;
  const fs::path path = dir / "a.cr3";
  cr3::Coding coding = coding_of(128, 96, 64, 48, 2);
  coding.encoding = 1, coding.bits = 15;
  EXPECT_EQ(opened(path, craw(coding), 1).text,
            path.string() + ": a CR3 of encoding 1 with samples of 15 bits, which the decoder takes for a small raw "
                            "of three colours and does not decode");
  coding.bits = 14;
  const RawEnding fourteen = opened(path, craw(coding), 1);
  EXPECT_TRUE(fourteen.samples) << fourteen.text;
}

}  // namespace
}  // namespace korvel::raw_cr3
