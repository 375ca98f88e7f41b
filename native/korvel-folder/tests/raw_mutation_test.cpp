// Raws as damaged or hostile input: seeded mutants of small synthetic DNGs
// (a mosaic one and a linear one, each in one strip and in tiles, and in
// lossless- and lossy-JPEG pieces, and mosaics of larger patterns) are read
// and unpacked as the open reads every file of a folder, and an even spread
// of them developed too (a mosaic takes a fixed fifth of a second to
// develop, whatever its size). A mutant must decode or fail with the path
// named, within the guard's bounds. Edits of the tags a raw's picture is read by (its mosaic, sizes,
// bits, levels, compression and where its samples lie) end as each must:
// with a clear error, or with the picture of the unedited raw.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "dng.h"
#include "failure.h"
#include "mutation_fields.h"
#include "raw_decode.h"
#include "raw_ending.h"
#include "raw_folder.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace syn = korvel::synthetic;
using namespace korvel::testing;

TEST(RawMutation, SeededMutantsDecodeOrFailWithThePathWithinBounds) {
  TempDir dir;
  const syn::FilmStrip strip = syn::standard_strip(96, 64);
  const auto text = [](const std::vector<std::uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); };
  syn::DngOptions tiles;  // partial tiles at the bottom
  tiles.tile_width = 32;
  tiles.tile_length = 48;
  syn::DngOptions lossless_tiles = tiles, lossy;
  lossless_tiles.compression = 7;
  lossy.compression = 34892;
  lossy.bits = 8;
  lossy.black = 0;
  lossy.white = 255;
  // Mosaics of larger patterns: a Bayer one as 4 x 4 and as 2 x 4 cells,
  // and the 6 x 6 one of X-Trans sensors. (A pattern the road refuses,
  // such as 3 x 3 cells, leaves no mutant that opens: the pattern table's
  // tests hold its refusal.)
  syn::DngOptions bayer_repeat, xtrans, bayer_wide;
  bayer_repeat.cfa_rows = bayer_repeat.cfa_columns = 4;
  bayer_repeat.cfa_cells = {0, 1, 0, 1, 1, 2, 1, 2, 0, 1, 0, 1, 1, 2, 1, 2};
  xtrans.cfa_rows = xtrans.cfa_columns = 6;
  xtrans.cfa_cells = syn::xtrans_cells();
  bayer_wide.cfa_rows = 2;
  bayer_wide.cfa_columns = 4;
  bayer_wide.cfa_cells = {0, 1, 0, 1, 1, 2, 1, 2};
  const std::pair<const char *, std::string> seeds[] = {
      {"mosaic DNG", text(syn::cfa_dng(strip))},
      {"mosaic DNG of a Bayer pattern as 4 x 4 cells", text(syn::cfa_dng(strip, bayer_repeat))},
      {"mosaic DNG of the 6 x 6 pattern", text(syn::cfa_dng(strip, xtrans))},
      {"mosaic DNG of a Bayer pattern as 2 x 4 cells", text(syn::cfa_dng(strip, bayer_wide))},
      {"linear DNG", text(syn::linear_dng(strip))},
      {"mosaic DNG in tiles", text(syn::cfa_dng(strip, tiles))},
      {"linear DNG in tiles", text(syn::linear_dng(strip, tiles))},
      {"mosaic DNG in lossless-JPEG tiles", text(syn::cfa_dng(strip, lossless_tiles))},
      {"linear DNG in lossy JPEG", text(syn::linear_dng(strip, lossy))}};
  const std::filesystem::path path = dir / "m.dng";
  MutationGuard guard;
  // The raw's own folder: a raw names no other file.
  guard.confineTo({dir.path()});
  for (const auto &[name, seed] : seeds) {
    MutationTally tally{std::string("raws, ") + name};
    tally.seeds = 1;
    constexpr std::size_t kMutants = 200;
    std::size_t m = 0;
    readTwoGenerations(guard, tally, name, seed, tiffFields(seed), kMutants, [&](const Mutant &mutant) {
      writeMutantFile(path, mutant.bytes);
      try {
        UnpackedRaw unpacked = raw_folder_unpack_raw(path);
        if (m++ % 10 == 0) {
          const DecodedRaw raw = raw_folder_develop_raw(std::move(unpacked));
          EXPECT_EQ(raw.image.channels, 3u) << mutant.name;
        }
        return true;
      } catch (const Failure &failure) {
        EXPECT_EQ(std::string(failure.what()).rfind(path.string() + ": ", 0), 0u) << failure.what();
        return false;
      }
    });
    tally.finish(kMutants + secondGenerationCount(kMutants));
  }
}

// A raw with one of its tags set to another value: every element of the
// tag's value, or only the element `element`. The raws of the synthetic
// writer hold one directory, their raw image's.
struct TagEdit {
  std::uint16_t tag;
  int element;  // -1: every element
  // The new value, from the old one and the file's size.
  std::uint64_t (*value)(std::uint64_t old, std::uint64_t file_size);
  const char *what;
};

std::string edited(const std::string &seed, const TagEdit &edit) {
  using mutation_fields::number;
  const std::string name = "IFD0 tag " + std::to_string(edit.tag) + " value";
  for (const MutationField &field : tiffFields(seed)) {
    if (field.name != name) continue;
    // The entry's type and count are the six and four bytes before its value.
    const std::uint32_t type = number(seed, field.offset - 6, 2, false), count = number(seed, field.offset - 4, 4, false);
    const std::size_t size = type == 1 ? 1 : type == 3 ? 2 : 4;
    const std::size_t first = count * size <= 4 ? field.offset : number(seed, field.offset, 4, false);
    std::string out = seed;
    for (std::size_t k = 0; k < count; ++k) {
      if (edit.element >= 0 && k != static_cast<std::size_t>(edit.element)) continue;
      const MutationField element{first + size * k, size, false, false, name};
      out = withField(out, element, edit.value(number(seed, element.offset, size, false), seed.size()));
    }
    return out;
  }
  ADD_FAILURE() << "no tag " << edit.tag << " to edit";
  return seed;
}

// What a decode ended with: the picture's samples or the failure's text.
using Ending = RawEnding;
constexpr auto decode = &raw_ending;

// That an edit `what` of the raw at `path` ended with the picture of
// `unedited` (`refusal` nullptr), or refused with a text that names the
// file once and holds `refusal`.
void expect_ending(const Ending &ending, const Ending &unedited, const char *refusal, const std::filesystem::path &path,
                   const std::string &what) {
  if (refusal == nullptr) {
    EXPECT_TRUE(ending.samples == unedited.samples) << what << ": " << ending.text;
    return;
  }
  EXPECT_FALSE(ending.samples) << what;
  EXPECT_EQ(ending.text.rfind(path.string() + ": ", 0), 0u) << what << ": " << ending.text;
  EXPECT_EQ(ending.text.find(path.string(), 1), std::string::npos) << what << ", the file named twice: " << ending.text;
  EXPECT_NE(ending.text.find(refusal), std::string::npos) << what << ": " << ending.text;
}

// How an edit must end: refused with a text that names the file and holds
// the given words (any, for the decoder's own), or with the picture of the
// unedited raw.
struct Expected {
  const char *refusal;  // nullptr: the unedited raw's picture
};

// The picture of an edit a raw may carry (other levels than the unedited
// raw's, for one): a picture of the unedited raw's size.
constexpr bool kOtherPicture = true;

TEST(RawMutation, TagEditsEndInAClearErrorOrTheRawsPicture) {
  TempDir dir;
  const auto text = [](const std::vector<std::uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); };
  const syn::FilmStrip strip = syn::standard_strip(96, 64);
  const syn::FilmStrip camera = syn::seen_by_camera(strip);
  syn::DngOptions tiles;
  tiles.tile_width = tiles.tile_length = 32;
  syn::DngOptions bordered_tiles = tiles;  // partial tiles at the right and bottom
  bordered_tiles.margin_top = 4;
  bordered_tiles.margin_left = 8;
  const struct Seed {
    const char *name;
    std::string bytes;
    bool mosaic, tiled;
  } seeds[] = {{"mosaic strip", text(syn::cfa_dng(camera)), true, false},
               {"mosaic tiles", text(syn::cfa_dng(camera, bordered_tiles)), true, true},
               {"linear strip", text(syn::linear_dng(strip)), false, false},
               {"linear tiles", text(syn::linear_dng(strip, tiles)), false, true}};

  using V = std::uint64_t;
  const char *mosaic = "not a rectangular mosaic", *data = "where its size and", *end = "its raw data end before its picture does",
             *levels = "at or above the white level";
  const struct Case {
    TagEdit edit;
    Expected expected;
    bool mosaic_only = false, strips_only = false, tiles_only = false, other_picture = false;
  } cases[] = {
      {{50711, -1, [](V, V) -> V { return 1; }, "CFA layout 1"}, {nullptr}, true},
      {{50711, -1, [](V, V) -> V { return 2; }, "CFA layout 2, a staggered mosaic"}, {mosaic}, true},
      {{50711, -1, [](V, V) -> V { return 3; }, "CFA layout 3"}, {mosaic}, true},
      {{50711, -1, [](V, V) -> V { return 9; }, "CFA layout 9"}, {mosaic}, true},
      {{50711, -1, [](V, V) -> V { return 0; }, "CFA layout 0"}, {mosaic}, true},
      {{33422, 0, [](V, V) -> V { return 1; }, "CFA pattern GGGB, no red"}, {"does not hold each of its colours"}, true},
      {{33422, 3, [](V, V) -> V { return 3; }, "CFA pattern of a fourth colour"}, {"does not hold each of its colours"}, true},
      {{33421, 0, [](V, V) -> V { return 3; }, "CFA repeat of three rows for four cells"}, {"does not hold each of its colours"}, true},
      {{50710, 2, [](V, V) -> V { return 0; }, "CFA plane colours red, green, red"}, {"does not hold each of its colours"}, true},
      {{50710, 0, [](V, V) -> V { return 255; }, "CFA plane colour 255"}, {"does not hold each of its colours"}, true},
      // The mosaic in tiles is the one with a masked border.
      {{50829, 2, [](V bottom, V) { return bottom + 2; }, "active area below the image"}, {"active area lies outside"}, true, false, true},
      {{50829, 3, [](V right, V) { return right + 2; }, "active area right of the image"}, {"active area lies outside"}, true, false, true},
      {{256, -1, [](V w, V) { return w + 1; }, "one column more"}, {data}, false, true},
      {{256, -1, [](V w, V) { return w - 1; }, "one column fewer"}, {data}, false, true},
      {{257, -1, [](V h, V) { return h + 1; }, "one row more than its strip holds"}, {"do not cover its size"}, false, true},
      {{257, -1, [](V h, V) { return h - 1; }, "one row fewer"}, {data}, false, true},
      {{256, -1, [](V w, V) { return w * 2; }, "twice the columns"}, {data}, false, true},
      {{258, -1, [](V, V) -> V { return 1; }, "1-bit samples"}, {""}},
      {{258, -1, [](V, V) -> V { return 8; }, "8-bit samples"}, {""}},
      {{258, -1, [](V, V) -> V { return 12; }, "12-bit samples"}, {""}},
      {{258, -1, [](V, V) -> V { return 14; }, "14-bit samples"}, {""}},
      {{258, -1, [](V, V) -> V { return 32; }, "32-bit samples"}, {""}},
      {{50714, -1, [](V, V) -> V { return 16383; }, "black level at the white level"}, {levels}},
      {{50714, -1, [](V, V) -> V { return 20000; }, "black level above the white level"}, {levels}},
      {{50714, -1, [](V, V) -> V { return 0xFFFFFFFF; }, "black level past any sample"}, {levels}},
      {{50714, -1, [](V, V) -> V { return 0; }, "black level 0"}, {nullptr}, false, false, false, kOtherPicture},
      {{50717, -1, [](V, V) -> V { return 256; }, "white level at the black level"}, {levels}},
      {{50717, -1, [](V, V) -> V { return 100; }, "white level below the black level"}, {levels}},
      {{259, -1, [](V, V) -> V { return 7; }, "lossless JPEG compression on uncompressed samples"}, {"is not JPEG"}},
      {{259, -1, [](V, V) -> V { return 34892; }, "lossy JPEG compression on uncompressed samples"}, {"is not JPEG"}},
      {{259, -1, [](V, V) -> V { return 5; }, "LZW compression"}, {""}},
      {{284, -1, [](V, V) -> V { return 2; }, "separate planes of one sample"}, {nullptr}, true},
      {{284, -1, [](V, V) -> V { return 7; }, "planar configuration 7"}, {""}},
      {{273, -1, [](V, V size) { return size + 100; }, "strip past the end of the file"}, {end}, false, true},
      {{273, -1, [](V at, V) { return at + 2; }, "strip running past the end of the file"}, {end}, false, true},
      {{273, -1, [](V, V) -> V { return 0; }, "strip over the header"}, {"overlaps the file's header"}, false, true},
      {{279, -1, [](V count, V) { return count / 2; }, "strip of half its bytes"}, {data}, false, true},
      {{279, -1, [](V, V) -> V { return 0; }, "strip of no bytes"}, {data}, false, true},
      {{279, -1, [](V count, V) { return count * 2; }, "strip of twice its bytes"}, {end}, false, true},
      {{324, 1, [](V, V size) { return size + 100; }, "a tile past the end of the file"}, {end}, false, false, true},
      {{324, 0, [](V, V) -> V { return 4; }, "a tile over the header"}, {"overlaps the file's header"}, false, false, true},
      {{325, 2, [](V count, V) { return count / 2; }, "a tile of half its bytes"}, {data}, false, false, true},
      {{325, 0, [](V, V) -> V { return 0; }, "a tile of no bytes"}, {data}, false, false, true},
      {{324, 0, [](V, V) -> V { return 16383; }, "a tile over the others"}, {"tiles overlap"}, false, false, true},
      {{324, 1, [](V at, V) { return at - 2; }, "a tile over the one before"}, {"tiles overlap"}, false, false, true},
      {{273, -1, [](V at, V) { return at - 4; }, "the strip over the directory's values"}, {"overlaps the file's header"}, false, true},
  };
  const std::filesystem::path path = dir / "edited.dng";
  for (const Seed &seed : seeds) {
    writeMutantFile(path, seed.bytes);
    const Ending unedited = decode(path);
    ASSERT_TRUE(unedited.samples) << seed.name << ": " << unedited.text;
    for (const Case &c : cases) {
      if ((c.mosaic_only && !seed.mosaic) || (c.strips_only && seed.tiled) || (c.tiles_only && !seed.tiled)) continue;
      const std::string what = std::string(seed.name) + ", " + c.edit.what;
      writeMutantFile(path, edited(seed.bytes, c.edit));
      const Ending ending = decode(path);
      if (c.other_picture) {
        ASSERT_TRUE(ending.samples) << what << ": " << ending.text;
        EXPECT_EQ(ending.samples->size(), unedited.samples->size()) << what;
        EXPECT_FALSE(ending.samples == unedited.samples) << what;
        continue;
      }
      expect_ending(ending, unedited, c.expected.refusal, path, what);
    }
  }
}

// The one directory of a synthetic raw as its entries, to be written anew
// after the file's bytes: with a tag twice, of another type, at the end of
// the file, or among other directories.
using RawEntry = std::array<std::uint8_t, 12>;

std::vector<RawEntry> entries_of(const std::string &file) {
  using mutation_fields::number;
  const std::uint32_t at = number(file, 4, 4, false), count = number(file, at, 2, false);
  std::vector<RawEntry> entries(count);
  for (std::uint32_t i = 0; i < count; ++i) std::copy_n(file.begin() + at + 2 + 12 * i, 12, entries[i].begin());
  return entries;
}

std::uint32_t field_of(const RawEntry &e, std::size_t at, std::size_t size) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < size; ++i) v |= std::uint32_t{e[at + i]} << (8 * i);
  return v;
}
void set_field(RawEntry &e, std::size_t at, std::size_t size, std::uint32_t v) {
  for (std::size_t i = 0; i < size; ++i) e[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
RawEntry entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
  RawEntry e{};
  set_field(e, 0, 2, tag);
  set_field(e, 2, 2, type);
  set_field(e, 4, 4, count);
  set_field(e, 8, 4, value);
  return e;
}
std::vector<RawEntry>::iterator find_tag(std::vector<RawEntry> &entries, std::uint16_t tag) {
  const auto e = std::find_if(entries.begin(), entries.end(), [&](const RawEntry &x) { return field_of(x, 0, 2) == tag; });
  EXPECT_NE(e, entries.end()) << "no tag " << tag;
  return e;
}

// `entries` as a directory after the bytes of `file` (on a word boundary),
// linking to `next`, or, with `link` false, cut off before its link at the
// end of the file. Returns where it starts.
std::uint32_t append_directory(std::string &file, const std::vector<RawEntry> &entries, std::uint32_t next = 0,
                               bool link = true) {
  file.resize((file.size() + 1) / 2 * 2);
  const auto at = static_cast<std::uint32_t>(file.size());
  file.push_back(static_cast<char>(entries.size() & 0xFF));
  file.push_back(static_cast<char>(entries.size() >> 8));
  for (const RawEntry &e : entries) file.append(e.begin(), e.end());
  if (link)
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>(next >> (8 * i)));
  return at;
}
std::string with_first_directory(std::string file, std::uint32_t at) {
  for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<char>(at >> (8 * i));
  return file;
}
// `file` with its directory's entries edited and written anew.
std::string rewritten(const std::string &file, const std::function<void(std::vector<RawEntry> &)> &edit) {
  std::vector<RawEntry> entries = entries_of(file);
  edit(entries);
  std::string out = file;
  const std::uint32_t at = append_directory(out, entries);
  return with_first_directory(out, at);
}
// A copy of the entry of `tag` put before it or after it, with `value` in
// place of its own.
std::string twice(const std::string &file, std::uint16_t tag, std::uint32_t value, bool copy_first) {
  return rewritten(file, [&](std::vector<RawEntry> &entries) {
    auto e = find_tag(entries, tag);
    RawEntry copy = *e;
    set_field(copy, 4, 4, 1);
    set_field(copy, 8, 4, value);
    entries.insert(copy_first ? e : e + 1, copy);
  });
}
std::string retyped(const std::string &file, std::uint16_t tag, std::uint16_t type) {
  return rewritten(file, [&](std::vector<RawEntry> &entries) { set_field(*find_tag(entries, tag), 2, 2, type); });
}
// The raw image's entries with `tag` added (or set) to one SHORT.
std::string with_short(const std::string &file, std::uint16_t tag, std::uint16_t value) {
  return rewritten(file, [&](std::vector<RawEntry> &entries) {
    const RawEntry e = entry(tag, 3, 1, value);
    auto at = std::find_if(entries.begin(), entries.end(), [&](const RawEntry &x) { return field_of(x, 0, 2) >= tag; });
    if (at != entries.end() && field_of(*at, 0, 2) == tag) *at = e;
    else entries.insert(at, e);
  });
}
// The raw image's entries as a preview (new subfile type 1).
std::vector<RawEntry> as_preview(std::vector<RawEntry> entries) {
  set_field(*find_tag(entries, 254), 8, 4, 1);
  return entries;
}

// Edits of the directories themselves (a tag written twice, in either
// order, or of a type the format does not allow; several directories; the
// sample format; the DNG version; a directory at the very end of the file)
// end as each must: with a clear error, or with the picture of the unedited
// raw.
TEST(RawMutation, DirectoryEditsEndInAClearErrorOrTheRawsPicture) {
  TempDir dir;
  const auto text = [](const std::vector<std::uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); };
  syn::DngOptions tiles;
  tiles.tile_width = tiles.tile_length = 32;
  const struct Seed {
    const char *name;
    std::string bytes;
    bool mosaic, tiled;
  } seeds[] = {{"mosaic strip", text(syn::cfa_dng(syn::seen_by_camera(syn::standard_strip(96, 64)))), true, false},
               {"linear tiles", text(syn::linear_dng(syn::standard_strip(96, 64), tiles)), false, true}};

  const char *twice_text = "is written twice in one directory", *type_text = "which the format does not allow",
             *two_raws = "the DNG holds more than one raw image", *end = "unexpected end of file";
  using Edit = std::function<std::string(const Seed &)>;
  const auto pieces = [](const Seed &s) -> std::uint16_t { return s.tiled ? 324 : 273; };
  const struct Case {
    const char *what;
    Edit edit;
    const char *refusal;  // nullptr: the unedited raw's picture
    bool mosaic_only = false;
  } cases[] = {
      {"16 bits, then 1", [](const Seed &s) { return twice(s.bytes, 258, 1, false); }, twice_text},
      {"1 bit, then 16", [](const Seed &s) { return twice(s.bytes, 258, 1, true); }, twice_text},
      {"uncompressed, then lossless JPEG", [](const Seed &s) { return twice(s.bytes, 259, 7, false); }, twice_text},
      {"lossless JPEG, then uncompressed", [](const Seed &s) { return twice(s.bytes, 259, 7, true); }, twice_text},
      {"the pieces, then one at 0", [&](const Seed &s) { return twice(s.bytes, pieces(s), 0, false); }, twice_text},
      {"a piece at 0, then the pieces", [&](const Seed &s) { return twice(s.bytes, pieces(s), 0, true); }, twice_text},
      {"white level, then 100", [](const Seed &s) { return twice(s.bytes, 50717, 100, false); }, twice_text},
      {"white level 100, then the level", [](const Seed &s) { return twice(s.bytes, 50717, 100, true); }, twice_text},
      {"photometric interpretation of type 0", [](const Seed &s) { return retyped(s.bytes, 262, 0); }, "which TIFF does not have"},
      {"photometric interpretation as a BYTE", [](const Seed &s) { return retyped(s.bytes, 262, 1); }, type_text},
      {"photometric interpretation as a LONG", [](const Seed &s) { return retyped(s.bytes, 262, 4); }, type_text},
      {"bits per sample as LONGs", [](const Seed &s) { return retyped(s.bytes, 258, 4); }, type_text},
      {"width as a BYTE", [](const Seed &s) { return retyped(s.bytes, 256, 1); }, type_text},
      {"black level as SRATIONALs", [](const Seed &s) { return retyped(s.bytes, 50714, 10); }, type_text},
      {"CFA plane colours as LONGs", [](const Seed &s) { return retyped(s.bytes, 50710, 4); }, type_text, true},
      {"CFA pattern as SHORTs", [](const Seed &s) { return retyped(s.bytes, 33422, 3); }, type_text, true},
      {"compression of two values", [](const Seed &s) {
         return rewritten(s.bytes, [](std::vector<RawEntry> &e) { set_field(*find_tag(e, 259), 4, 4, 2); });
       }, "tag 259 (compression) has 2 values"},
      {"a CFA pattern of a billion values", [](const Seed &s) {
         return rewritten(s.bytes, [](std::vector<RawEntry> &e) { set_field(*find_tag(e, 33422), 4, 4, 1000000000); });
       }, "tag 33422 (CFA pattern) has 1000000000 values", true},
      {"the raw image twice in the chain", [](const Seed &s) {
         std::string out = s.bytes;
         const std::uint32_t second = append_directory(out, entries_of(s.bytes));
         return with_first_directory(out, append_directory(out, entries_of(s.bytes), second));
       }, two_raws},
      {"the raw image in a sub-directory and in the chain", [](const Seed &s) {
         std::string out = s.bytes;
         const std::uint32_t sub = append_directory(out, entries_of(s.bytes));
         std::vector<RawEntry> first = entries_of(s.bytes);
         first.insert(std::find_if(first.begin(), first.end(), [](const RawEntry &e) { return field_of(e, 0, 2) > 330; }),
                      entry(330, 4, 1, sub));
         return with_first_directory(out, append_directory(out, first));
       }, two_raws},
      {"a preview first in the chain", [](const Seed &s) {
         std::string out = s.bytes;
         const std::uint32_t raw = append_directory(out, entries_of(s.bytes));
         return with_first_directory(out, append_directory(out, as_preview(entries_of(s.bytes)), raw));
       }, nullptr},
      {"a preview naming the raw image as its sub-directory", [](const Seed &s) {
         std::string out = s.bytes;
         const std::uint32_t raw = append_directory(out, entries_of(s.bytes));
         std::vector<RawEntry> preview = as_preview(entries_of(s.bytes));
         preview.insert(std::find_if(preview.begin(), preview.end(), [](const RawEntry &e) { return field_of(e, 0, 2) > 330; }),
                        entry(330, 4, 1, raw));
         return with_first_directory(out, append_directory(out, preview));
       }, nullptr},
      {"no full-resolution image", [](const Seed &s) {
         return rewritten(s.bytes, [](std::vector<RawEntry> &e) { e = as_preview(e); });
       }, "holds no full-resolution image"},
      {"DNG version 0.0.0.0", [](const Seed &s) {
         return rewritten(s.bytes, [](std::vector<RawEntry> &e) { set_field(*find_tag(e, 50706), 8, 4, 0); });
       }, "DNG version 0.0.0.0, which is no DNG's"},
      {"half-float samples", [](const Seed &s) { return with_short(s.bytes, 339, 3); }, "floating-point numbers"},
      {"signed samples", [](const Seed &s) { return with_short(s.bytes, 339, 2); }, "not unsigned integers"},
      {"unsigned samples", [](const Seed &s) { return with_short(s.bytes, 339, 1); }, nullptr},
      {"the directory at the end of the file", [](const Seed &s) {
         std::string out = s.bytes;
         return with_first_directory(out, append_directory(out, entries_of(s.bytes)));
       }, nullptr},
      {"the directory at the end of the file without its link", [](const Seed &s) {
         std::string out = s.bytes;
         return with_first_directory(out, append_directory(out, entries_of(s.bytes), 0, false));
       }, end},
  };
  const std::filesystem::path path = dir / "edited.dng";
  for (const Seed &seed : seeds) {
    writeMutantFile(path, seed.bytes);
    const Ending unedited = decode(path);
    ASSERT_TRUE(unedited.samples) << seed.name << ": " << unedited.text;
    for (const Case &c : cases) {
      if (c.mosaic_only && !seed.mosaic) continue;
      const std::string what = std::string(seed.name) + ", " + c.what;
      writeMutantFile(path, c.edit(seed));
      expect_ending(decode(path), unedited, c.refusal, path, what);
    }
  }
}

// The field of the first value of the strip or tile entry `tags` names
// (first the strips', then the tiles'): in the entry for one piece, in
// the values after it for more.
MutationField first_value(const std::string &file, std::uint16_t strips, std::uint16_t tiles) {
  using mutation_fields::number;
  for (const MutationField &field : tiffFields(file))
    if (field.name == "IFD0 tag " + std::to_string(strips) + " value" ||
        field.name == "IFD0 tag " + std::to_string(tiles) + " value") {
      if (number(file, field.offset - 4, 4, false) == 1) return field;
      return {number(file, field.offset, 4, false), 4, false, false, field.name};
    }
  ADD_FAILURE() << "no strips or tiles";
  return {};
}
// Where the first strip or tile of a synthetic raw lies, and its byte
// count's field.
std::size_t first_piece(const std::string &file) {
  return mutation_fields::number(file, first_value(file, 273, 324).offset, 4, false);
}
MutationField first_count(const std::string &file) { return first_value(file, 279, 325); }
std::size_t piece_end(const std::string &file) {
  return first_piece(file) + mutation_fields::number(file, first_count(file).offset, 4, false);
}
std::string with_first_count(const std::string &file, std::uint64_t count) {
  return withField(file, first_count(file), count);
}
// Where the segment of `marker` begins in the JPEG header of the first
// piece (at its FF), or 0 when the header has none.
std::size_t segment(const std::string &file, std::uint8_t marker) {
  std::size_t at = first_piece(file) + 2;
  while (at + 4 <= file.size() && static_cast<std::uint8_t>(file[at]) == 0xFF) {
    const auto code = static_cast<std::uint8_t>(file[at + 1]);
    if (code == marker) return at;
    if (code == 0xDA) break;
    at += 2 + mutation_fields::number(file, at + 2, 2, true);
  }
  return 0;
}
// The first piece's frame header: lossless or baseline.
std::size_t frame_header(const std::string &file) {
  const std::size_t lossless = segment(file, 0xC3);
  return lossless != 0 ? lossless : segment(file, 0xC0);
}
std::string with_byte(std::string file, std::size_t at, std::uint8_t value) {
  EXPECT_NE(at, 0u);
  file[at] = static_cast<char>(value);
  return file;
}
// Where the first piece's entropy-coded data begin.
std::size_t entropy_data(const std::string &file) {
  const std::size_t scan = segment(file, 0xDA);
  EXPECT_NE(scan, 0u);
  return scan + 2 + mutation_fields::number(file, scan + 2, 2, true);
}

// JPEG raw data, lossless and lossy, in strips and tiles, with its markers
// or its entropy-coded data broken, ends as each must: refused as damaged,
// or (unedited) with the picture of the same raw uncompressed for lossless
// JPEG, and its own for lossy JPEG.
TEST(RawMutation, JpegEditsEndInAClearErrorOrTheRawsPicture) {
  TempDir dir;
  const auto text = [](const std::vector<std::uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); };
  const syn::FilmStrip strip = syn::standard_strip(96, 64), camera = syn::seen_by_camera(strip);
  syn::DngOptions lossless, lossless_tiles, lossy;
  lossless.compression = lossless_tiles.compression = 7;
  lossless_tiles.tile_width = lossless_tiles.tile_length = 32;
  syn::DngOptions tiles = lossless_tiles, lossless_strips = lossless, strips;
  tiles.compression = 1;
  lossless_strips.rows_per_strip = strips.rows_per_strip = 16;
  lossy.compression = 34892;
  lossy.bits = 8;
  lossy.black = 0;
  lossy.white = 255;
  syn::DngOptions lossy_strips = lossy;
  lossy_strips.rows_per_strip = 16;
  const struct Seed {
    const char *name;
    std::string bytes, twin;  // the same picture otherwise written; none: its own
    bool lossy = false;
  } seeds[] = {
      {"lossless mosaic strip", text(syn::cfa_dng(camera, lossless)), text(syn::cfa_dng(camera))},
      {"lossless mosaic tiles", text(syn::cfa_dng(camera, lossless_tiles)), text(syn::cfa_dng(camera, tiles))},
      {"lossless mosaic strips", text(syn::cfa_dng(camera, lossless_strips)), text(syn::cfa_dng(camera, strips))},
      {"lossless linear strip", text(syn::linear_dng(strip, lossless)), text(syn::linear_dng(strip))},
      {"lossy linear strip", text(syn::linear_dng(strip, lossy)), "", true},
      {"lossy linear strips", text(syn::linear_dng(strip, lossy_strips)), text(syn::linear_dng(strip, lossy)), true},
  };
  const struct Case {
    const char *what;
    std::function<std::string(const std::string &)> edit;
    const char *refusal;  // nullptr: the unedited picture
    bool lossless_only = false;
  } cases[] = {
      {"unedited", [](const std::string &f) { return f; }, nullptr},
      {"no start of image", [](const std::string &f) { return with_byte(f, first_piece(f) + 1, 0xD9); }, "is not JPEG"},
      {"the frame header's marker an application's",
       [](const std::string &f) { return with_byte(f, segment(f, 0xC3) + 1, 0xE3); }, "damaged", true},
      {"a lossy frame header", [](const std::string &f) { return with_byte(f, segment(f, 0xC3) + 1, 0xC0); }, "damaged", true},
      {"a hierarchical frame header", [](const std::string &f) { return with_byte(f, frame_header(f) + 1, 0xC5); }, "damaged"},
      // A lossy JPEG without tables takes the standard ones, which its
      // writer used.
      {"no Huffman table", [](const std::string &f) { return with_byte(f, segment(f, 0xC4) + 1, 0xE4); }, "damaged", true},
      {"a frame of one row fewer",
       [](const std::string &f) { return with_byte(f, frame_header(f) + 6, static_cast<std::uint8_t>(f[frame_header(f) + 6] - 1)); },
       "damaged"},
      {"a frame of one column more",
       [](const std::string &f) { return with_byte(f, frame_header(f) + 8, static_cast<std::uint8_t>(f[frame_header(f) + 8] + 1)); },
       "damaged"},
      {"a frame of 17-bit samples", [](const std::string &f) { return with_byte(f, segment(f, 0xC3) + 4, 17); }, "damaged", true},
      {"predictor 0", [](const std::string &f) {
         const std::size_t scan = segment(f, 0xDA);
         return with_byte(f, scan + 5 + 2 * static_cast<std::uint8_t>(f[scan + 4]), 0);
       }, "damaged", true},
      {"no entropy-coded data", [](const std::string &f) {
         return with_first_count(f, entropy_data(f) - first_piece(f));
       }, "damaged"},
      {"the piece cut in half", [](const std::string &f) {
         return with_first_count(f, (piece_end(f) - first_piece(f)) / 2);
       }, "damaged"},
      {"a marker in the entropy-coded data", [](const std::string &f) {
         std::string out = f;
         const std::size_t at = entropy_data(f) + 40;
         out[at] = static_cast<char>(0xFF);
         out[at + 1] = static_cast<char>(0xD9);
         return out;
       }, "damaged"},
  };
  const std::filesystem::path path = dir / "edited.dng";
  for (const Seed &seed : seeds) {
    writeMutantFile(path, seed.twin.empty() ? seed.bytes : seed.twin);
    const Ending picture = decode(path);
    ASSERT_TRUE(picture.samples) << seed.name << ": " << picture.text;
    for (const Case &c : cases) {
      if (c.lossless_only && seed.lossy) continue;
      const std::string what = std::string(seed.name) + ", " + c.what;
      writeMutantFile(path, c.edit(seed.bytes));
      expect_ending(decode(path), picture, c.refusal, path, what);
    }
  }
}

// A roll of one raw edited to be refused and one good raw: the open fails
// with the refused raw's text, as one failing file fails the whole open,
// and the good raw still opens alone.
TEST(RawMutation, ARefusedRawFailsItsRollAndTheGoodRawStillOpens) {
  TempDir dir;
  const auto text = [](const std::vector<std::uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); };
  const syn::FilmStrip camera = syn::seen_by_camera(syn::standard_strip(300, 200));
  const std::string good = text(syn::cfa_dng(camera));
  syn::DngOptions lossless;
  lossless.compression = 7;
  const std::string good_lossless = text(syn::cfa_dng(camera, lossless));
  std::filesystem::create_directories(dir / "work");
  const std::filesystem::path bad_path = dir / "a_bad.dng", good_path = dir / "b_good.dng";
  writeMutantFile(good_path, good);
  const struct {
    std::string bad;
    std::string text;
  } cases[] = {
      // A staggered mosaic, which the decoder turns by 45 degrees into a
      // picture of other sizes.
      {edited(good, {50711, -1, [](std::uint64_t, std::uint64_t) -> std::uint64_t { return 2; }, "CFA layout 2"}),
       "the colour filter array is not a rectangular mosaic (CFA layout 2)"},
      {twice(good, 258, 1, false), "tag 258 (bits per sample) is written twice in one directory"},
      {[&] {
         std::string out = good;
         const std::uint32_t second = append_directory(out, entries_of(good));
         return with_first_directory(out, append_directory(out, entries_of(good), second));
       }(),
       "the DNG holds more than one raw image"},
      {with_first_count(good_lossless, entropy_data(good_lossless) - first_piece(good_lossless)),
       "the raw data is damaged"},
  };
  for (const auto &c : cases) {
    writeMutantFile(bad_path, c.bad);
    try {
      raw_folder_open({bad_path, good_path}, dir / "work", Progress());
      ADD_FAILURE() << "the roll opened: " << c.text;
    } catch (const Failure &failure) {
      EXPECT_EQ(std::string(failure.what()), bad_path.string() + ": " + c.text);
    }
  }
  const std::vector<Scan> scans = raw_folder_open({good_path}, dir / "work", Progress());
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].h, 200u);
  EXPECT_EQ(scans[0].w, 300u);
}

}  // namespace
}  // namespace korvel
