// Raws of a camera's own format whose layout the decoder's loaders walk as
// the header states it: a staggered mosaic, whose picture sizes the
// decoder gives are not its mosaic's, is refused by name before anything
// walks it (and what walks a mosaic stays inside the decoder's buffer
// whatever sizes it gives); slices of lossless-JPEG data that do not fit
// the picture, as the loader of its form (a mosaic, or a subsampled raw of
// luma and chroma) reads them, are refused by name, and slices that do open
// as the picture laid out without them.
#include <gtest/gtest.h>
#include <libraw/libraw.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bayer_mosaic.h"
#include "dng.h"
#include "film_base_gains.h"
#include "lossless_jpeg.h"
#include "raw_ending.h"
#include "temp_dir.h"

// A namespace of its own: the suite's files are built as one unit.
namespace korvel::raw_camera_layout {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using namespace korvel::testing;
using Bytes = std::vector<std::uint8_t>;

void put(Bytes &file, std::size_t at, std::uint32_t v, int size, bool big_endian) {
  if (file.size() < at + size) file.resize(at + size, 0);
  for (int i = 0; i < size; ++i)
    file[at + i] = static_cast<std::uint8_t>(v >> (8 * (big_endian ? size - 1 - i : i)));
}
void append(Bytes &file, const std::string &text) { file.insert(file.end(), text.begin(), text.end()); }

// A SuperCCD camera's raw as the decoder reads it: the maker's header (its
// model at byte 28; where its preview, its directory and its samples lie at
// bytes 84, 92 and 100), the preview's EXIF naming the maker, the maker's
// directory (the sensor's size, the picture's, and a layout whose
// photosites are staggered), then the sensor's 16-bit samples. The decoder
// gives the picture it makes of such a mosaic, turned by 45 degrees, a size
// larger than the sensor's rows.
constexpr std::uint16_t kSensorWidth = 128, kSensorHeight = 40;
Bytes staggered_raw() {
  Bytes file;
  append(file, "FUJIFILMCCD-RAW 0201FF000000FinePix S5Pro");
  file.resize(60, 0);
  append(file, "0100");
  file.resize(148, 0);
  const std::size_t preview = file.size();
  append(file, std::string("\xFF\xD8\xFF\xE1\0\0Exif\0\0", 12));
  const std::size_t tiff = file.size();
  append(file, std::string("MM\0*\0\0\0\x08", 8));
  put(file, tiff + 8, 1, 2, true);  // one entry: the make, after the directory
  put(file, tiff + 10, 271, 2, true);
  put(file, tiff + 12, 2, 2, true);
  put(file, tiff + 14, 9, 4, true);
  put(file, tiff + 18, 26, 4, true);
  put(file, tiff + 22, 0, 4, true);
  append(file, std::string("FUJIFILM\0", 9));
  const std::size_t directory = file.size();
  put(file, directory, 3, 4, true);
  const std::array<std::array<std::uint16_t, 3>, 3> entries = {{
      {0x100, kSensorHeight, kSensorWidth},  // the sensor's size
      {0x121, 36, 120},                      // the picture's
      {0x130, 0x0102, 0},                    // the layout: staggered photosites
  }};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t at = directory + 4 + 8 * i;
    put(file, at, entries[i][0], 2, true);
    put(file, at + 2, 4, 2, true);
    put(file, at + 4, entries[i][1], 2, true);
    put(file, at + 6, entries[i][2], 2, true);
  }
  const std::size_t samples = (file.size() + 15) / 16 * 16;
  file.resize(samples, 0);
  put(file, 84, static_cast<std::uint32_t>(preview), 4, true);
  put(file, 88, static_cast<std::uint32_t>(samples - preview), 4, true);
  put(file, 92, static_cast<std::uint32_t>(directory), 4, true);
  put(file, 96, static_cast<std::uint32_t>(samples - directory), 4, true);
  put(file, 100, static_cast<std::uint32_t>(samples), 4, true);
  put(file, 104, 2u * kSensorWidth * kSensorHeight, 4, true);
  for (std::uint32_t i = 0; i < std::uint32_t{kSensorWidth} * kSensorHeight; ++i)
    put(file, file.size(), 0x100 + (i * 7) % 512, 2, true);
  return file;
}

TEST(RawCameraLayout, AStaggeredMosaicIsRefusedByNameBeforeAnythingWalksIt) {
  TempDir dir;
  const fs::path path = dir / "a.raf";
  syn::write_file(path, staggered_raw());
  EXPECT_EQ(raw_ending(path).text, path.string() + ": the colour filter array is not a rectangular mosaic (a staggered "
                                                   "one, which the decoder turns by 45 degrees)");
}

// The same raw unpacked by the decoder itself, which the road never does:
// the sizes it gives are the turned picture's, more rows than its mosaic
// holds, and the film base's levels and the develop's mosaic are still read
// within the mosaic's buffer (the sanitized build stops at any read past it).
TEST(RawCameraLayout, TheMosaicIsWalkedWithinTheDecodersBufferWhateverPictureSizeItGives) {
  TempDir dir;
  const fs::path path = dir / "a.raf";
  syn::write_file(path, staggered_raw());
  LibRaw raw;
  ASSERT_EQ(raw.open_file(path.c_str()), LIBRAW_SUCCESS);
  ASSERT_EQ(raw.unpack(), LIBRAW_SUCCESS);
  const auto &sizes = raw.imgdata.sizes;
  ASSERT_EQ(sizes.raw_height, kSensorHeight);
  ASSERT_GT(sizes.height + sizes.top_margin, sizes.raw_height);
  ASSERT_NE(raw.imgdata.rawdata.raw_image, nullptr);
  for (float gain : film_base_gains(raw)) EXPECT_TRUE(gain > 0.0f && gain <= 1.0f) << gain;
  EXPECT_FALSE(BayerMosaic::of(raw).has_value());
}

// A camera's raw of lossless-JPEG data cut into slices, as one maker writes
// it: a TIFF naming the maker, whose one directory holds the JPEG as its
// strip (compression 6; the JPEG's frame gives the picture's size) and,
// where `stated`, the slices (tag 50752: a count of slices of one width,
// and the last slice's width, in samples across). The JPEG holds the
// picture slice by slice as `laid_out` cuts it, each slice row by row; none
// laid out, as rows of the picture. Its form is one of the maker's mosaics
// (12-bit photosites, two components of a column each, a sample a
// photosite) or one of its subsampled raws: 15-bit luma of a pair of
// pixels (sampling 0x21) or of a 2 x 2 square (0x22), and a sample each of
// two chroma components, the unit's samples taking its pair of columns; a
// maker note gives these the scales the decoder turns them into colours
// by. `components` and `sampling` give any other frame; a `stated_width`
// gives the picture's sizes in the directory too.
using Slices = std::array<std::uint16_t, 3>;
constexpr std::uint32_t kWidth = 96, kHeight = 64;
std::uint16_t photosite(std::uint32_t x, std::uint32_t y) {
  return static_cast<std::uint16_t>(600 + (x * 37 + y * 91 + (x / 8) * (y / 8) * 13) % 3000);
}
struct Form {
  std::uint32_t components;
  std::uint8_t sampling;
  unsigned precision;
  // The samples a pair of columns takes across.
  std::uint32_t pair_samples() const { return sampling == 0x11 ? 2 : (sampling >> 4) * (sampling & 15) + 2; }
};
constexpr Form kMosaic{2, 0x11, 12}, kLumaPairs{3, 0x21, 15}, kLumaSquares{3, 0x22, 15};

// The JPEG's samples: the picture's columns [first, last) of each slice in
// turn, unit by unit (a photosite; a subsampled raw's pair of columns, one
// or two rows down).
std::vector<std::uint16_t> picture_samples(const Form &form,
                                           const std::vector<std::pair<std::uint32_t, std::uint32_t>> &slices) {
  std::vector<std::uint16_t> samples;
  const std::uint32_t down = form.sampling & 15, across = form.sampling >> 4;
  for (const auto &[first, last] : slices)
    for (std::uint32_t y = 0; y < kHeight; y += down)
      for (std::uint32_t x = first; x < last; x += across) {
        if (form.sampling == 0x11) {
          samples.push_back(photosite(x, y));
          continue;
        }
        for (std::uint32_t dy = 0; dy < down; ++dy)
          for (std::uint32_t dx = 0; dx < across; ++dx)
            samples.push_back(static_cast<std::uint16_t>(photosite(x + dx, y + dy) * 3));
        // Chroma about the middle of the range, which the decoder takes off.
        samples.push_back(static_cast<std::uint16_t>(16384 - 300 + (x * 5 + y * 3) % 600));
        samples.push_back(static_cast<std::uint16_t>(16384 - 300 + (x * 3 + y * 7) % 600));
      }
  return samples;
}

struct Entry {
  std::uint16_t tag, type;
  std::uint32_t count, value;
};
void put_entry(Bytes &file, std::size_t at, const Entry &e) {
  put(file, at, e.tag, 2, false);
  put(file, at + 2, e.type, 2, false);
  put(file, at + 4, e.count, 4, false);
  put(file, at + 8, e.value, 4, false);
}

Bytes sliced_raw(std::optional<Slices> stated, std::optional<Slices> laid_out, const Form &form = kMosaic,
                 std::uint16_t stated_width = 0) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> columns;  // [first, last) of each slice
  if (laid_out) {
    const std::uint32_t pair = form.pair_samples();
    const std::uint32_t width = (*laid_out)[1] * 2 / pair, last = (*laid_out)[2] * 2 / pair;
    std::uint32_t x = 0;
    for (int i = 0; i < (*laid_out)[0]; ++i, x += width) columns.push_back({x, x + width});
    columns.push_back({x, x + last});
  } else {
    columns.push_back({0, kWidth});
  }
  const std::vector<std::uint16_t> samples = picture_samples(form, columns);
  const Bytes jpeg = form.sampling == 0x11 && form.components == 2
                         ? syn::lossless_jpeg(samples, kWidth / 2, kHeight, 2, form.precision)
                         : syn::lossless_jpeg(samples, kWidth, kHeight, form.components, form.precision, form.sampling);
  const bool subsampled = form.precision == 15;  // the bits the decoder tells the maker's subsampled raws by

  Bytes file;
  append(file, std::string("II*\0\x08\0\0\0", 8));
  std::vector<Entry> entries = {{259, 3, 1, 6}, {271, 2, 6, 0}, {272, 2, 15, 0}, {273, 4, 1, 0}, {279, 4, 1, 0}};
  if (subsampled) entries.push_back({34665, 4, 1, 0});
  if (stated) entries.push_back({50752, 3, 3, 0});
  // Sizes the directory states, which the decoder then takes over the
  // JPEG frame's (as it takes the samples stated, any but 3).
  if (stated_width != 0)
    entries.insert(entries.begin(), {{256, 3, 1, stated_width}, {257, 3, 1, kHeight}, {258, 3, 1, form.precision}});
  if (stated_width != 0) entries.insert(entries.begin() + 7, {277, 3, 1, 4});
  const std::size_t values = 8 + 2 + 12 * entries.size() + 4;
  file.resize(values, 0);
  append(file, std::string("Canon\0", 6));
  append(file, std::string("Canon EOS Test\0", 15));
  const std::size_t slices = file.size();
  if (stated)
    for (int i = 0; i < 3; ++i) put(file, slices + 2 * i, (*stated)[i], 2, false);
  // The EXIF directory, whose one entry is the maker note: a directory of
  // the camera's colour data (674 values, of which the decoder takes the
  // subsampled raw's four scales from the 78th on: 1024, a scale of 1).
  const std::size_t exif = (file.size() + 1) / 2 * 2, note = exif + 18, colour = note + 18;
  constexpr std::uint32_t kColourValues = 674;
  if (subsampled) {
    put(file, exif, 1, 2, false);
    put_entry(file, exif + 2, {37500, 7, 18 + 2 * kColourValues, static_cast<std::uint32_t>(note)});
    put(file, exif + 14, 0, 4, false);
    put(file, note, 1, 2, false);
    put_entry(file, note + 2, {0x4001, 3, kColourValues, static_cast<std::uint32_t>(colour)});
    put(file, note + 14, 0, 4, false);
    file.resize(colour + 2 * kColourValues, 0);
    for (int c = 0; c < 4; ++c) put(file, colour + 2 * (0x4e + c), 1024, 2, false);
  }
  const std::size_t data = (file.size() + 15) / 16 * 16;
  file.resize(data, 0);
  file.insert(file.end(), jpeg.begin(), jpeg.end());
  put(file, 8, static_cast<std::uint32_t>(entries.size()), 2, false);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Entry e = entries[i];
    if (e.tag == 271) e.value = values;
    if (e.tag == 272) e.value = values + 6;
    if (e.tag == 273) e.value = static_cast<std::uint32_t>(data);
    if (e.tag == 279) e.value = static_cast<std::uint32_t>(jpeg.size());
    if (e.tag == 34665) e.value = static_cast<std::uint32_t>(exif);
    if (e.tag == 50752) e.value = static_cast<std::uint32_t>(slices);
    put_entry(file, 10 + 12 * i, e);
  }
  return file;
}

// Raws of `form` whose JPEG is laid out by each case's slices, stated: the
// slices that fit open as the raw that states none, the others (their JPEG
// laid out as `laid_out_otherwise`) are refused by name.
struct SlicesCase {
  Slices slices;
  bool fit;
};
void expect_slices_judged(const Form &form, std::span<const SlicesCase> cases, const Slices &laid_out_otherwise) {
  TempDir dir;
  const fs::path path = dir / "a.cr2";
  syn::write_file(path, sliced_raw(std::nullopt, std::nullopt, form));
  const RawEnding rows = raw_ending(path);
  ASSERT_TRUE(rows.samples) << rows.text;
  EXPECT_EQ(rows.samples->size(), std::size_t{kWidth} * kHeight * 3);
  EXPECT_NE(std::count(rows.samples->begin(), rows.samples->end(), 0), std::ptrdiff_t(rows.samples->size()));

  for (const auto &c : cases) {
    const Slices laid_out = c.fit ? c.slices : laid_out_otherwise;
    syn::write_file(path, sliced_raw(c.slices, laid_out, form));
    const RawEnding ending = raw_ending(path);
    const std::string what = std::to_string(c.slices[0]) + ", " + std::to_string(c.slices[1]) + ", " +
                             std::to_string(c.slices[2]);
    if (c.fit) {
      EXPECT_EQ(ending.samples, rows.samples) << what << ": " << ending.text;
    } else {
      EXPECT_EQ(ending.text, path.string() + ": its slices (" + std::to_string(c.slices[0]) + " of " +
                                 std::to_string(c.slices[1]) + " photosites across and one of " +
                                 std::to_string(c.slices[2]) + ") do not fit its picture, 96 photosites across")
          << what;
    }
  }
}

TEST(RawCameraLayout, SlicesThatFitThePictureOpenAsItAndOthersAreRefusedByName) {
  const SlicesCase cases[] = {
      {{1, 48, 48}, true},    // two slices, as most of the maker's cameras cut theirs
      {{2, 32, 32}, true},    // three
      {{1, 40, 56}, true},    // a last slice of another width
      {{1, 0, 48}, false},    // a width of 0
      {{1, 48, 0}, false},    // a last width of 0
      {{1, 47, 48}, false},   // one off
      {{1, 48, 47}, false},   // the last one off
      {{1, 49, 48}, false},   // one too many
      {{0, 0, 0}, false},     // all set to 0
      {{0, 48, 48}, false},   // a count of 0
      {{0, 0, 96}, false},    // one slice of the whole width, stated with a width of 0
      {{2, 48, 48}, false},   // a count that adds up to more than the picture
      {{1, 96, 96}, false},   // widths twice the picture's
  };
  expect_slices_judged(kMosaic, cases, {1, 48, 48});
}

// A camera codes its mosaic in groups of a sample of each of the JPEG's two
// components and cuts its slices between them: slices that add up to the
// picture but end inside a group lay the group's samples into two slices,
// a scrambled picture, and are refused by name; slices of whole groups
// open as the raw that states none.
TEST(RawCameraLayout, SlicesThatSplitTheJpegsSampleGroupsAreRefusedByName) {
  TempDir dir;
  const fs::path path = dir / "a.cr2";
  syn::write_file(path, sliced_raw(std::nullopt, std::nullopt));
  const RawEnding rows = raw_ending(path);
  ASSERT_TRUE(rows.samples) << rows.text;
  const SlicesCase cases[] = {
      {{1, 48, 48}, true},   // as the camera cuts them
      {{1, 46, 50}, true},   // a last slice of another width, of whole groups
      {{3, 24, 24}, true},   // four slices
      {{2, 24, 48}, true},   // a last slice twice the others
      {{1, 47, 49}, false},  // odd widths that add up
      {{1, 45, 51}, false},
      {{2, 23, 50}, false},  // an odd width, the last one even
      {{2, 31, 34}, false},
  };
  for (const auto &c : cases) {
    syn::write_file(path, sliced_raw(c.slices, c.fit ? c.slices : Slices{1, 48, 48}));
    const RawEnding ending = raw_ending(path);
    const std::string slices = std::to_string(c.slices[0]) + " of " + std::to_string(c.slices[1]) +
                               " photosites across and one of " + std::to_string(c.slices[2]);
    if (c.fit)
      EXPECT_EQ(ending.samples, rows.samples) << slices << ": " << ending.text;
    else
      EXPECT_EQ(ending.text, path.string() + ": its slices (" + slices +
                                 ") split the groups of 2 samples its data are coded in");
  }
}

// A subsampled raw's slices are read in pairs of columns, each pair's
// samples across (4 for the luma of a pair of pixels, 192 a row of 96
// columns): only slices of whole pairs, the last no wider than the others,
// lay out its picture.
TEST(RawCameraLayout, ASubsampledRawsSlicesAreReadInPairsOfColumns) {
  const SlicesCase cases[] = {
      {{1, 96, 96}, true},    // two slices of 48 columns
      {{2, 64, 64}, true},    // three of 32
      {{1, 112, 80}, true},   // 56 columns and a last one of 40
      {{1, 0, 192}, false},   // a width of 0, which leaves the picture unwritten
      {{1, 192, 0}, false},   // a last width of 0
      {{0, 0, 0}, false},     // all set to 0
      {{0, 96, 96}, false},   // a count of 0
      {{0, 0, 192}, false},   // one slice of the whole width, stated with a width of 0
      {{1, 102, 90}, false},  // slices of an odd 51 columns, the last step's second column past the row
      {{1, 97, 95}, false},   // a width of no whole number of pairs
      {{1, 80, 112}, false},  // a last slice wider than the others, which the loader stops short of the edge
      {{1, 96, 92}, false},   // a pair short
      {{1, 96, 100}, false},  // a pair over
      {{2, 96, 96}, false},   // a count that adds up to more than the picture
      {{1, 192, 192}, false}, // widths twice the picture's
  };
  expect_slices_judged(kLumaPairs, cases, {1, 96, 96});
}

// The same for the luma of 2 x 2 squares, 6 samples a pair of columns.
TEST(RawCameraLayout, ASubsampledRawOfLumaSquaresHasItsSlicesReadInPairsOfColumns) {
  const SlicesCase cases[] = {
      {{1, 144, 144}, true},  // two slices of 48 columns
      {{2, 96, 96}, true},    // three of 32
      {{1, 192, 96}, true},   // 64 columns and a last one of 32
      {{1, 144, 140}, false}, // the last one off
      {{1, 147, 141}, false}, // a width of an odd 49 columns
      {{1, 0, 288}, false},   // a width of 0
      {{1, 96, 192}, false},  // a last slice wider than the others
  };
  expect_slices_judged(kLumaSquares, cases, {1, 144, 144});
}

// Its loader reads a subsampled raw in whole pairs of columns: a raw of an
// odd width (the directory's, over the frame's 96 columns) would keep the
// picture's last column unwritten.
TEST(RawCameraLayout, ASubsampledRawOfAnOddWidthIsRefusedByName) {
  TempDir dir;
  const fs::path path = dir / "a.cr2";
  syn::write_file(path, sliced_raw(std::nullopt, std::nullopt, kLumaPairs));
  const RawEnding framed = raw_ending(path);
  syn::write_file(path, sliced_raw(std::nullopt, std::nullopt, kLumaPairs, 96));
  const RawEnding even = raw_ending(path);
  ASSERT_TRUE(even.samples) << even.text;
  EXPECT_EQ(even.samples, framed.samples);
  syn::write_file(path, sliced_raw(std::nullopt, std::nullopt, kLumaPairs, 95));
  EXPECT_EQ(raw_ending(path).text,
            path.string() + ": its picture, 95 photosites across, is no whole number of the pairs of columns its data "
                            "are read in");
}

// A 15-bit raw of the maker is read by its loader of subsampled raws,
// which lays out nothing of a frame of other samples than a subsampled
// raw's: it returns without writing the picture for a mosaic's two
// components, and writes one row over the next for three lumas to a unit.
TEST(RawCameraLayout, AFrameNoSubsampledRawHasIsRefusedByNameBeforeItsLoaderRuns) {
  TempDir dir;
  const fs::path path = dir / "a.cr2";
  for (const Form &form : {Form{2, 0x11, 15}, Form{3, 0x31, 15}}) {
    syn::write_file(path, sliced_raw(std::nullopt, std::nullopt, form));
    EXPECT_EQ(raw_ending(path).text, path.string() + ": the raw data is damaged") << int{form.sampling};
  }
}

}  // namespace
}  // namespace korvel::raw_camera_layout
