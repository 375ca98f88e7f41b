// Sony's lossless compressed ARWs as the decoder's Sony loader of tiles
// reads them: a whole one, its raw in the first directory or a
// sub-directory, its edge tiles coded whole past the raw's edge, opens as
// the picture of the samples its tiles code, one picture whatever the team
// of threads and whatever the heap held; one of exactly four tiles, which
// the decoder alone takes for another maker's four shots, opens as the
// same Sony raw; one cut short, or with a tile short, damaged, of a frame
// that does not fit it or where another is, is refused by name before the
// loader runs. An older compressed ARW opens as the photosites its loader
// writes: its picture ends with the raw's last whole block, and one that
// would keep too little of its width is refused by name.
#include <gtest/gtest.h>
#include <libraw/libraw.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dng.h"
#include "lossless_jpeg.h"
#include "one_picture.h"
#include "raw_cut_short.h"
#include "sony_arw.h"
#include "temp_dir.h"
#include "tiff_builder.h"

// A namespace of its own: the suite's files are built as one unit.
namespace korvel::raw_sony {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using namespace korvel::testing;
using Bytes = std::vector<std::uint8_t>;

// A mosaic of 14-bit samples with detail in every tile: no two tiles, and
// no two photosites of a unit, code alike.
std::vector<std::uint16_t> mosaic(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint16_t> samples(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x)
      samples[std::size_t{y} * width + x] =
          static_cast<std::uint16_t>((800 + x * 7 + y * 11 + (x * y) % 97 * 23 + (x % 2) * 700 + (y % 2) * 1100) % 16384);
  return samples;
}

syn::SonyLosslessArw arw_of(std::uint32_t width, std::uint32_t height, std::uint32_t tile_width,
                            std::uint32_t tile_length, bool in_sub_directory = false) {
  syn::SonyLosslessArw arw;
  arw.width = width, arw.height = height, arw.tile_width = tile_width, arw.tile_length = tile_length;
  arw.in_sub_directory = in_sub_directory;
  arw.samples = mosaic(width, height);
  return arw;
}

// The raw samples the decoder alone unpacks from `bytes`; none when it
// does not unpack them without an error.
std::optional<std::vector<std::uint16_t>> unpacked_alone(const fs::path &path, const Bytes &bytes) {
  syn::write_file(path, bytes);
  LibRaw raw;
  if (raw.open_file(path.c_str()) != LIBRAW_SUCCESS || raw.unpack() != LIBRAW_SUCCESS || raw.error_count() != 0 ||
      raw.imgdata.rawdata.raw_image == nullptr)
    return std::nullopt;
  const std::uint16_t *samples = raw.imgdata.rawdata.raw_image;
  return std::vector<std::uint16_t>(samples,
                                    samples + std::size_t{raw.imgdata.sizes.raw_width} * raw.imgdata.sizes.raw_height);
}

// A whole lossless ARW unpacks, in the decoder alone, to exactly the samples
// its tiles code, its raw in the first directory or a sub-directory, of
// whole tiles or with edge tiles coded past the raw's edge on the right,
// at the bottom or both; the road opens it as one picture, the same
// however the same samples are tiled and wherever the raw's directory is.
TEST(RawSony, AWholeLosslessArwOpensAsThePictureOfTheSamplesItsTilesCode) {
  TempDir dir;
  const fs::path path = dir / "a.arw";
  const struct {
    const char *what;
    std::uint32_t width, height, tile_width, tile_length;
    bool in_sub_directory;
  } cases[] = {
      {"whole tiles, the first directory's", 768, 384, 256, 256, false},
      {"edge tiles, a sub-directory's", 1000, 600, 256, 256, true},
      {"edge tiles on the right only", 200, 128, 64, 64, false},
      {"edge tiles at the bottom only, tiles not square", 256, 150, 128, 64, true},
      {"a single tile larger than the raw", 120, 90, 128, 128, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const syn::SonyLosslessArw arw = arw_of(c.width, c.height, c.tile_width, c.tile_length, c.in_sub_directory);
    const Bytes whole = syn::sony_lossless_arw(arw).bytes;
    EXPECT_EQ(unpacked_alone(dir / "alone.arw", whole), arw.samples);
    const RawEnding one = opened(path, whole, 1);
    ASSERT_TRUE(one.samples) << one.text;
    EXPECT_EQ(one.samples->size(), std::size_t{c.width} * c.height * 3);
    EXPECT_GT(*std::max_element(one.samples->begin(), one.samples->end()),
              *std::min_element(one.samples->begin(), one.samples->end()));
    expect_one_picture(path, whole, one);
    syn::SonyLosslessArw other = arw;
    other.tile_width = other.tile_length = 32;
    other.in_sub_directory = !arw.in_sub_directory;
    EXPECT_EQ(opened(path, syn::sony_lossless_arw(other).bytes).samples, one.samples)
        << "the same samples in tiles of 32, the raw's directory moved";
  }
}

// The decoder alone reads a raw of exactly four tile offsets as the four
// uncompressed shots of a Sinar back, whatever its maker, and finds the
// file cut short; the road reads it as the Sony raw it is: the picture of
// the same samples in any other count of tiles, set up as Sony's raws of
// its size are (at 4288 photosites across, 32 columns fewer in the
// picture).
TEST(RawSony, ALosslessArwOfFourTilesOpensAsASonyRaw) {
  TempDir dir;
  const fs::path path = dir / "a.arw";
  const struct {
    const char *what;
    std::uint32_t width, height, tile_width, tile_length, other_width, other_length;
    bool in_sub_directory;
    std::uint32_t picture_width;
  } cases[] = {
      {"four square tiles, the first directory's", 512, 384, 256, 256, 128, 128, false, 512},
      {"four tiles, the last ones at the edges, a sub-directory's", 500, 300, 256, 256, 64, 64, true, 500},
      {"four tiles of a raw 4288 across", 4288, 64, 2144, 32, 1072, 32, false, 4256},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const syn::SonyLosslessArw arw = arw_of(c.width, c.height, c.tile_width, c.tile_length, c.in_sub_directory);
    const syn::SonyArwFile four = syn::sony_lossless_arw(arw);
    ASSERT_EQ(four.tile_offsets.size(), 4u);
    EXPECT_EQ(unpacked_alone(dir / "alone.arw", four.bytes), std::nullopt) << "the decoder alone read it";
    syn::SonyLosslessArw other = arw;
    other.tile_width = c.other_width, other.tile_length = c.other_length;
    const Bytes more = syn::sony_lossless_arw(other).bytes;
    EXPECT_EQ(unpacked_alone(dir / "alone.arw", more), arw.samples);
    const RawEnding one = opened(path, more, 1);
    ASSERT_TRUE(one.samples) << one.text;
    EXPECT_EQ(one.samples->size(), std::size_t{c.picture_width} * c.height * 3);
    const RawEnding ending = opened(path, four.bytes, 1);
    EXPECT_EQ(ending.samples, one.samples) << ending.text;
    expect_one_picture(path, four.bytes, one);
  }
}

// The lossless JPEG of `columns` x `rows` units of `components` samples of
// `bits` bits, each 0.
Bytes flat_frame(std::uint32_t columns, std::uint32_t rows, std::uint32_t components, unsigned bits) {
  return syn::lossless_jpeg(std::vector<std::uint16_t>(std::size_t{columns} * rows * components, 0), columns, rows,
                            components, bits);
}

// A lossless ARW cut short, whose tiles' data end before their end of
// image, are damaged, or hold frames that do not fit their tiles, or whose
// tiles or picture the loader cannot decode whole, is refused by name
// before the loader runs, on one processor as on several; each twin with
// the same tiles whole opens.
TEST(RawSony, ALosslessArwWhoseTilesTheLoaderCannotDecodeWholeIsRefusedByName) {
  TempDir dir;
  const fs::path path = dir / "a.arw";
  const std::string damaged = "the raw data is damaged: ";
  const std::string cut_short = raw_cut_short_text(path.string()).substr(path.string().size() + 2);
  const std::string undecoded = damaged + "the lossless-JPEG data of its tile 2 of 6 do not decode whole to an end of "
                                          "image inside the tile's bytes";
  const auto edited = [](std::size_t which, auto edit) {
    return [which, edit](std::size_t tile, Bytes coded) { return tile == which ? edit(coded) : coded; };
  };
  const struct {
    const char *what;
    std::function<void(syn::SonyLosslessArw &)> change;
    // How much of the file is kept, given the last tile's place and size.
    std::function<std::uint64_t(std::uint64_t offset, std::uint64_t bytes)> kept;
    std::string text;
  } cases[] = {
      {"cut inside its last tile", {}, [](std::uint64_t o, std::uint64_t b) { return o + b / 2; }, cut_short},
      {"cut where its last tile begins", {}, [](std::uint64_t o, std::uint64_t) { return o; }, cut_short},
      {"cut a byte into its last tile", {}, [](std::uint64_t o, std::uint64_t) { return o + 1; }, cut_short},
      {"its second tile where its last is, its count past the end of the file",
       [](syn::SonyLosslessArw &a) {
         a.stated_offset = [](std::size_t tile, const std::vector<std::uint64_t> &offsets) {
           return tile == 1 ? offsets.back() : offsets[tile];
         };
         a.stated_bytes = [](std::size_t tile, std::uint64_t bytes) { return tile == 1 ? 1u << 30 : bytes; };
       },
       {}, "the raw image's strips or tiles overlap"},
      {"a tile without its end of image",
       [&](syn::SonyLosslessArw &a) { a.edit_tile = edited(1, [](Bytes b) { return Bytes(b.begin(), b.end() - 2); }); },
       {}, undecoded},
      {"a tile's count short of its end of image",
       [](syn::SonyLosslessArw &a) {
         a.stated_bytes = [](std::size_t tile, std::uint64_t bytes) { return tile == 1 ? bytes - 1 : bytes; };
       },
       {}, undecoded},
      {"a tile's codes cut short in its middle",
       [&](syn::SonyLosslessArw &a) {
         a.edit_tile = edited(1, [](Bytes b) {
           Bytes cut(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2));
           cut.insert(cut.end(), {0xFF, 0xD9});
           return cut;
         });
       },
       {}, undecoded},
      {"a damaged byte in a tile's codes",
       [&](syn::SonyLosslessArw &a) {
         a.edit_tile = edited(1, [](Bytes b) {
           b[b.size() / 2] = b[b.size() / 2] == 0x5A ? 0x3C : 0x5A;
           return b;
         });
       },
       {}, undecoded},
      {"a tile of a frame of three components",
       [&](syn::SonyLosslessArw &a) { a.edit_tile = edited(1, [](Bytes) { return flat_frame(128, 128, 3, 14); }); },
       {}, damaged + "its tile 2 of 6 holds a lossless-JPEG frame of 3 components, not the four of a unit of 2 x 2 "
                     "photosites"},
      {"a tile of a frame of 12 bits",
       [&](syn::SonyLosslessArw &a) { a.edit_tile = edited(1, [](Bytes) { return flat_frame(128, 128, 4, 12); }); },
       {}, damaged + "its tile 2 of 6 holds a lossless-JPEG frame of 12 bits, not of the raw's 14"},
      {"a tile of a narrower frame",
       [&](syn::SonyLosslessArw &a) { a.edit_tile = edited(1, [](Bytes) { return flat_frame(120, 128, 4, 14); }); },
       {}, damaged + "its tile 2 of 6 holds a lossless-JPEG frame of 120 x 128 units of 2 x 2 photosites, not its "
                     "tile's 128 x 128"},
      {"a tile of a taller frame",
       [&](syn::SonyLosslessArw &a) { a.edit_tile = edited(1, [](Bytes) { return flat_frame(128, 130, 4, 14); }); },
       {}, damaged + "its tile 2 of 6 holds a lossless-JPEG frame of 128 x 130 units of 2 x 2 photosites, not its "
                     "tile's 128 x 128"},
      {"tiles of an odd width", [](syn::SonyLosslessArw &a) { a.tile_width = 255; }, {},
       damaged + "its tiles of 255 x 256 photosites are not of whole units of 2 x 2, which its loader decodes"},
      {"a raw of an odd width, all of which the picture reads",
       [](syn::SonyLosslessArw &a) {
         a.width = 767;
         a.samples = mosaic(767, a.height);
       },
       {}, damaged + "its raw of 767 x 384 photosites ends in an odd row or column, which its loader leaves undecoded"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    syn::SonyLosslessArw arw = arw_of(768, 384, 256, 256);
    ASSERT_TRUE(opened(path, syn::sony_lossless_arw(arw).bytes).samples) << "its whole twin";
    if (c.change) c.change(arw);
    syn::SonyArwFile file = syn::sony_lossless_arw(arw);
    if (c.kept) file.bytes.resize(c.kept(file.tile_offsets.back(), file.tile_bytes.back()));
    for (int threads : {1, 0}) {
      const RawEnding ending = opened(path, file.bytes, threads);
      EXPECT_FALSE(ending.samples) << threads << " threads";
      EXPECT_EQ(ending.text, path.string() + ": " + c.text) << threads << " threads";
    }
  }
}

// Sony's older compressed ARW as the decoder knows it (compression 32767,
// a byte a photosite, as most Sony bodies write it): a directory naming the
// camera over one strip of `width` x `height` bytes, blocks of 32
// photosites coded in 32 bytes, any of which decode; the picture the
// active area `active` gives (top, left, bottom, right), or the raw.
Bytes older_arw(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t> &active = {}) {
  syn::TiffBuilder tiff;
  tiff.add_longs(254, {0});
  tiff.add_longs(256, {width});
  tiff.add_longs(257, {height});
  tiff.add_shorts(258, {12});
  tiff.add_shorts(259, {32767});
  tiff.add_shorts(262, {32803});
  tiff.add_ascii(271, "SONY");
  tiff.add_ascii(272, "ILCE-7M3");
  tiff.add_shorts(277, {1});
  tiff.add_shorts(33421, {2, 2});
  tiff.add_bytes(33422, {0, 1, 1, 2});
  if (!active.empty()) tiff.add_longs(50829, active);
  Bytes file = tiff.head(std::uint64_t{width} * height);
  for (std::uint32_t i = 0; i < width * height; ++i) file.push_back(static_cast<std::uint8_t>(i * 151 + i / width * 7));
  return file;
}

// The loader of the older compressed coding decodes each row in blocks of
// 32 photosites, whole ones only, and the picture's rows from the raw's
// first: a raw of whole blocks opens as one picture whatever the team and
// the heap; one whose picture reads columns after its last whole block
// opens without them (as the DSLR-A350's 4600 columns do, 24 past the last
// block), one that would lose more than a quarter of its width to them, or
// that starts below the raw's first row, is refused by name; columns after
// the last block in a margin the picture does not read open.
TEST(RawSony, AnOlderCompressedArwOpensAsTheColumnsItsLoaderDecodes) {
  TempDir dir;
  const fs::path path = dir / "a.arw";
  const std::string damaged = path.string() + ": the raw data is damaged: ";
  const auto columns_left = [&](unsigned width, unsigned left) {
    return damaged + "its raw of " + std::to_string(width) + " columns ends in " + std::to_string(left) +
           " columns short of a block of 32 photosites, which the loader of its coding leaves undecoded";
  };
  const struct {
    std::uint32_t width, height;
    std::vector<std::uint32_t> active;
    std::uint32_t picture_width, picture_height;
    std::string text;  // empty: the picture opens
  } cases[] = {
      {1024, 64, {}, 1024, 64, ""},
      {1024, 64, {0, 0, 60, 1024}, 1024, 60, ""},
      {1000, 64, {0, 0, 64, 992}, 992, 64, ""},
      {1000, 64, {}, 992, 64, ""},
      {1023, 64, {}, 992, 64, ""},
      {1000, 64, {0, 0, 64, 993}, 992, 64, ""},
      {4600, 32, {}, 4576, 32, ""},
      {2000, 64, {0, 1940, 64, 2000}, 0, 0, columns_left(2000, 16)},
      {60, 32, {}, 0, 0, columns_left(60, 28)},
      {1024, 64, {2, 0, 64, 1024}, 0, 0,
       damaged + "its picture starts at row 2 of its raw, and the loader of its coding decodes only its picture's 62 "
                 "rows from the raw's first"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " +
                 std::to_string(c.active.size()) + " values of an active area");
    const Bytes file = older_arw(c.width, c.height, c.active);
    const RawEnding one = opened(path, file, 1);
    if (!c.text.empty()) {
      EXPECT_EQ(one.text, c.text);
      continue;
    }
    ASSERT_TRUE(one.samples) << one.text;
    EXPECT_EQ(one.samples->size(), std::size_t{c.picture_width} * c.picture_height * 3);
    EXPECT_GT(*std::max_element(one.samples->begin(), one.samples->end()),
              *std::min_element(one.samples->begin(), one.samples->end()));
    expect_one_picture(path, file, one);
  }
}

}  // namespace
}  // namespace korvel::raw_sony
