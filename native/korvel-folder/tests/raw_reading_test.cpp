// How a raw is read: TIFF raws that name no DNG version judged as DNGs
// are, a camera's own format read by the decoder through the descriptor the
// open checked, header claims checked against the file before anything is
// made for them, and a file read a range at a time, whatever its size.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dng.h"
#include "dng_for_decoder.h"
#include "failure.h"
#include "heap_fill.h"
#include "lossless_jpeg.h"
#include "mutation_fields.h"
#include "opened_files.h"
#include "raw_decode.h"
#include "raw_ending.h"
#include "raw_file.h"
#include "raw_folder.h"
#include "raw_jpeg_check.h"
#include "raw_layout.h"
#include "raw_route.h"
#include "read_hook.h"
#include "temp_dir.h"

// A namespace of its own: the suite's files are built as one unit.
namespace korvel::raw_reading {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using namespace korvel::testing;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kDngVersionTag = 50706, kUnknownTag = 50705;

std::uint32_t get(const Bytes &file, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | file[at + i];
  return v;
}
void put(Bytes &file, std::size_t at, std::uint32_t v, int size) {
  for (int i = 0; i < size; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The entries of the first directory of a little-endian TIFF, as the
// synthetic writer makes them.
using Entry = std::array<std::uint8_t, 12>;
std::vector<Entry> entries_of(const Bytes &file) {
  const std::uint32_t at = get(file, 4, 4), count = get(file, at, 2);
  std::vector<Entry> entries(count);
  for (std::uint32_t i = 0; i < count; ++i) std::copy_n(file.begin() + at + 2 + 12 * i, 12, entries[i].begin());
  return entries;
}
std::uint16_t tag_of(const Entry &e) { return static_cast<std::uint16_t>(e[0] | e[1] << 8); }
Entry entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
  Bytes e(12);
  put(e, 0, tag, 2);
  put(e, 2, type, 2);
  put(e, 4, count, 4);
  put(e, 8, value, 4);
  Entry out;
  std::copy(e.begin(), e.end(), out.begin());
  return out;
}

// `entries` as the first directory, written after the file's bytes.
Bytes with_directory(Bytes file, std::vector<Entry> entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry &a, const Entry &b) { return tag_of(a) < tag_of(b); });
  file.resize((file.size() + 1) / 2 * 2);
  const auto at = static_cast<std::uint32_t>(file.size());
  file.resize(file.size() + 2 + 12 * entries.size() + 4, 0);
  put(file, at, static_cast<std::uint32_t>(entries.size()), 2);
  for (std::size_t i = 0; i < entries.size(); ++i)
    std::copy(entries[i].begin(), entries[i].end(), file.begin() + at + 2 + 12 * i);
  put(file, 4, at, 4);
  return file;
}

// The raw's twin that names no DNG version: the entry's tag, type and
// count in place made a document name's of four characters, or its tag
// renamed to one the road does not know; all else stays where it was.
Bytes with_dng_version_entry(Bytes file, const Entry &replacement) {
  const std::uint32_t at = get(file, 4, 4), count = get(file, at, 2);
  for (std::uint32_t i = 0; i < count; ++i)
    if (get(file, at + 2 + 12 * i, 2) == kDngVersionTag)
      std::copy(replacement.begin(), replacement.end(), file.begin() + at + 2 + 12 * i);
  return file;
}
Bytes without_dng_version(Bytes file) { return with_dng_version_entry(std::move(file), entry(269, 2, 4, 0x006E6977)); }
Bytes renamed_dng_version(Bytes file) {
  return with_dng_version_entry(std::move(file), entry(kUnknownTag, 1, 4, 0x00000401));
}

// The raw with `entries` edited and its directory written anew.
template <typename Edit>
Bytes rewritten(const Bytes &file, Edit edit) {
  std::vector<Entry> entries = entries_of(file);
  edit(entries);
  return with_directory(file, entries);
}

// What an open of a raw ended with: its picture, or its failure's text
// after the path.
struct Ending {
  std::optional<std::vector<std::uint16_t>> samples;
  std::string text;
  bool operator==(const Ending &) const = default;
};
void PrintTo(const Ending &ending, std::ostream *out) {
  *out << (ending.samples ? "a picture of " + std::to_string(ending.samples->size()) + " samples" : ending.text);
}
Ending ending_of(const fs::path &path, const Bytes &bytes) {
  syn::write_file(path, bytes);
  try {
    const DecodedRaw raw = raw_folder_decode_raw(path);
    const std::uint16_t *data = raw.image.data;
    return {std::vector<std::uint16_t>(data, data + raw.image.rows * raw.image.columns * raw.image.channels), ""};
  } catch (const Failure &failure) {
    const std::string text = failure.what(), prefix = path.string() + ": ";
    EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
    return {std::nullopt, text.substr(std::min(text.size(), prefix.size()))};
  }
}

Bytes bytes_of(const std::string &text) { return Bytes(text.begin(), text.end()); }
std::string text_of(const Bytes &bytes) { return std::string(bytes.begin(), bytes.end()); }

struct Seed {
  const char *name;
  Bytes bytes;
};
std::vector<Seed> seeds() {
  const syn::FilmStrip strip = syn::standard_strip(96, 64), camera = syn::seen_by_camera(strip);
  syn::DngOptions tiles, lossless, lossy;
  tiles.tile_width = 32;
  tiles.tile_length = 48;
  tiles.margin_top = 4;
  tiles.margin_left = 8;
  lossless = tiles;
  lossless.compression = 7;
  lossy.compression = 34892;
  lossy.bits = 8;
  lossy.black = 0;
  lossy.white = 255;
  return {{"mosaic strip", syn::cfa_dng(camera)},
          {"mosaic in tiles with a border", syn::cfa_dng(camera, tiles)},
          {"mosaic in lossless-JPEG tiles", syn::cfa_dng(camera, lossless)},
          {"linear in lossy JPEG", syn::linear_dng(strip, lossy)}};
}

// Whether setting the field `name` to `value` makes the raw one the road
// leaves to the decoder when it names no DNG version.
bool makes_a_camera_format(const std::string &name, std::uint64_t value) {
  const auto is = [&](std::uint16_t tag) { return name == "IFD0 tag " + std::to_string(tag) + " value"; };
  return (is(254) && value != 0) || (is(262) && value != 32803 && value != 34892) ||
         (is(259) && value != 1 && value != 7 && value != 8 && value != 34892);
}

// Every edit of a field of the raw's directory (each entry's type, count
// and value set to 0, one more, or all ones) ends for the raw's twin that
// names no DNG version as it ends for the DNG: with the same picture, or
// refused with the same text. The twin whose version tag is dropped is
// given to the decoder as the DNG that was judged; the one whose tag is
// renamed to one the road does not know is given to it without that tag.
// An edit that makes the raw a full-resolution raw image no longer (its
// subfile type or photometric interpretation) or of a compression no DNG
// has sends the twin to the decoder as a camera's own format; it ends
// there with the path named, whatever the decoder makes of it.
TEST(RawReading, EditsOfATwinWithoutADngVersionEndAsForTheDng) {
  TempDir dir;
  for (const Seed &seed : seeds()) {
    const std::string text = text_of(seed.bytes);
    const Ending unedited = ending_of(dir / "dng.dng", seed.bytes);
    ASSERT_TRUE(unedited.samples) << seed.name << ": " << unedited.text;
    EXPECT_EQ(ending_of(dir / "dropped.dng", without_dng_version(seed.bytes)), unedited) << seed.name;
    EXPECT_EQ(ending_of(dir / "renamed.dng", renamed_dng_version(seed.bytes)), unedited) << seed.name;
    std::size_t edits = 0, refused = 0;
    for (const MutationField &field : tiffFields(text)) {
      if (field.name.find(" tag ") == std::string::npos ||
          field.name.find(" tag " + std::to_string(kDngVersionTag) + " ") != std::string::npos)
        continue;
      const std::uint64_t old = mutation_fields::number(text, field.offset, field.size, false);
      for (const std::uint64_t value : {std::uint64_t{0}, old + 1, std::uint64_t{0xFFFFFFFF}}) {
        const Bytes edited = bytes_of(withField(text, field, value));
        const std::string what = std::string(seed.name) + ", " + field.name + " = " + std::to_string(value);
        const Ending dng = ending_of(dir / "dng.dng", edited);
        if (makes_a_camera_format(field.name, value & 0xFFFF)) {
          ending_of(dir / "dropped.dng", without_dng_version(edited));
          continue;
        }
        EXPECT_EQ(ending_of(dir / "dropped.dng", without_dng_version(edited)), dng) << what << ": " << dng.text;
        EXPECT_EQ(ending_of(dir / "renamed.dng", renamed_dng_version(edited)), dng) << what << ": " << dng.text;
        ++edits;
        refused += dng.samples ? 0 : 1;
      }
    }
    // The edits reach both the checks' refusals and pictures.
    EXPECT_GT(refused, 0u) << seed.name;
    EXPECT_LT(refused, edits) << seed.name;
  }
}

// A lossless-JPEG strip of its headers alone (no entropy data), a tag
// written twice, and a CFA plane colour of LONGs are refused in a TIFF raw
// that names no DNG version as in a DNG.
TEST(RawReading, TiffRawsWithoutADngVersionAreRefusedAsDngsAre) {
  TempDir dir;
  const syn::FilmStrip camera = syn::seen_by_camera(syn::standard_strip(96, 64));
  syn::DngOptions lossless;
  lossless.compression = 7;
  Bytes headers_only = syn::cfa_dng(camera, lossless);
  {
    // The strip cut at the start of its scan's entropy data.
    const std::vector<Entry> entries = entries_of(headers_only);
    std::uint32_t strip = 0, bytes = 0;
    for (const Entry &e : entries) {
      const Bytes b(e.begin(), e.end());
      if (tag_of(e) == 273) strip = get(b, 8, 4);
      if (tag_of(e) == 279) bytes = get(b, 8, 4);
    }
    std::size_t scan = strip;
    while (scan + 1 < strip + bytes && !(headers_only[scan] == 0xFF && headers_only[scan + 1] == 0xDA)) ++scan;
    const std::size_t end = scan + 2 + get(Bytes{headers_only[scan + 3], headers_only[scan + 2]}, 0, 2);
    headers_only = rewritten(headers_only, [&](std::vector<Entry> &es) {
      for (Entry &e : es)
        if (tag_of(e) == 279) e = entry(279, 4, 1, static_cast<std::uint32_t>(end - strip));
    });
  }
  const Bytes plain = syn::cfa_dng(camera);
  const Bytes twice = rewritten(plain, [](std::vector<Entry> &es) { es.push_back(entry(259, 3, 1, 7)); });
  const Bytes planes_as_longs = rewritten(plain, [](std::vector<Entry> &es) {
    for (Entry &e : es)
      if (tag_of(e) == 50710) e = entry(50710, 4, 1, 0);  // one LONG: the type alone is wrong
  });
  const struct {
    const char *what;
    Bytes bytes;
    const char *text;
  } cases[] = {
      {"lossless JPEG of no entropy data", headers_only, "the raw data is damaged"},
      {"compression written twice", twice, "tag 259 (compression) is written twice in one directory"},
      {"CFA plane colours of LONGs", planes_as_longs,
       "tag 50710 (CFA plane colour) is of type LONG, which the format does not allow for it"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(ending_of(dir / "dng.dng", c.bytes).text, c.text) << c.what;
    EXPECT_EQ(ending_of(dir / "dropped.dng", without_dng_version(c.bytes)).text, c.text) << c.what;
    EXPECT_EQ(ending_of(dir / "renamed.dng", renamed_dng_version(c.bytes)).text, c.text) << c.what;
  }
}

// The raw with an EXIF directory holding a maker note, as a camera writes
// it, and its strip counted 64 bytes longer than its samples (bytes the
// strict reading refuses as data of other sizes, and the decoder reading a
// camera's own format skips).
Bytes camera_tiff(const Bytes &dng, bool maker_note) {
  Bytes file = without_dng_version(dng);
  file.resize(file.size() + 64, 0);  // the strip is the last thing of the file
  Bytes exif = file;
  exif.resize((exif.size() + 1) / 2 * 2);
  const auto exif_at = static_cast<std::uint32_t>(exif.size());
  exif.resize(exif.size() + 2 + 12 + 4, 0);
  put(exif, exif_at, 1, 2);
  const Entry note = entry(37500, 7, 4, 0x4B4F5256);  // UNDEFINED, four bytes in the entry
  std::copy(note.begin(), note.end(), exif.begin() + exif_at + 2);
  return rewritten(exif, [&](std::vector<Entry> &es) {
    for (Entry &e : es)
      if (tag_of(e) == 279) e = entry(279, 4, 1, get(Bytes(e.begin(), e.end()), 8, 4) + 64);
    if (maker_note) es.push_back(entry(34665, 4, 1, exif_at));
  });
}

// A TIFF raw with a camera's maker note is a camera's own format: the
// decoder reads it its own way, and it opens where the strict reading
// would refuse it; the same file without the note is judged as a DNG.
// The decoder reads it through the descriptor the open checked: the raw's
// path is opened once, however it is read.
TEST(RawReading, ATiffRawWithAMakerNoteIsReadByTheDecoderThroughTheOpensDescriptor) {
  TempDir dir;
  const Bytes dng = syn::cfa_dng(syn::seen_by_camera(syn::standard_strip(96, 64)));
  const Ending judged = ending_of(dir / "a.dng", camera_tiff(dng, false));
  EXPECT_NE(judged.text.find("where its size and 16-bit samples need"), std::string::npos) << judged.text;

  const fs::path path = dir / "camera.nef";
  syn::write_file(path, camera_tiff(dng, true));
  OpenedFiles::start();
  const DecodedRaw raw = raw_folder_decode_raw(path);
  const std::vector<std::string> opened = OpenedFiles::stop();
  EXPECT_TRUE(raw.camera);
  EXPECT_EQ(raw.image.rows, 64u);
  EXPECT_EQ(raw.image.columns, 96u);
  EXPECT_EQ(std::count(opened.begin(), opened.end(), fs::absolute(path).string()), 1) << opened.size();

  // And so is a DNG.
  syn::write_file(dir / "b.dng", dng);
  OpenedFiles::start();
  raw_folder_decode_raw(dir / "b.dng");
  const std::vector<std::string> dng_opened = OpenedFiles::stop();
  EXPECT_EQ(std::count(dng_opened.begin(), dng_opened.end(), fs::absolute(dir / "b.dng").string()), 1);
}

// `values` as LONGs after the file's bytes; returns where they start.
std::uint32_t append_longs(Bytes &file, const std::vector<std::uint32_t> &values) {
  file.resize((file.size() + 3) / 4 * 4);
  const auto at = static_cast<std::uint32_t>(file.size());
  file.resize(file.size() + 4 * values.size());
  for (std::size_t i = 0; i < values.size(); ++i) put(file, at + 4 * i, values[i], 4);
  return at;
}

// The raw with its entry of `tag` replaced by (or given) `replacement`.
Bytes with_entry_of(const Bytes &file, const Entry &replacement) {
  return rewritten(file, [&](std::vector<Entry> &es) {
    std::erase_if(es, [&](const Entry &e) { return tag_of(e) == tag_of(replacement); });
    es.push_back(replacement);
  });
}

// What routes a TIFF raw to the decoder's camera loaders (a maker note, a
// compression no DNG has) takes it around none of the checks: samples
// labelled as JPEG that are none, a compression no reader reads, a masked
// area over the picture, a pattern the road cannot demosaic and a white
// level no sample reaches are refused by name, the pattern as the file
// writes it; the same samples labelled uncompressed open as their DNG's
// picture, also where their strip is counted past the end of the file (a
// camera's count is judged by what its loader reads), and a picture the
// loader leaves unwritten is refused by name.
TEST(RawReading, EveryTiffRawIsCheckedWhicheverReaderItsRouteNames) {
  TempDir dir;
  const syn::FilmStrip camera = syn::seen_by_camera(syn::standard_strip(96, 64));
  const Bytes dng = syn::cfa_dng(camera);
  const Ending truth = ending_of(dir / "truth.dng", dng);
  ASSERT_TRUE(truth.samples) << truth.text;
  const Bytes noted = camera_tiff(dng, true), plain = camera_tiff(dng, false);
  syn::DngOptions lossless;
  lossless.compression = 7;
  const Bytes lossless_noted = camera_tiff(syn::cfa_dng(camera, lossless), true);
  const auto compressed = [](const Bytes &file, std::uint16_t compression) {
    return with_entry_of(file, entry(259, 3, 1, compression));
  };
  Bytes masked = noted;
  const std::uint32_t area = append_longs(masked, {0, 0, 8, 8});
  masked = with_entry_of(masked, entry(50830, 4, 4, area));
  Bytes three_by_three = noted;
  {
    three_by_three.resize(three_by_three.size() + 9);
    const auto at = static_cast<std::uint32_t>(three_by_three.size() - 9);
    const std::uint8_t cells[] = {0, 1, 2, 1, 2, 0, 2, 0, 1};
    std::copy(std::begin(cells), std::end(cells), three_by_three.begin() + at);
    three_by_three = with_entry_of(with_entry_of(three_by_three, entry(33421, 3, 2, 0x00030003)),
                                   entry(33422, 1, 9, at));
  }
  // Its samples in two strips of 32 rows, the second where `second` says
  // and counted `second_bytes`.
  const auto two_strips = [&](std::uint32_t second, std::uint32_t second_bytes) {
    std::uint32_t first = 0;
    for (const Entry &e : entries_of(noted))
      if (tag_of(e) == 273) first = get(Bytes(e.begin(), e.end()), 8, 4);
    constexpr std::uint32_t strip = 96 * 32 * 2;
    Bytes file = noted;
    const std::uint32_t offsets = append_longs(file, {first, first + second});
    const std::uint32_t counts = append_longs(file, {strip, second_bytes});
    return with_entry_of(with_entry_of(with_entry_of(file, entry(273, 4, 2, offsets)), entry(279, 4, 2, counts)),
                         entry(278, 4, 1, 32));
  };
  const std::string not_read = ", which neither the road nor the decoder's camera formats read";
  const std::string unwritten = "the decoder did not decode the raw data: its loader returned without reading the picture";
  const struct {
    const char *what;
    Bytes bytes;
    std::string text;  // empty: the DNG's picture
  } cases[] = {
      {"maker note, uncompressed", noted, ""},
      {"maker note, its strip counted past the end of the file", with_entry_of(noted, entry(279, 4, 1, 0xFFFFFFF0)),
       ""},
      {"maker note, two strips", two_strips(96 * 32 * 2, 96 * 32 * 2), ""},
      {"maker note, two strips, the second counted past the end of the file", two_strips(96 * 32 * 2, 0xFFFFFFF0),
       ""},
      {"maker note, two strips, the second inside the first and counted past the end of the file",
       two_strips(96 * 2, 0xFFFFFFF0), "the raw image's strips or tiles overlap"},
      // The camera's loader of lossless JPEG reads a byte more after a
      // frame header of one component (as one camera writes it), misses
      // the markers that follow and returns with the picture unwritten.
      {"maker note, lossless JPEG of one component", lossless_noted, unwritten},
      {"maker note, lossless JPEG of one component counted as its uncompressed size past the end of the file",
       with_entry_of(lossless_noted, entry(279, 4, 1, 96 * 64 * 2 + (1u << 20))), unwritten},
      {"maker note, lossless JPEG (7) of plain samples", compressed(noted, 7), "the raw data is not JPEG"},
      {"maker note, compression 99 of plain samples", compressed(noted, 99), "the raw data is not JPEG"},
      {"maker note, old JPEG (6) of plain samples", compressed(noted, 6), "the raw data is not JPEG"},
      {"no maker note, old JPEG (6) of plain samples", compressed(plain, 6), "the raw data is not JPEG"},
      {"maker note, deflate", compressed(noted, 8), "raw data of compression 8" + not_read},
      {"maker note, lossy JPEG", compressed(noted, 34892), "raw data of compression 34892" + not_read},
      {"maker note, compression 12345", compressed(noted, 12345), "raw data of compression 12345" + not_read},
      // Compressions the decoder has a loader for are left to it: none
      // stated (0) it reads as uncompressed; one maker's coding 32772 it
      // reads with that maker's tag 40976 (see the next test), and without
      // the tag it says it has no loader.
      {"maker note, compression 0", compressed(noted, 0), ""},
      {"maker note, compression 32772 alone", compressed(noted, 32772), "Unsupported file format or not RAW file"},
      {"no maker note, compression 12345", compressed(plain, 12345), "raw data of compression 12345" + not_read},
      {"maker note, a masked area over the picture", masked, "a masked area inside the active area"},
      {"maker note, a 3 x 3 pattern", three_by_three,
       "a colour filter pattern of 3 x 3 cells (RGB GBR BRG), which the road cannot demosaic (it takes the Bayer "
       "patterns and the 6 x 6 X-Trans pattern)"},
      {"maker note, a white level of 70000", with_entry_of(noted, entry(50717, 4, 1, 70000)),
       "a white level of 70000, which 16-bit samples cannot reach (they reach 65535)"},
  };
  for (const auto &c : cases) {
    const Ending ending = ending_of(dir / "a.nef", c.bytes);
    if (c.text.empty())
      EXPECT_EQ(ending, truth) << c.what;
    else
      EXPECT_EQ(ending.text, c.text) << c.what;
  }
}

// The decoder's loader of Deflate data reads floating-point samples alone
// (and this decoder is built without the library that inflates them): a
// DNG of Deflate-compressed integer samples is refused by name before the
// decoder is given it, and so is its twin that names no DNG version.
TEST(RawReading, ADngOfDeflateCompressedIntegersIsRefusedAsAKindTheDecoderCannotDecode) {
  TempDir dir;
  const Bytes deflated =
      with_entry_of(syn::cfa_dng(syn::seen_by_camera(syn::standard_strip(96, 64))), entry(259, 3, 1, 8));
  for (const Bytes &bytes : {deflated, without_dng_version(deflated)})
    EXPECT_EQ(ending_of(dir / "a.dng", bytes).text,
              "Deflate-compressed raw data (compression 8), which the decoder cannot decode");
}

// A mosaic's samples in one maker's coding 32772, as the decoder's loader
// for it reads them: each the difference from the last sample of its
// colour in its row (the first two of a row from those two rows up), as a
// code of a fixed table for its number of bits and those bits (a negative
// difference less one), most significant bit first, padded at the end.
Bytes maker_coded(const std::vector<std::uint16_t> &samples, std::uint32_t width) {
  // The table's codes in the order the loader lists them: their lengths and
  // the number of bits of the difference each stands for.
  constexpr std::pair<int, int> kCodes[] = {{3, 4}, {3, 7}, {2, 6}, {2, 5},  {4, 3}, {6, 0}, {7, 9},
                                            {8, 10}, {9, 11}, {10, 12}, {10, 13}, {5, 1}, {4, 8}, {4, 2}};
  std::array<std::pair<std::uint32_t, int>, 14> code_of{};  // by bits of the difference
  std::uint32_t slot = 0;
  for (const auto &[length, bits] : kCodes) {
    code_of[bits] = {slot >> (10 - length), length};
    slot += 1024u >> length;
  }
  Bytes out;
  std::uint64_t held = 0;
  int count = 0;
  const auto emit = [&](std::uint32_t value, int bits) {
    held = held << bits | (value & ((1u << bits) - 1));
    for (count += bits; count >= 8; count -= 8) out.push_back(static_cast<std::uint8_t>(held >> (count - 8)));
  };
  int above[2][2] = {}, last[2] = {};
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::size_t row = i / width, col = i % width;
    int &predicted = col < 2 ? above[row & 1][col] : last[col & 1];
    const int diff = samples[i] - predicted;
    predicted = last[col & 1] = samples[i];
    int bits = 0;
    while ((std::abs(diff) >> bits) != 0) ++bits;
    EXPECT_LT(bits, 14) << "a difference the table has no code for";
    emit(code_of[bits].first, code_of[bits].second);
    if (bits > 0) emit(static_cast<std::uint32_t>(diff > 0 ? diff : diff + (1 << bits) - 1), bits);
  }
  emit(0, 7);
  out.resize(out.size() + 8, 0);  // the loader reads ahead
  return out;
}

// One maker's coding 32772 is read by the loader that maker's tag 40976
// picks (the decoder has none for it without the tag): the mosaic coded so
// opens as the picture of its samples uncompressed.
TEST(RawReading, AMakersCodingIsReadByTheLoaderItsTagPicks) {
  TempDir dir;
  syn::DngOptions twelve_bits;  // whose differences the coding's table has codes for
  twelve_bits.black = 64;
  twelve_bits.white = 4095;
  const Bytes dng = syn::cfa_dng(syn::seen_by_camera(syn::standard_strip(96, 64)), twelve_bits);
  const Bytes noted = camera_tiff(dng, true);
  const Ending truth = ending_of(dir / "a.nef", noted);
  ASSERT_TRUE(truth.samples) << truth.text;

  std::uint32_t strip = 0;
  for (const Entry &e : entries_of(noted))
    if (tag_of(e) == 273) strip = get(Bytes(e.begin(), e.end()), 8, 4);
  std::vector<std::uint16_t> samples(96 * 64);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::uint16_t>(get(noted, strip + 2 * i, 2));
  Bytes coded = noted;
  const Bytes data = maker_coded(samples, 96);
  std::copy(data.begin(), data.end(), coded.begin() + strip);
  coded = with_entry_of(with_entry_of(coded, entry(259, 3, 1, 32772)), entry(40976, 4, 1, 0));
  EXPECT_EQ(ending_of(dir / "a.srw", coded), truth);
}

// A raw rewritten while the open reads it, its size kept and its time of
// modification set back to the one it had, is refused as changed: what was
// judged is not what was decoded. Without the rewrite the same raw opens.
struct Rewrite {
  fs::path path;
  timespec modified{};
  bool done = false;
};
void rewrite_keeping_size_and_time(void *context) {
  auto &rewrite = *static_cast<Rewrite *>(context);
  const int fd = ::open(rewrite.path.c_str(), O_WRONLY);
  if (fd < 0) return;
  struct stat status {};
  ::fstat(fd, &status);
  const std::uint8_t bytes[4] = {0x12, 0x34, 0x56, 0x78};  // samples of the strip, last in the file
  const bool written = ::pwrite(fd, bytes, sizeof bytes, status.st_size - 64) == sizeof bytes;
  const timespec times[2] = {{0, UTIME_OMIT}, rewrite.modified};
  rewrite.done = written && ::futimens(fd, times) == 0;
  ::close(fd);
}

TEST(RawReading, ARawRewrittenWhileItIsReadIsRefusedThoughItsSizeAndTimeAreKept) {
  TempDir dir;
  const Bytes dng = syn::cfa_dng(syn::seen_by_camera(syn::standard_strip(96, 64)));
  const fs::path path = dir / "a.dng";
  syn::write_file(path, dng);
  EXPECT_TRUE(raw_ending(path).samples);

  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  Rewrite rewrite{path, before.st_mtim};
  korvel_read_hook_once(&rewrite_keeping_size_and_time, &rewrite);
  const RawEnding ending = raw_ending(path);
  ASSERT_TRUE(rewrite.done);
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(ending.text, path.string() + ": the file changed while it was read");
}

// Headers that claim more than the file holds end with their error: a JPEG
// frame larger than its strip or tile (refused before it is decoded or
// anything made for it), strips or tiles past the end of the file, and
// counts of strips past what the file could list.
TEST(RawReading, HeaderClaimsBeyondTheFileEndWithTheirError) {
  TempDir dir;
  const syn::FilmStrip strip = syn::standard_strip(96, 64), camera = syn::seen_by_camera(strip);
  syn::DngOptions lossy, lossless;
  lossy.compression = 34892;
  lossy.bits = 8;
  lossy.black = 0;
  lossy.white = 255;
  lossless.compression = 7;
  // The frame header's height and width set to 65500.
  const auto huge_frame = [](Bytes file, std::uint8_t marker) {
    for (std::size_t at = 8; at + 9 < file.size(); ++at)
      if (file[at] == 0xFF && file[at + 1] == marker) {
        for (std::size_t field : {at + 5, at + 7}) file[field] = 0xFF, file[field + 1] = 0xDC;
        return file;
      }
    ADD_FAILURE() << "no frame header";
    return file;
  };
  const Bytes mosaic = syn::cfa_dng(camera);
  const auto with_entry = [&](std::uint16_t tag, std::uint32_t count, std::uint32_t value) {
    return rewritten(mosaic, [&](std::vector<Entry> &es) {
      for (Entry &e : es)
        if (tag_of(e) == tag) e = entry(tag, 4, count, value);
    });
  };
  const auto size = static_cast<std::uint32_t>(mosaic.size());
  const struct {
    const char *what;
    Bytes bytes;
    const char *text;
  } cases[] = {
      {"a lossy-JPEG frame of 65500 x 65500", huge_frame(syn::linear_dng(strip, lossy), 0xC0),
       "the raw data is damaged"},
      {"a lossless-JPEG frame of 65500 x 65500", huge_frame(syn::cfa_dng(camera, lossless), 0xC3),
       "the raw data is damaged"},
      {"a strip past the end of the file", with_entry(273, 1, size + 100), "the file is cut short: its raw data end before its picture does"},
      {"a strip of more bytes than the file", with_entry(279, 1, 0xFFFFFFF0),
       "the file is cut short: its raw data end before its picture does"},
      {"a thousand strips listed past the end of the file", with_entry(273, 1000, size - 100),
       "unexpected end of file: the value of tag 273 (strip offsets) runs past it"},
      {"a billion strips", with_entry(273, 1000000000, 8), "tag 273 (strip offsets) has 1000000000 values"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(ending_of(dir / "a.dng", c.bytes).text, c.text) << c.what;
    EXPECT_EQ(ending_of(dir / "b.dng", without_dng_version(c.bytes)).text, c.text) << c.what;
  }
  // A directory written last, cut off before its link to the next.
  const Bytes last = rewritten(mosaic, [](std::vector<Entry> &) {});
  const Bytes cut_off(last.begin(), last.end() - 6);
  EXPECT_EQ(ending_of(dir / "a.dng", cut_off).text,
            "unexpected end of file: the directory at byte " + std::to_string(get(last, 4, 4)) + " runs past it");
}

// A raw whose file runs on past what its directory points at, into a
// sparse gigabyte, opens as itself, and the open's reading of it (its
// directories, the JPEG pieces it checks, what the decoder is given of
// them) reads no more than the raw holds.
TEST(RawReading, AFileLongerThanItsRawIsReadOnlyWhereItsDirectoryPoints) {
  TempDir dir;
  const syn::FilmStrip camera = syn::seen_by_camera(syn::standard_strip(96, 64));
  syn::DngOptions lossless;
  lossless.compression = 7;
  lossless.tile_width = lossless.tile_length = 32;
  syn::DngOptions tiles;
  tiles.tile_width = tiles.tile_length = 32;
  for (const Bytes &raw : {syn::cfa_dng(camera, lossless), syn::cfa_dng(camera, tiles)}) {
    const Ending unextended = ending_of(dir / "raw.dng", raw);
    ASSERT_TRUE(unextended.samples) << unextended.text;
    const fs::path path = dir / "long.dng";
    syn::write_file(path, raw);
    fs::resize_file(path, std::uint64_t{1} << 30);
    try {
      const DecodedRaw decoded = raw_folder_decode_raw(path);
      EXPECT_EQ(std::vector<std::uint16_t>(decoded.image.data, decoded.image.data + unextended.samples->size()),
                *unextended.samples);
    } catch (const Failure &failure) {
      ADD_FAILURE() << failure.what();
    }

    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const RawFile file(fd, std::uint64_t{1} << 30, path.string());
    const RawRoute route = RawRoute::of(file, file.where());
    ASSERT_TRUE(route.layout);
    EXPECT_EQ(route.reader, RawReader::dng);
    route.check(file, file.where());
    dng_for_decoder(file, *route.layout, file.where());
    EXPECT_LE(file.bytes_read(), 2 * raw.size());
    ::close(fd);
  }
}

// DNGs of sizes the decoder does not read (fewer than 22 photosites or
// pixels a side of the active area, or more than 64000 a side of the
// image), of each kind the road reads, are refused by the road with their
// kind and size; those of the least and most sizes it reads open at their
// active area's size, an odd margin of a Bayer mosaic taking one row or
// column more, as the decoder keeps the pattern's phase.
TEST(RawReading, PicturesOfSizesTheDecoderDoesNotReadAreRefusedWithTheirSize) {
  TempDir dir;
  enum class Kind { xtrans, bayer, linear };
  const struct {
    Kind kind;
    std::uint32_t width, height, margin_top = 0, margin_left = 0;
    const char *refusal = nullptr;  // nullptr: it opens
  } cases[] = {
      {Kind::xtrans, 6, 6, 0, 0, "an X-Trans mosaic of 6 x 6 photosites"},
      {Kind::xtrans, 12, 12, 0, 0, "an X-Trans mosaic of 12 x 12 photosites"},
      {Kind::xtrans, 7, 13, 0, 0, "an X-Trans mosaic of 7 x 13 photosites"},
      {Kind::xtrans, 18, 600, 0, 0, "an X-Trans mosaic of 18 x 600 photosites"},
      {Kind::xtrans, 600, 18, 0, 0, "an X-Trans mosaic of 600 x 18 photosites"},
      {Kind::xtrans, 21, 600, 0, 0, "an X-Trans mosaic of 21 x 600 photosites"},
      {Kind::xtrans, 22, 600},
      {Kind::xtrans, 600, 22},
      {Kind::xtrans, 22, 22},
      {Kind::xtrans, 30, 600, 0, 9, "an X-Trans mosaic of 30 x 600 photosites whose active area is 21 x 600"},
      {Kind::xtrans, 600, 30, 9, 0, "an X-Trans mosaic of 600 x 30 photosites whose active area is 600 x 21"},
      {Kind::xtrans, 31, 600, 0, 9},
      {Kind::bayer, 21, 22, 0, 0, "a Bayer mosaic of 21 x 22 photosites"},
      {Kind::bayer, 22, 21, 0, 0, "a Bayer mosaic of 22 x 21 photosites"},
      {Kind::bayer, 22, 22},
      {Kind::bayer, 31, 600, 0, 9},
      {Kind::linear, 600, 21, 0, 0, "a linear raw of 600 x 21 pixels"},
      {Kind::linear, 22, 600},
      {Kind::xtrans, 64001, 22, 0, 0, "an X-Trans mosaic of 64001 x 22 photosites"},
      {Kind::bayer, 22, 64001, 0, 0, "a Bayer mosaic of 22 x 64001 photosites"},
      {Kind::linear, 64000, 22},
  };
  for (const auto &c : cases) {
    const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height) + ", margins " +
                             std::to_string(c.margin_top) + ", " + std::to_string(c.margin_left);
    syn::DngOptions options;
    options.margin_top = c.margin_top;
    options.margin_left = c.margin_left;
    if (c.kind == Kind::xtrans) {
      options.cfa_rows = options.cfa_columns = 6;
      options.cfa_cells = syn::xtrans_cells();
    }
    const syn::FilmStrip strip = syn::standard_strip(c.width - c.margin_left, c.height - c.margin_top);
    const fs::path path = dir / "small.dng";
    const Ending ending = ending_of(
        path, c.kind == Kind::linear ? syn::linear_dng(strip, options) : syn::cfa_dng(syn::seen_by_camera(strip), options));
    if (c.refusal == nullptr) {
      ASSERT_TRUE(ending.samples) << what << ": " << ending.text;
      // The decoder keeps a Bayer pattern's phase by leaving out the odd
      // margin's next column or row.
      const std::size_t odd = c.kind == Kind::bayer ? 1 : 0;
      const std::size_t columns = c.width - c.margin_left - odd * (c.margin_left % 2);
      const std::size_t rows = c.height - c.margin_top - odd * (c.margin_top % 2);
      EXPECT_EQ(ending.samples->size(), rows * columns * 3) << what;
      continue;
    }
    const bool large = c.width > 64000 || c.height > 64000;
    EXPECT_EQ(ending.text, std::string(c.refusal) + (large ? ", larger than the decoder reads (it takes at most 64000 x 64000)"
                                                           : ", smaller than the decoder reads (it needs at least 22 x 22)"))
        << what;
    // The roll's open ends with the same text, the path named once.
    fs::create_directories(dir / "work");
    try {
      raw_folder_open({path}, dir / "work", Progress());
      ADD_FAILURE() << what << ": the roll opened";
    } catch (const Failure &failure) {
      EXPECT_EQ(failure.what(), path.string() + ": " + ending.text) << what;
    }
  }
}

// Where the first directory links to the next one.
std::uint32_t next_directory(const Bytes &file) {
  const std::uint32_t at = get(file, 4, 4);
  return get(file, at + 2 + 12 * get(file, at, 2), 4);
}

// A DNG whose raw data are whole but whose data beside them (a tag's
// value, a preview's strip or tile, a JPEG thumbnail) run past the end of
// the file, cut short by a byte, is refused with what runs past it named;
// the same DNG whole opens as the raw without them.
TEST(RawReading, DataBesideTheRawImageThatRunPastTheEndOfTheFileAreNamed) {
  TempDir dir;
  const syn::FilmStrip camera = syn::seen_by_camera(syn::standard_strip(96, 64));
  const Ending plain = ending_of(dir / "plain.dng", syn::cfa_dng(camera));
  ASSERT_TRUE(plain.samples) << plain.text;
  using Preview = syn::DngOptions::Preview;
  const struct {
    std::uint16_t tag;  // a tag's value beside the raw image, or 0
    Preview preview;
    std::string past;  // what runs past the end, {} where the preview's directory lies
  } cases[] = {
      {700, Preview::none, "the value of tag 700 (XMP metadata) runs past it"},
      {34675, Preview::none, "the value of tag 34675 (ICC profile) runs past it"},
      {51008, Preview::none, "the value of tag 51008 (opcode list 1) runs past it"},
      {51009, Preview::none, "the value of tag 51009 (opcode list 2) runs past it"},
      {51022, Preview::none, "the value of tag 51022 (opcode list 3) runs past it"},
      {50740, Preview::none, "the value of tag 50740 (DNG private data) runs past it"},
      {kUnknownTag, Preview::none, "the value of tag 50705 runs past it"},
      {0, Preview::strip, "the strips of the preview image whose directory lies at byte {} run past it"},
      {0, Preview::tile, "the tiles of the preview image whose directory lies at byte {} run past it"},
      {0, Preview::jpeg, "the JPEG thumbnail (tags 513 and 514) of the preview image whose directory lies at byte {} "
                         "runs past it"},
  };
  for (const auto &c : cases) {
    syn::DngOptions options;
    if (c.tag != 0) options.side_values = {{c.tag, 64}};
    options.preview = c.preview;
    const Bytes whole = syn::cfa_dng(camera, options);
    EXPECT_EQ(ending_of(dir / "whole.dng", whole), plain) << c.past;
    std::string past = c.past;
    if (const std::size_t at = past.find("{}"); at != std::string::npos)
      past.replace(at, 2, std::to_string(next_directory(whole)));
    const Bytes cut(whole.begin(), whole.end() - 1);
    EXPECT_EQ(ending_of(dir / "cut.dng", cut).text, "unexpected end of file: " + past);
  }
}

// A JPEG thumbnail's offset and length in the raw image's own directory
// are not taken for where its samples lie: the DNG opens as the raw
// without them, and one that runs past the end of the file is named.
TEST(RawReading, AJpegThumbnailInTheRawImagesDirectoryIsNotTakenForItsSamples) {
  TempDir dir;
  const Bytes plain = syn::cfa_dng(syn::seen_by_camera(syn::standard_strip(96, 64)));
  const Ending unedited = ending_of(dir / "plain.dng", plain);
  ASSERT_TRUE(unedited.samples) << unedited.text;
  const auto thumbnail = [&](std::uint32_t at, std::uint32_t length) {
    return rewritten(plain, [&](std::vector<Entry> &es) {
      es.push_back(entry(513, 4, 1, at));
      es.push_back(entry(514, 4, 1, length));
    });
  };
  EXPECT_EQ(ending_of(dir / "inside.dng", thumbnail(8, 64)), unedited);
  const Bytes past = thumbnail(0x10000000, 64);
  EXPECT_EQ(ending_of(dir / "past.dng", past).text,
            "unexpected end of file: the JPEG thumbnail (tags 513 and 514) of the raw image whose directory lies at "
            "byte " + std::to_string(get(past, 4, 4)) + " runs past it");
}

// An empty file, and a BigTIFF, are told what they are.
TEST(RawReading, FilesThatHoldNoRawSayWhatTheyAre) {
  TempDir dir;
  const struct {
    const char *name;
    Bytes bytes;
    const char *text;
  } cases[] = {
      {"empty.dng", {}, "the file is empty"},
      {"big.dng",
       {'I', 'I', 43, 0, 8, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "a BigTIFF file, which is no raw the road reads"},
      {"big.nef",
       {'M', 'M', 0, 43, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0},
       "a BigTIFF file, which is no raw the road reads"},
  };
  for (const auto &c : cases) EXPECT_EQ(ending_of(dir / c.name, c.bytes).text, c.text) << c.name;
}

// A TIFF raw that names no DNG version and carries no maker note is read
// as a DNG whose version tag was dropped, unless it names a maker whose
// cameras and backs write their raws as such TIFFs (however the maker's
// name is written, and whatever follows it): those are read by the
// decoder's loaders of their own.
TEST(RawReading, ATiffRawWithoutADngVersionIsReadAsItsCamerasFormatWhenItsMakerWritesSuch) {
  TempDir dir;
  const Bytes plain = without_dng_version(syn::cfa_dng(syn::seen_by_camera(syn::standard_strip(96, 64))));
  const struct {
    const char *make;
    RawReader reader;
  } cases[] = {
      {"Hasselblad", RawReader::camera}, {"HASSELBLAD", RawReader::camera}, {"Imacon", RawReader::camera},
      {"Leaf", RawReader::camera},       {"Phase One A/S", RawReader::camera}, {"Sinar AG", RawReader::camera},
      {"Synthetic", RawReader::dng},     {"Canon", RawReader::dng},            {"Sin", RawReader::dng},
      {"", RawReader::dng},
  };
  const fs::path path = dir / "a.tif";
  for (const auto &c : cases) {
    Bytes file = plain;
    const std::string make = std::string(c.make) + std::string(1, '\0');
    const auto at = static_cast<std::uint32_t>(file.size());
    file.insert(file.end(), make.begin(), make.end());
    syn::write_file(path, with_entry_of(file, entry(271, 2, static_cast<std::uint32_t>(make.size()), at)));
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const RawFile raw(fd, fs::file_size(path), path.string());
    const RawRoute route = RawRoute::of(raw, raw.where());
    ::close(fd);
    ASSERT_TRUE(route.layout) << c.make;
    EXPECT_EQ(route.reader, c.reader) << c.make;
  }
}


// The decoder's lossless-JPEG loader of a camera's TIFF raw pours its
// frame's samples over the raw, row after row, and writes no more, into a
// raw it did not clear: a frame of fewer rows than the raw, or narrower,
// is refused by name with both sizes, whatever maker writes such TIFFs and
// with or without a maker note (a Kodak without one is read as a DNG,
// whose strips are judged as a DNG's); a frame of the raw's samples opens,
// the same picture whatever the heap held.
TEST(RawReading, ACameraTiffRawWhoseLosslessJpegFrameIsSmallerThanItsRawIsRefusedByName) {
  TempDir dir;
  constexpr std::uint32_t w = 96, h = 64;
  const Bytes dng = syn::cfa_dng(syn::seen_by_camera(syn::standard_strip(w, h)));
  // The raw's strip replaced by a frame of two components (as these
  // cameras write them) `pairs` wide and `rows` high, of the DNG's picture.
  const auto with_frame = [&](std::uint32_t pairs, std::uint32_t rows) {
    std::vector<std::uint16_t> samples(std::size_t{pairs} * 2 * rows);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint16_t>(600 + (i * 37) % 9000);
    const Bytes jpeg = syn::lossless_jpeg(samples, pairs, rows, 2, 14);
    Bytes file = dng;
    const auto at = static_cast<std::uint32_t>(file.size());
    file.insert(file.end(), jpeg.begin(), jpeg.end());
    return rewritten(file, [&](std::vector<Entry> &es) {
      for (Entry &e : es) {
        if (tag_of(e) == 273) e = entry(273, 4, 1, at);
        if (tag_of(e) == 279) e = entry(279, 4, 1, static_cast<std::uint32_t>(jpeg.size()));
        if (tag_of(e) == 259) e = entry(259, 3, 1, 7);
      }
    });
  };
  const auto made_by = [](Bytes file, const std::string &make) {
    const std::string text = make + std::string(1, '\0');
    const auto at = static_cast<std::uint32_t>(file.size());
    file.insert(file.end(), text.begin(), text.end());
    return with_entry_of(file, entry(271, 2, static_cast<std::uint32_t>(text.size()), at));
  };
  const std::string smaller = "the raw data is damaged: its lossless-JPEG frame of ";
  const struct {
    const char *what;
    std::uint32_t pairs, rows;
    std::string text;  // empty: a picture
  } frames[] = {
      {"whole", w / 2, h, ""},
      {"half its rows", w / 2, h / 2, smaller + "96 x 32 samples is smaller than its raw of 96 x 64 photosites"},
      {"a row short", w / 2, h - 1, smaller + "96 x 63 samples is smaller than its raw of 96 x 64 photosites"},
      {"a pair of columns narrower", w / 2 - 1, h, smaller + "94 x 64 samples is smaller than its raw of 96 x 64 photosites"},
  };
  // Sony's lossless ARWs (compression 6) the decoder reads with a loader of
  // Sony's tiles, whose frames are of four components (see raw_sony_test).
  EXPECT_EQ(ending_of(dir / "a.arw", made_by(camera_tiff(with_entry_of(with_frame(w / 2, h), entry(259, 3, 1, 6)), true),
                                             "SONY"))
                .text,
            "the raw data is damaged: its tile 1 of 1 holds a lossless-JPEG frame of 2 components, not the four of a "
            "unit of 2 x 2 photosites");
  for (const char *make : {"Leaf", "Phase One A/S", "Sinar AG", "Imacon", "Kodak"})
    for (bool maker_note : {false, true})
      for (const auto &f : frames) {
        SCOPED_TRACE(std::string(make) + (maker_note ? ", a maker note, " : ", no maker note, ") + f.what);
        const Bytes file = made_by(camera_tiff(with_frame(f.pairs, f.rows), maker_note), make);
        const Ending ending = ending_of(dir / "a.mos", file);
        const bool read_as_dng = !maker_note && std::string(make) == "Kodak";
        if (!f.text.empty()) {
          EXPECT_EQ(ending.text, read_as_dng ? "the raw data is damaged" : f.text);
          continue;
        }
        ASSERT_TRUE(ending.samples) << ending.text;
        for (int byte : {165, 90}) {
          const HeapFill fill(byte);
          EXPECT_EQ(ending_of(dir / "a.mos", file), ending) << "the heap filled with " << byte;
        }
      }
}

}  // namespace
}  // namespace korvel::raw_reading
