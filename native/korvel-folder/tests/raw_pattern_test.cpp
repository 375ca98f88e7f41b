// Colour filter patterns as a DNG may hold them, each written by the
// synthetic writer from one strip: every pattern a camera uses (the four
// Bayer phases, a Bayer pattern written as a larger repeat, the 6 x 6
// X-Trans pattern) opens as the same strip does as a plain RGGB raw, and
// every other is refused with a text naming the file and the pattern, in
// the open and in the cut's decode alike; none crashes.
#include "cfa_pattern.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <libraw/libraw.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dng.h"
#include "failure.h"
#include "mutation_fields.h"
#include "raw_decode.h"
#include "raw_file.h"
#include "raw_folder.h"
#include "raw_layout.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using namespace korvel::testing;

// The 6 x 6 pattern of X-Trans sensors as letters, row by row.
const std::string kXTrans = [] {
  std::string letters;
  for (std::uint8_t c : syn::xtrans_cells()) letters += "RGB"[c];
  return letters;
}();

// The pattern `letters` (R, G, B) of `rows` x `columns` as the writer's
// cells.
syn::DngOptions pattern_options(std::uint16_t rows, std::uint16_t columns, const std::string &letters) {
  syn::DngOptions options;
  options.cfa_rows = rows;
  options.cfa_columns = columns;
  options.cfa_cells.clear();
  for (char c : letters) options.cfa_cells.push_back(c == 'R' ? 0 : c == 'G' ? 1 : 2);
  return options;
}

// `letters` of `rows` x `columns` repeated to fill `rows * down` x
// `columns * across`.
std::string repeated(const std::string &letters, std::uint32_t rows, std::uint32_t columns, std::uint32_t down,
                     std::uint32_t across) {
  std::string out;
  for (std::uint32_t y = 0; y < rows * down; ++y)
    for (std::uint32_t x = 0; x < columns * across; ++x) out += letters[y % rows * columns + x % columns];
  return out;
}

// The 6 x 6 pattern shifted by `dy` rows and `dx` columns.
std::string xtrans_shifted(int dy, int dx) {
  std::string out;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) out += kXTrans[(y + dy) % 6 * 6 + (x + dx) % 6];
  return out;
}

// What a decode ended with: the picture or the failure's text.
struct PatternEnding {
  std::optional<DecodedRaw> raw;
  std::string text;
};

template <typename Decode>
PatternEnding pattern_ending(const Decode &decode) {
  try {
    return {decode(), ""};
  } catch (const Failure &failure) {
    return {std::nullopt, failure.what()};
  }
}

// Each channel's mean sample.
std::array<double, 3> channel_means(const Image16 &image) {
  std::array<double, 3> sums{};
  for (std::size_t y = 0; y < image.rows; ++y)
    for (std::size_t x = 0; x < image.columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) sums[c] += image.at(y, x, c);
  for (double &s : sums) s /= static_cast<double>(image.rows * image.columns);
  return sums;
}

// That `image` is `truth` within 5 %: in each channel, the mean of its
// samples' differences from the truth's within 5 % of the truth's mean, so
// that no channel is empty, made up or exchanged with another.
void expect_within_five_percent(const Image16 &image, const Image16 &truth, const std::string &what) {
  ASSERT_EQ(image.rows, truth.rows) << what;
  ASSERT_EQ(image.columns, truth.columns) << what;
  ASSERT_EQ(image.channels, 3u) << what;
  const std::array<double, 3> means = channel_means(truth);
  for (std::size_t c = 0; c < 3; ++c) {
    double difference = 0;
    for (std::size_t y = 0; y < image.rows; ++y)
      for (std::size_t x = 0; x < image.columns; ++x) difference += std::abs(image.at(y, x, c) - truth.at(y, x, c));
    difference /= static_cast<double>(image.rows * image.columns);
    EXPECT_LE(difference, 0.05 * means[c]) << what << ", channel " << c << " (truth's mean " << means[c] << ")";
  }
}

struct PatternCase {
  std::string what;
  std::uint16_t rows, columns;
  std::string letters;
  // The refused pattern's words in the text ("2 x 2 cells (RB GG)"); empty:
  // it opens.
  std::string refusal;
};

// Every 2 x 2 order of red, green and blue with one of them twice (36), of
// which the four Bayer phases open.
std::vector<PatternCase> two_by_two_cases() {
  std::vector<PatternCase> cases;
  for (const char twice : std::string("RGB")) {
    std::string cells = std::string(2, twice);
    for (char c : std::string("RGB"))
      if (c != twice) cells += c;
    std::sort(cells.begin(), cells.end());
    do {
      const bool bayer = cells == "RGGB" || cells == "GRBG" || cells == "GBRG" || cells == "BGGR";
      cases.push_back({"2 x 2 " + cells, 2, 2, cells,
                       bayer ? "" : "2 x 2 cells (" + cells.substr(0, 2) + " " + cells.substr(2) + ")"});
    } while (std::next_permutation(cells.begin(), cells.end()));
  }
  return cases;
}

std::vector<PatternCase> pattern_cases() {
  std::vector<PatternCase> cases = two_by_two_cases();
  const std::vector<PatternCase> others = {
      {"4 x 4 Bayer repeat", 4, 4, repeated("RGGB", 2, 2, 2, 2), ""},
      {"4 x 4 Bayer repeat of BGGR", 4, 4, repeated("BGGR", 2, 2, 2, 2), ""},
      {"2 x 4 Bayer repeat", 2, 4, repeated("GRBG", 2, 2, 1, 2), ""},
      {"4 x 2 Bayer repeat", 4, 2, repeated("GBRG", 2, 2, 2, 1), ""},
      {"6 x 6 Bayer repeat", 6, 6, repeated("RGGB", 2, 2, 3, 3), ""},
      {"3 x 3", 3, 3, "RGBGBRBRG", "3 x 3 cells (RGB GBR BRG)"},
      {"1 x 3", 1, 3, "RGB", "1 x 3 cells (RGB)"},
      {"3 x 1", 3, 1, "RGB", "3 x 1 cells (R G B)"},
      {"4 x 2, blue in one row", 4, 2, "RGGRRGGB", "4 x 2 cells (RG GR RG GB)"},
      {"2 x 4, greens in columns", 2, 4, "RGBGBGRG", "2 x 4 cells (RGBG BGRG)"},
      {"6 x 6 X-Trans", 6, 6, kXTrans, ""},
      {"6 x 6 X-Trans shifted", 6, 6, xtrans_shifted(2, 1), ""},
      {"12 x 12 X-Trans repeat", 12, 12, repeated(kXTrans, 6, 6, 2, 2), ""},
      {"6 x 6 X-Trans with one cell changed", 6, 6, "RBGGRG" + kXTrans.substr(6),
       "6 x 6 cells (RBGGRG RGRBGB GBGGRG GRGGBG BGBRGR GRGGBG)"},
  };
  cases.insert(cases.end(), others.begin(), others.end());
  return cases;
}

// That a decode ended as `c` must: with the truth's picture within 5 %, or
// refused with a text that names the file first and once, and the pattern.
void expect_pattern_ending(const PatternEnding &ending, const Image16 &truth, const PatternCase &c, const fs::path &path,
                   const std::string &what) {
  if (c.refusal.empty()) {
    ASSERT_TRUE(ending.raw) << what << ": " << ending.text;
    EXPECT_TRUE(ending.raw->camera) << what;
    expect_within_five_percent(ending.raw->image, truth, what);
    return;
  }
  EXPECT_FALSE(ending.raw) << what;
  EXPECT_EQ(ending.text.rfind(path.string() + ": ", 0), 0u) << what << ": " << ending.text;
  EXPECT_EQ(ending.text.find(path.string(), 1), std::string::npos) << what << ": " << ending.text;
  EXPECT_NE(ending.text.find("a colour filter pattern of " + c.refusal + ", which the road cannot demosaic"),
            std::string::npos)
      << what << ": " << ending.text;
}

TEST(RawPattern, EveryPatternOpensAsItsTruthOrIsRefusedByName) {
  TempDir dir;
  const syn::FilmStrip strip = syn::seen_by_camera(syn::standard_strip(240, 160));
  syn::write_file(dir / "truth.dng", syn::cfa_dng(strip));
  const DecodedRaw truth = raw_folder_decode_raw(dir / "truth.dng");
  fs::create_directories(dir / "work");
  std::size_t opened = 0;
  for (const PatternCase &c : pattern_cases()) {
    const fs::path path = dir / "pattern.dng";
    syn::write_file(path, syn::cfa_dng(strip, pattern_options(c.rows, c.columns, c.letters)));
    // The open unpacks and develops each raw; the cut decodes it again.
    const PatternEnding open = pattern_ending([&] { return raw_folder_develop_raw(raw_folder_unpack_raw(path)); });
    const PatternEnding cut = pattern_ending([&] { return raw_folder_decode_raw(path); });
    expect_pattern_ending(open, truth.image, c, path, c.what + ", opened");
    expect_pattern_ending(cut, truth.image, c, path, c.what + ", cut");
    opened += open.raw.has_value();
    // The roll's open ends as the raw's does.
    const PatternEnding roll = pattern_ending([&]() -> DecodedRaw {
      const std::vector<Scan> scans = raw_folder_open({path}, dir / "work", Progress());
      EXPECT_EQ(scans.size(), 1u);
      return {};
    });
    EXPECT_EQ(roll.text, open.text) << c.what;
  }
  // The four Bayer phases, four Bayer repeats and three X-Trans patterns.
  EXPECT_EQ(opened, 4u + 5u + 3u);
}

// The decoder's X-Trans demosaic takes a picture of at least 512 x 512 (a
// smaller one is developed by its VNG): a camera's X-Trans raw opens as its
// truth through it.
TEST(RawPattern, AnXTransRawOfACamerasSizeOpensThroughTheDecodersXTransDemosaic) {
  TempDir dir;
  const syn::FilmStrip strip = syn::seen_by_camera(syn::standard_strip(528, 512));
  syn::write_file(dir / "truth.dng", syn::cfa_dng(strip));
  syn::write_file(dir / "xtrans.dng", syn::cfa_dng(strip, pattern_options(6, 6, xtrans_shifted(3, 4))));
  const DecodedRaw truth = raw_folder_decode_raw(dir / "truth.dng");
  const DecodedRaw xtrans = raw_folder_decode_raw(dir / "xtrans.dng");
  expect_within_five_percent(xtrans.image, truth.image, "X-Trans at 528 x 512");
}

// Patterns as the decoder reads them from its own formats, after its open:
// its 2 x 8 table of two bits a cell, in its colours.
TEST(RawPattern, TheDecodersPatternsAreToldApart) {
  // The decoder's table from its cells' colours, 8 rows of 2 as digits.
  const auto parameters = [](const char *cells, const char *cdesc) {
    libraw_iparams_t p{};
    for (int i = 15; i >= 0; --i) p.filters = p.filters << 2 | static_cast<unsigned>(cells[i] - '0');
    p.colors = std::string(cdesc) == "RGBG" ? 3 : 4;
    std::copy_n(cdesc, 4, p.cdesc);
    return p;
  };
  const struct {
    const char *cells, *cdesc;
    CfaPattern::Kind kind;
    const char *description;
  } cases[] = {
      {"0112011201120112", "RGBG", CfaPattern::Kind::bayer, "2 x 2 cells (RG GB)"},
      {"1021102110211021", "RGBG", CfaPattern::Kind::bayer, "2 x 2 cells (GR BG)"},
      {"2110211021102110", "RGBG", CfaPattern::Kind::bayer, "2 x 2 cells (BG GR)"},
      // The second green as colour 3, as the decoder marks it.
      {"1203120312031203", "RGBG", CfaPattern::Kind::bayer, "2 x 2 cells (GB RG)"},
      // Rows of a period of four, as some old cameras have.
      {"0112101201121012", "RGBG", CfaPattern::Kind::other, "4 x 2 cells (RG GB GR GB)"},
      {"0123012301230123", "GMCY", CfaPattern::Kind::other, "2 x 2 cells (GM CY)"},
  };
  for (const auto &c : cases) {
    const CfaPattern pattern = CfaPattern::of_decoder(parameters(c.cells, c.cdesc));
    EXPECT_EQ(pattern.kind(), c.kind) << c.description;
    EXPECT_EQ(pattern.description(), c.description);
  }
  libraw_iparams_t xtrans = parameters("0112011201120112", "RGBG");
  xtrans.filters = LIBRAW_XTRANS;
  for (int i = 0; i < 36; ++i) xtrans.xtrans[i / 6][i % 6] = static_cast<char>(std::string("RGB").find(kXTrans[i]));
  EXPECT_EQ(CfaPattern::of_decoder(xtrans).kind(), CfaPattern::Kind::xtrans);
  xtrans.xtrans[0][0] = 0;
  EXPECT_EQ(CfaPattern::of_decoder(xtrans).kind(), CfaPattern::Kind::other);
}

// After the decoder's open: a pattern of its own table is refused by name,
// the 6 x 6 pattern keeps the X-Trans demosaic where the picture fills its
// 512 x 512 tile and is given VNG where it does not, and a Bayer one keeps
// the road's settings.
TEST(RawPattern, TheDecodersDemosaicIsSettledForItsPattern) {
  const auto settled = [](unsigned filters, int width, int height) {
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    raw->imgdata.idata.filters = filters;
    raw->imgdata.idata.colors = 3;
    std::copy_n("RGBG", 4, raw->imgdata.idata.cdesc);
    for (int i = 0; i < 36; ++i)
      raw->imgdata.idata.xtrans[i / 6][i % 6] = static_cast<char>(std::string("RGB").find(kXTrans[i]));
    raw->imgdata.sizes.width = static_cast<ushort>(width);
    raw->imgdata.sizes.height = static_cast<ushort>(height);
    raw->imgdata.params.user_qual = 2;
    settle_decoder_demosaic(*raw, "a.raf");
    return raw->imgdata.params.user_qual;
  };
  EXPECT_EQ(settled(LIBRAW_XTRANS, 6000, 4000), 2);
  EXPECT_EQ(settled(LIBRAW_XTRANS, 512, 512), 2);
  EXPECT_EQ(settled(LIBRAW_XTRANS, 511, 4000), 1);
  EXPECT_EQ(settled(LIBRAW_XTRANS, 6000, 300), 1);
  EXPECT_EQ(settled(0x94949494, 300, 200), 2);
  try {
    settled(1, 6000, 4000);
    ADD_FAILURE() << "a pattern of the decoder's own table was taken";
  } catch (const Failure &failure) {
    EXPECT_EQ(std::string(failure.what()), "a.raf: a colour filter pattern the decoder keeps in a table of its own for "
                                           "the camera (filters 1), which the road cannot demosaic");
  }
  EXPECT_THROW(settled(0x91949194, 6000, 4000), Failure);
}

// The pattern starts at the active area's top-left corner, as the DNG
// format and the decoder have it: a raw with odd margins holds red at that
// corner, and opens as the same strip without margins, red and blue each
// where it belongs. The decoder moves an odd corner on to the next even row
// and column, the first of the active area's left out of the picture, and
// keeps the pattern's place: the picture is the plain raw's but for those
// (its pixels a few from the edges, which the demosaic reads alike, the
// same to within the film base's balance of the smaller picture).
TEST(RawPattern, ThePatternIsAnchoredAtTheActiveAreasCorner) {
  TempDir dir;
  const syn::FilmStrip strip = syn::seen_by_camera(syn::standard_strip(240, 160));
  syn::write_file(dir / "plain.dng", syn::cfa_dng(strip));
  const DecodedRaw plain = raw_folder_decode_raw(dir / "plain.dng");
  const std::array<double, 3> plain_means = channel_means(plain.image);
  std::vector<float> first_row(strip.width * 3);
  syn::render_row(strip, 0, first_row.data());
  for (const auto &[top, left] : {std::pair{1u, 0u}, {0u, 1u}, {3u, 5u}, {4u, 8u}}) {
    const std::string what = "margins " + std::to_string(top) + ", " + std::to_string(left);
    syn::DngOptions options;
    options.margin_top = top;
    options.margin_left = left;
    const std::vector<std::uint8_t> bytes = syn::cfa_dng(strip, options);
    syn::write_file(dir / "margins.dng", bytes);
    // The writer: the active area's first photosite red, its second green.
    const int fd = ::open((dir / "margins.dng").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0) << what;
    const std::optional<RawLayout> layout = RawLayout::read(RawFile(fd, bytes.size(), what), what);
    ::close(fd);
    ASSERT_TRUE(layout) << what;
    const auto sample = [&](std::uint32_t y, std::uint32_t x) {
      const std::size_t at = layout->offsets.at(0) + 2 * (std::size_t{y} * layout->width + x);
      return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
    };
    EXPECT_EQ(sample(top, left), syn::sensor_value(options, first_row[0])) << what;
    EXPECT_EQ(sample(top, left + 1), syn::sensor_value(options, first_row[3 + 1])) << what;
    // The decoder: the pattern read from the active area's corner, in the
    // phase of its first even row and column.
    const std::uint32_t dy = top % 2, dx = left % 2;
    LibRaw decoder(LIBRAW_OPTIONS_NONE);
    ASSERT_EQ(decoder.open_file((dir / "margins.dng").c_str()), LIBRAW_SUCCESS) << what;
    const std::string rggb = "RGGB";
    const std::string phase = {rggb[2 * dy + dx], rggb[2 * dy + 1 - dx], rggb[2 * (1 - dy) + dx], rggb[2 * (1 - dy) + 1 - dx]};
    EXPECT_EQ(CfaPattern::of_decoder(decoder.imgdata.idata).letters(), phase) << what;
    // The road: the plain raw's picture.
    const DecodedRaw raw = raw_folder_decode_raw(dir / "margins.dng");
    ASSERT_EQ(raw.image.rows, plain.image.rows - dy) << what;
    ASSERT_EQ(raw.image.columns, plain.image.columns - dx) << what;
    constexpr std::size_t kEdge = 4;
    for (std::size_t c = 0; c < 3; ++c) {
      double difference = 0, count = 0;
      for (std::size_t y = kEdge; y + kEdge < raw.image.rows; ++y)
        for (std::size_t x = kEdge; x + kEdge < raw.image.columns; ++x, ++count)
          difference += std::abs(raw.image.at(y, x, c) - plain.image.at(y + dy, x + dx, c));
      EXPECT_LE(difference / count, 0.002 * plain_means[c]) << what << ", channel " << c;
    }
  }
}

// The pattern's tags of a plain RGGB raw edited in place, as a damaged or
// hostile file would hold them: each edit ends with a picture of the
// unedited raw's size where the pattern is a Bayer phase (the unedited
// picture itself where only the planes' order changes, which names no
// photosite's colour), or with the pattern named.
TEST(RawPattern, EditsOfThePatternsTagsEndInAPictureOrThePatternNamed) {
  TempDir dir;
  const syn::FilmStrip strip = syn::seen_by_camera(syn::standard_strip(96, 64));
  const std::vector<std::uint8_t> seed = syn::cfa_dng(strip);
  const std::string seed_text(seed.begin(), seed.end());
  const auto value_field = [&](std::uint16_t tag) {
    for (const MutationField &field : tiffFields(seed_text))
      if (field.name == "IFD0 tag " + std::to_string(tag) + " value") return field.offset;
    ADD_FAILURE() << "no tag " << tag;
    return std::size_t{0};
  };
  const std::size_t repeat = value_field(33421), pattern = value_field(33422), planes = value_field(50710);
  const struct {
    const char *what;
    std::array<std::uint8_t, 2> repeat;  // rows, columns
    std::array<std::uint8_t, 4> pattern;
    std::array<std::uint8_t, 3> planes;
    const char *refusal;  // nullptr: a picture
  } cases[] = {
      {"BGGR", {2, 2}, {2, 1, 1, 0}, {0, 1, 2}, nullptr},
      {"GRBG", {2, 2}, {1, 0, 2, 1}, {0, 1, 2}, nullptr},
      {"planes blue, green, red", {2, 2}, {0, 1, 1, 2}, {2, 1, 0}, nullptr},
      {"planes green, red, blue", {2, 2}, {0, 1, 1, 2}, {1, 0, 2}, nullptr},
      {"RGGB as 1 x 4", {1, 4}, {0, 1, 1, 2}, {0, 1, 2}, "1 x 4 cells (RGGB)"},
      {"RGGB as 4 x 1", {4, 1}, {0, 1, 1, 2}, {0, 1, 2}, "4 x 1 cells (R G G B)"},
      {"RB over GG", {2, 2}, {0, 2, 1, 1}, {0, 1, 2}, "2 x 2 cells (RB GG)"},
      {"GB over BR", {2, 2}, {1, 2, 2, 0}, {0, 1, 2}, "2 x 2 cells (GB BR)"},
      {"RG over RB", {2, 2}, {0, 1, 0, 2}, {0, 1, 2}, "2 x 2 cells (RG RB)"},
  };
  const fs::path path = dir / "edited.dng";
  writeMutantFile(path, seed_text);
  const DecodedRaw unedited = raw_folder_decode_raw(path);
  const std::size_t samples = unedited.image.rows * unedited.image.columns * 3;
  for (const auto &c : cases) {
    std::string bytes = seed_text;
    for (int i = 0; i < 2; ++i) bytes[repeat + 2 * i] = static_cast<char>(c.repeat[i]);
    for (int i = 0; i < 4; ++i) bytes[pattern + i] = static_cast<char>(c.pattern[i]);
    for (int i = 0; i < 3; ++i) bytes[planes + i] = static_cast<char>(c.planes[i]);
    writeMutantFile(path, bytes);
    const PatternEnding ending = pattern_ending([&] { return raw_folder_decode_raw(path); });
    if (c.refusal == nullptr) {
      ASSERT_TRUE(ending.raw) << c.what << ": " << ending.text;
      ASSERT_EQ(ending.raw->image.rows * ending.raw->image.columns * 3, samples) << c.what;
      const bool same = std::equal(unedited.image.data, unedited.image.data + samples, ending.raw->image.data);
      const bool rggb = c.pattern == std::array<std::uint8_t, 4>{0, 1, 1, 2};
      EXPECT_EQ(same, rggb) << c.what;
      continue;
    }
    EXPECT_EQ(ending.text, path.string() + ": a colour filter pattern of " + c.refusal +
                               ", which the road cannot demosaic (it takes the Bayer patterns and the 6 x 6 X-Trans "
                               "pattern)")
        << c.what;
  }
}

}  // namespace
}  // namespace korvel
