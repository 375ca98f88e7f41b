// Raws as damaged or hostile input: seeded mutants of small synthetic DNGs
// (a mosaic one and a linear one, each in one strip and in tiles) are read
// and unpacked as the open reads every file of a folder, and an even spread
// of them developed too (a mosaic takes a fixed fifth of a second to
// develop, whatever its size). A mutant must decode or fail with the path
// named, within the guard's bounds. Edits of the tags a raw's picture is read by (its mosaic, sizes,
// bits, levels, compression and where its samples lie) end as each must:
// with a clear error, or with the picture of the unedited raw.
#include <gtest/gtest.h>

#include <optional>

#include "dng.h"
#include "failure.h"
#include "mutation_fields.h"
#include "raw_decode.h"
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
  const std::pair<const char *, std::string> seeds[] = {{"mosaic DNG", text(syn::cfa_dng(strip))},
                                                        {"linear DNG", text(syn::linear_dng(strip))},
                                                        {"mosaic DNG in tiles", text(syn::cfa_dng(strip, tiles))},
                                                        {"linear DNG in tiles", text(syn::linear_dng(strip, tiles))}};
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
struct Ending {
  std::optional<std::vector<std::uint16_t>> samples;
  std::string text;
};

Ending decode(const std::filesystem::path &path) {
  try {
    const DecodedRaw raw = raw_folder_decode_raw(path);
    const std::uint16_t *data = raw.image.data;
    return {std::vector<std::uint16_t>(data, data + raw.image.rows * raw.image.columns * raw.image.channels), ""};
  } catch (const Failure &failure) {
    return {std::nullopt, failure.what()};
  }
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
  const char *mosaic = "not a rectangular mosaic", *data = "where its size and", *end = "unexpected end of file",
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
      if (c.expected.refusal == nullptr) {
        EXPECT_TRUE(ending.samples == unedited.samples) << what << ": " << ending.text;
        continue;
      }
      EXPECT_FALSE(ending.samples) << what;
      EXPECT_EQ(ending.text.rfind(path.string() + ": ", 0), 0u) << what << ": " << ending.text;
      EXPECT_EQ(ending.text.find(path.string(), 1), std::string::npos) << what << ", the file named twice: " << ending.text;
      EXPECT_NE(ending.text.find(c.expected.refusal), std::string::npos) << what << ": " << ending.text;
    }
  }
}

// A directory entry whose type libtiff does not take (the photometric
// interpretation's, a SHORT written as of type 0 or as a BYTE) is still read
// by the decoder: the road must find the raw image's directory without it
// and still gather the tiles.
TEST(RawMutation, ATiledRawWhoseEntryLibtiffCannotReadKeepsItsPicture) {
  TempDir dir;
  syn::DngOptions tiles;
  tiles.tile_width = tiles.tile_length = 32;
  const auto bytes = syn::linear_dng(syn::standard_strip(96, 64), tiles);
  const std::string seed(bytes.begin(), bytes.end()), strip_bytes = [] {
    const auto b = syn::linear_dng(syn::standard_strip(96, 64));
    return std::string(b.begin(), b.end());
  }();
  writeMutantFile(dir / "strip.dng", strip_bytes);
  const Ending strip = decode(dir / "strip.dng");
  ASSERT_TRUE(strip.samples) << strip.text;
  for (const std::uint64_t type : {0, 1}) {
    std::string edited_seed = seed;
    for (const MutationField &field : tiffFields(seed))
      if (field.name == "IFD0 tag 262 type") edited_seed = withField(seed, field, type);
    ASSERT_NE(edited_seed, seed);
    writeMutantFile(dir / "edited.dng", edited_seed);
    const Ending ending = decode(dir / "edited.dng");
    EXPECT_TRUE(ending.samples == strip.samples) << "type " << type << ": " << ending.text;
  }
}

// A roll of one raw edited to be refused and one good raw: the open fails
// with the refused raw's text, as one failing file fails the whole open,
// and the good raw still opens alone.
TEST(RawMutation, ARefusedRawFailsItsRollAndTheGoodRawStillOpens) {
  TempDir dir;
  const auto text = [](const std::vector<std::uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); };
  const std::string good = text(syn::cfa_dng(syn::seen_by_camera(syn::standard_strip(300, 200))));
  std::filesystem::create_directories(dir / "work");
  const std::filesystem::path bad_path = dir / "a_bad.dng", good_path = dir / "b_good.dng";
  writeMutantFile(good_path, good);
  // The crash: the CFA layout of a 300 × 200 mosaic set to a
  // staggered one, which the decoder turns by 45 degrees into a picture of
  // other sizes.
  writeMutantFile(bad_path, edited(good, {50711, -1, [](std::uint64_t, std::uint64_t) -> std::uint64_t { return 2; },
                                          "CFA layout 2"}));
  try {
    raw_folder_open({bad_path, good_path}, dir / "work", Progress());
    ADD_FAILURE() << "the roll opened";
  } catch (const Failure &failure) {
    EXPECT_EQ(std::string(failure.what()),
              bad_path.string() + ": the colour filter array is not a rectangular mosaic (CFA layout 2)");
  }
  const std::vector<Scan> scans = raw_folder_open({good_path}, dir / "work", Progress());
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].h, 200u);
  EXPECT_EQ(scans[0].w, 300u);
}

}  // namespace
}  // namespace korvel
