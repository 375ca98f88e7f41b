// Phase One's raws (IIQ) as the decoder's loaders of the backs' codings
// read them: a whole one of coding 1, 2 or 3 opens as the picture the
// decoder makes of it with the back's calibration applied, which its
// develop reads from the file after the unpack, one picture whatever the
// team of threads and whatever the heap held, at a real back's size too;
// one whose layout its loader would read or write outside its buffers, or
// decode from values never set, is refused by name before the loader runs.
#include <gtest/gtest.h>
#include <libraw/libraw.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "camera_headers.h"
#include "dng.h"
#include "one_picture.h"
#include "phase_one_iiq.h"
#include "raw_cut_short.h"
#include "temp_dir.h"

// A namespace of its own: the suite's files are built as one unit.
namespace korvel::raw_phase_one {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using namespace korvel::testing;
using Bytes = std::vector<std::uint8_t>;

// A mosaic whose four colours are alike in every unit of 2 x 2 (so that
// the film base's gains are 1, whatever is added to every sample), from
// `least` up, with detail across the raw.
std::vector<std::uint16_t> mosaic(std::uint32_t width, std::uint32_t height, std::uint16_t least) {
  std::vector<std::uint16_t> samples(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t u = x / 2, v = y / 2;
      samples[std::size_t{y} * width + x] = static_cast<std::uint16_t>(least + (u * 37 + v * 91 + u * v % 97 * 13) % 3000);
    }
  return samples;
}

syn::PhaseOneIiq iiq_of(std::uint32_t format, std::uint32_t width, std::uint32_t height) {
  syn::PhaseOneIiq iiq;
  iiq.format = format;
  iiq.sixth_coding = format == 6;
  iiq.width = width, iiq.height = height;
  iiq.left = 4, iiq.top = 2, iiq.picture_width = width - 8, iiq.picture_height = height - 4;
  iiq.black = 256;
  iiq.samples = mosaic(width, height, 700);
  return iiq;
}

// How much a coding's loader multiplies its samples by.
std::uint16_t unpacked_scale(std::uint32_t format) { return format >= 3 ? 4 : 1; }

// A calibration block of one polynomial curve (tag 0x41A) that adds
// `offset` to every sample once its black is taken off.
Bytes curve_adding(float offset) {
  Bytes value;
  for (float coefficient : {offset, 0.0f, 0.0f, 0.0f}) {
    const auto bits = std::bit_cast<std::uint32_t>(coefficient);
    for (int i = 0; i < 4; ++i) value.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  return syn::phase_one_calibration({{0x41A, value}});
}

// What the decoder alone makes of the raw `bytes` up to its develop's
// steps: the raw's samples as its loader unpacked them, and the image its
// develop starts from, the calibration applied; none when it does not
// open, unpack and take the raw to that image without an error.
struct Alone {
  std::vector<std::uint16_t> unpacked;
  std::vector<std::uint16_t> image;
};
std::optional<Alone> decoded_alone(const fs::path &path, const Bytes &bytes) {
  syn::write_file(path, bytes);
  LibRaw raw;
  if (raw.open_file(path.c_str()) != LIBRAW_SUCCESS || raw.unpack() != LIBRAW_SUCCESS || raw.error_count() != 0)
    return std::nullopt;
  const auto &sizes = raw.imgdata.sizes;
  const std::uint16_t *samples = raw.imgdata.rawdata.raw_image;
  Alone alone{{samples, samples + std::size_t{sizes.raw_width} * sizes.raw_height}, {}};
  if (raw.raw2image() != LIBRAW_SUCCESS) return std::nullopt;
  const auto *image = &raw.imgdata.image[0][0];
  alone.image.assign(image, image + 4 * std::size_t{sizes.iwidth} * sizes.iheight);
  return alone;
}

// A calibration block of one table of levels (tag 0x412) of `across` x 1
// levels and 1 x 1 more, all 0 (which correct no sample), its level 0.
Bytes levels_table(std::uint32_t across) {
  Bytes value;
  const auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) value.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  for (std::uint32_t size : {0u, across, 1u, 1u, 1u, 0u, 0u, 0u, 0u}) put(size, 4);
  put(0, 2);
  for (std::uint32_t i = 0; i < across + 1; ++i) put(0, 4);  // the levels
  for (std::uint32_t i = 0; i < across + 1; ++i) put(0, 2);  // their steps
  return syn::phase_one_calibration({{0x412, value}});
}

// A whole IIQ of coding 1, 2 or 3 opens as the decoder makes it: with the
// curve of its calibration block applied (the picture of a twin with no
// block and the curve's sum added to its samples), or without a block, or
// with one of no length, as its samples are; the decoder alone unpacks
// exactly its samples and takes the calibration as the road does.
TEST(RawPhaseOne, AWholeIiqOpensWithItsCalibrationApplied) {
  TempDir dir;
  const fs::path path = dir / "a.iiq";
  constexpr std::uint16_t kAdded = 400;
  for (std::uint32_t format : {1u, 2u, 3u, 6u}) {
    SCOPED_TRACE("coding " + std::to_string(format));
    const std::uint16_t scale = unpacked_scale(format);
    const syn::PhaseOneIiq plain = iiq_of(format, 96, 64);
    syn::PhaseOneIiq calibrated = plain, no_length = plain, raised = plain;
    calibrated.calibration = no_length.calibration = curve_adding(kAdded);
    no_length.calibration_length = 0;
    for (std::uint16_t &s : raised.samples) s = static_cast<std::uint16_t>(s + kAdded / scale);

    const Bytes whole = syn::phase_one_iiq(calibrated);
    const std::optional<Alone> alone = decoded_alone(dir / "alone.iiq", whole);
    ASSERT_TRUE(alone) << "the decoder alone did not decode it";
    std::vector<std::uint16_t> unpacked = plain.samples;
    for (std::uint16_t &s : unpacked) s = static_cast<std::uint16_t>(s * scale);
    EXPECT_EQ(alone->unpacked, unpacked);
    const std::optional<Alone> raised_alone = decoded_alone(dir / "alone.iiq", syn::phase_one_iiq(raised));
    ASSERT_TRUE(raised_alone);
    EXPECT_EQ(alone->image, raised_alone->image) << "the decoder alone applied the curve";

    const RawEnding one = opened(path, whole, 1);
    ASSERT_TRUE(one.samples) << one.text;
    EXPECT_EQ(one.samples->size(), std::size_t{plain.picture_width} * plain.picture_height * 3);
    EXPECT_EQ(opened(path, syn::phase_one_iiq(raised)).samples, one.samples) << "the curve not applied";
    expect_one_picture(path, whole, one);
    const RawEnding as_they_are = opened(path, syn::phase_one_iiq(plain));
    ASSERT_TRUE(as_they_are.samples) << as_they_are.text;
    EXPECT_NE(as_they_are.samples, one.samples);
    EXPECT_EQ(opened(path, syn::phase_one_iiq(no_length)).samples, as_they_are.samples) << "a block of no length";
  }
}

// A real back's IIQ (a Credo 40's, whose header exiftool keeps for its
// tests, its picture data taken out: 7372 x 5536 photosites of coding 3
// and the back's calibration block) made whole: the decoder alone unpacks
// exactly its samples, and its calibration makes another image than the
// same file's with a block of no length; the road opens it.
TEST(RawPhaseOne, ARealBacksIiqMadeWholeOpens) {
  const fs::path source = syn::camera_header_path("libimage-exiftool-perl", "PhaseOne.iiq");
  ASSERT_TRUE(fs::exists(source)) << source << ": run scripts/setup, which fetches exiftool's source package";
  std::ifstream in(source, std::ios::binary);
  const Bytes header{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  constexpr std::uint32_t kWidth = 7372, kHeight = 5536;
  const std::vector<std::uint16_t> samples = mosaic(kWidth, kHeight, 900);
  const Bytes whole = syn::phase_one_iiq_of_header(header, samples);
  TempDir dir;
  const fs::path path = dir / "a.iiq";
  const std::optional<Alone> alone = decoded_alone(path, whole);
  ASSERT_TRUE(alone) << "the decoder alone did not decode it";
  std::vector<std::uint16_t> unpacked = samples;
  for (std::uint16_t &s : unpacked) s = static_cast<std::uint16_t>(s * 4);
  EXPECT_TRUE(alone->unpacked == unpacked);
  // The block's length is its entry's third word: the entry is the 57th
  // of the directory at byte 1624 of the header at byte 8.
  Bytes no_length = whole;
  constexpr std::size_t kLength = 8 + 1624 + 8 + 16 * 56 + 8;
  ASSERT_EQ(no_length[kLength] | no_length[kLength + 1] << 8, 1320);
  no_length[kLength] = no_length[kLength + 1] = 0;
  const std::optional<Alone> uncalibrated = decoded_alone(path, no_length);
  ASSERT_TRUE(uncalibrated);
  EXPECT_FALSE(uncalibrated->image == alone->image) << "the back's calibration changes nothing";
  const RawEnding ending = opened(path, whole);
  ASSERT_TRUE(ending.samples) << ending.text;
  EXPECT_EQ(ending.samples->size(), std::size_t{7320} * 5484 * 3);
}

// The file of a raw whose calibration the develop reads is held to the
// state it was judged in until then.
TEST(RawPhaseOne, AFileChangedBeforeTheDevelopReadsItsCalibrationIsRefused) {
  TempDir dir;
  const fs::path path = dir / "a.iiq";
  syn::PhaseOneIiq iiq = iiq_of(3, 96, 64);
  iiq.calibration = curve_adding(400);
  syn::write_file(path, syn::phase_one_iiq(iiq));
  UnpackedRaw unpacked = raw_folder_unpack_raw(path);
  std::ofstream(path, std::ios::binary | std::ios::app) << 'x';
  try {
    raw_folder_develop_raw(std::move(unpacked));
    ADD_FAILURE() << "developed";
  } catch (const Failure &failure) {
    EXPECT_EQ(std::string(failure.what()), path.string() + ": the file changed while it was read");
  }
}

// Where the rows of a compressed IIQ written by `phase_one_iiq` start: its
// data end the file, after the table of the rows' offsets.
std::size_t first_row_at(const syn::PhaseOneIiq &iiq, const Bytes &file) {
  std::vector<std::uint32_t> offsets;
  const auto rows = iiq.sixth_coding ? syn::phase_one_sixth_rows : syn::phase_one_compressed_rows;
  return file.size() - rows(iiq.samples, iiq.width, iiq.height, offsets).size();
}

// Layouts the loaders would read or write outside their buffers, or decode
// from values never set (the decoder alone decodes them with undefined
// behaviour), are refused by name before the loader runs; their whole
// twins open.
TEST(RawPhaseOne, ALayoutItsLoaderCannotReadSoundlyIsRefusedByName) {
  TempDir dir;
  const fs::path path = dir / "a.iiq";
  const std::string damaged = path.string() + ": the raw data is damaged: ";
  const syn::PhaseOneIiq compressed = iiq_of(3, 96, 64);
  const Bytes whole = syn::phase_one_iiq(compressed);
  const std::size_t rows = first_row_at(compressed, whole);
  const auto edited = [](Bytes file, auto edit) {
    edit(file);
    return file;
  };
  const syn::PhaseOneIiq sixth = iiq_of(6, 96, 64);
  const Bytes sixth_whole = syn::phase_one_iiq(sixth);
  const std::size_t sixth_rows = first_row_at(sixth, sixth_whole), sixth_table = sixth_rows - 4 * 64;
  const auto row_entry = [&](Bytes &f, std::size_t row, std::uint32_t offset) {
    for (int i = 0; i < 4; ++i) f[sixth_table + 4 * row + i] = static_cast<std::uint8_t>(offset >> (8 * i));
  };
  // The byte count of the data: the eighth entry's, as `phase_one_iiq`
  // writes it.
  constexpr std::size_t kDataBytes = 24 + 16 * 7 + 8;
  const std::uint32_t bytes = static_cast<std::uint32_t>(sixth_whole.size() - sixth_rows);
  ASSERT_EQ(sixth_whole[kDataBytes] | sixth_whole[kDataBytes + 1] << 8, bytes);
  const auto data_bytes = [&](Bytes &f, int more) {
    const std::uint32_t count = bytes + static_cast<std::uint32_t>(more);
    for (int i = 0; i < 4; ++i) f[kDataBytes + i] = static_cast<std::uint8_t>(count >> (8 * i));
  };
  const auto entry_of = [&](std::size_t row) {
    return std::uint32_t{sixth_whole[sixth_table + 4 * row]} | std::uint32_t{sixth_whole[sixth_table + 4 * row + 1]} << 8;
  };
  syn::PhaseOneIiq sixth_over_third = compressed;
  sixth_over_third.format = 6;
  const auto black_of = [&](std::uint32_t format, std::uint32_t black) {
    syn::PhaseOneIiq iiq = iiq_of(format, 96, 64);
    iiq.black = black;
    return syn::phase_one_iiq(iiq);
  };
  const std::string header = path.string() + ": the raw's header does not hold together: it gives a black level of ";
  const auto calibrated = [&](Bytes calibration) {
    syn::PhaseOneIiq iiq = compressed;
    iiq.calibration = std::move(calibration);
    return syn::phase_one_iiq(iiq);
  };
  const struct {
    const char *what;
    Bytes bytes;
    std::string text;  // empty: it opens
  } cases[] = {
      {"coding 3, even", whole, ""},
      {"coding 3 of an odd width", syn::phase_one_iiq(iiq_of(3, 97, 64)),
       damaged + "its raw of 97 columns is of an odd count, which the loader of its compressed coding cannot lay "
                 "its table of rows beside"},
      {"coding 3 of an odd height", syn::phase_one_iiq(iiq_of(3, 96, 63)), ""},
      {"coding 1 of an odd count", syn::phase_one_iiq(iiq_of(1, 97, 63)),
       damaged + "its raw of 97 x 63 photosites is of an odd count, whose last its loader unscrambles with the one "
                 "past the raw"},
      {"coding 2 of an odd count", syn::phase_one_iiq(iiq_of(2, 97, 63)),
       damaged + "its raw of 97 x 63 photosites is of an odd count, whose last its loader unscrambles with the one "
                 "past the raw"},
      {"coding 2 of an odd width, an even count", syn::phase_one_iiq(iiq_of(2, 97, 64)), ""},
      {"coding 0 of an odd count", syn::phase_one_iiq(iiq_of(0, 97, 63)), ""},
      {"coding 6, even", sixth_whole, ""},
      {"coding 6 of an odd width", syn::phase_one_iiq(iiq_of(6, 97, 64)), ""},
      {"coding 6 over coding 3's data", syn::phase_one_iiq(sixth_over_third),
       damaged + "its row 0 has codes that shift a sample's difference by 32 bits or more"},
      {"coding 6, two rows at one byte", edited(sixth_whole, [&](Bytes &f) { row_entry(f, 1, entry_of(0)); }),
       damaged + "its table of rows starts rows 0 and 1 at the same byte"},
      {"coding 6, a row after its data", edited(sixth_whole, [&](Bytes &f) { row_entry(f, 5, 0x7FFFFFFF); }),
       damaged + "its table of rows starts row 5 at or past the end of its data"},
      {"coding 6, the last row's codes past its data", edited(sixth_whole, [&](Bytes &f) { data_bytes(f, -8); }),
       damaged + "its row 63 has codes that run past its data"},
      {"coding 6, the last row longer than a row can be",
       edited(sixth_whole, [&](Bytes &f) { data_bytes(f, 3 * 96 + 2); }),
       damaged + "its row 63 has more bytes than a row of 96 photosites of its coding can"},
      // Its entry (the eleventh, of tag 0x21C) of another tag.
      {"coding 6 without its table of rows", edited(sixth_whole, [&](Bytes &f) { f[24 + 16 * 10 + 1] = 0x82; }),
       path.string() + ": the raw's header does not hold together: it gives no place of its data or of its table "
                       "of rows"},
      {"coding 6 cut inside its rows", edited(sixth_whole, [&](Bytes &f) { f.resize(sixth_rows + 600); }),
       raw_cut_short_text(path.string())},
      {"a black level past 16 bits, coding 3", black_of(3, 0x10000), header + "65536, outside its 16-bit samples"},
      {"a negative black level, coding 3", black_of(3, 0x80000400),
       header + "-2147482624, outside its 16-bit samples"},
      {"a negative black level, coding 1", black_of(1, 0xFFFFFFFF), header + "-1, outside its 16-bit samples"},
      {"a table of levels of one a line", calibrated(levels_table(1)), ""},
      {"a table of levels of lines longer than its second table", calibrated(levels_table(2)),
       damaged + "its calibration's table of levels (0x412) has lines of 2 levels, more than the 1 of its second "
                 "table, which the develop reads past"},
      {"the first code keeps a length never set", edited(whole, [&](Bytes &f) { f[rows + 3] |= 0x80; }),
       damaged + "its first row does not start with the length of its first colour's differences: its loader "
                 "would take it from memory it never set"},
      {"the second code keeps a length never set",
       edited(whole, [&](Bytes &f) { f[rows + 3] = static_cast<std::uint8_t>((f[rows + 3] & 0x0F) | 0x50); }),
       damaged + "its first row does not start with the length of its second colour's differences: its loader "
                 "would take it from memory it never set"},
      {"the first row past the end of the file",
       edited(whole, [&](Bytes &f) { f[rows - 4 * 64 + 3] = 0x7F; }), raw_cut_short_text(path.string())},
      {"the table of rows past the end of the file", edited(whole, [&](Bytes &f) { f.resize(rows - 4 * 64 + 2); }),
       raw_cut_short_text(path.string())},
  };
  for (const auto &c : cases) {
    const RawEnding ending = opened(path, c.bytes);
    if (c.text.empty())
      EXPECT_TRUE(ending.samples) << c.what << ": " << ending.text;
    else
      EXPECT_EQ(ending.text, c.text) << c.what;
  }
}

}  // namespace
}  // namespace korvel::raw_phase_one
