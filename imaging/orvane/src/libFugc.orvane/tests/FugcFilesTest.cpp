// The film-contrast files: table files (rows, indexes, continuation and
// limits), parameter files (checks of each name), mapping files (film and
// contrast lines with their details) and the three byte images.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "OrvFugcLutDpi.h"
#include "OrvFugcMappingDpi.h"
#include "OrvFugcParamsDpi.h"
#include "orvInnermostMessage.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace fugc_files_test {

using korvel::testing::TempDir;


// One table file that must be refused. The loop that uses these cases appends detail to a
// std::string, so a case without further words gives an empty text there, not null.
struct LutCase {
  const char *name;
  std::string text;
  // The expected message after "Error on line <n> in '<path>'.", or null
  // for a file that reads.
  const char *detail;
  int line;
};

}  // namespace fugc_files_test

using namespace fugc_files_test;

// A row of two numbers, an index and one value, sets all three channels. After the last row each
// entry is one higher than the one before, so entry i holds 100 + i. That reaches 4095 at entry
// 3995, and the rest of the table stays there.
TEST(FugcLutFile, OneRowContinuesByOneAnEntryUpTo4095) {
  TempDir dir;
  OrvFugcLutDpi lut(dir.write("one.lut", "key = fugc-one.lut\nversion = 1\naTableDmin = 400 410 420\n0 100\n").string());
  ASSERT_TRUE(lut.getError() == orvNoError) << orvInnermostMessage(lut.getError());
  EXPECT_EQ(lut.getKey(), "fugc-one.lut");
  EXPECT_EQ(lut.version, "1");
  EXPECT_EQ(lut.aTableDmin[0], 400);
  EXPECT_EQ(lut.aTableDmin[2], 420);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(lut.channel(c)[0], 100);
    EXPECT_EQ(lut.channel(c)[1], 101);
    EXPECT_EQ(lut.channel(c)[3994], 4094);
    EXPECT_EQ(lut.channel(c)[3995], 4095);
    EXPECT_EQ(lut.channel(c)[4095], 4095);
  }
}

TEST(FugcLutFile, ChannelsContinueFromTheirOwnLastRow) {
  TempDir dir;
  std::string text;
  // Rows of four numbers give each channel its own value. The last row is "9 4000 9 7", so red,
  // green and blue go on from 4000, 9 and 7.
  for (int i = 0; i < 10; ++i)
    text += std::to_string(i) + " " + std::to_string(i == 9 ? 4000 : 10 * i) + " " + std::to_string(i) + " 7\n";
  OrvFugcLutDpi lut(dir.write("ten.lut", text).string());
  ASSERT_TRUE(lut.getError() == orvNoError) << orvInnermostMessage(lut.getError());
  EXPECT_EQ(lut.channel(0)[9], 4000);
  EXPECT_EQ(lut.channel(0)[10], 4001);
  // 95 entries after the last row red is at 4000 + 95 = 4095, and the next entry is held at that
  // limit.
  EXPECT_EQ(lut.channel(0)[104], 4095);
  EXPECT_EQ(lut.channel(0)[105], 4095);
  EXPECT_EQ(lut.channel(1)[10], 10);
  EXPECT_EQ(lut.channel(2)[10], 8);
  // Blue has 4095 - 9 = 4086 entries to climb from 7 and ends at 4093, so the limit plays no part
  // here.
  EXPECT_EQ(lut.channel(2)[4095], 7 + 4086);
}

// Indexes are rounded as well as values: -0.4 counts as entry 0 and 1.2 as entry 1, or the rows
// would be refused for their index. Entry 2 continues from the rounded 3, not from 2.5, and so
// holds 4.
TEST(FugcLutFile, RowsAreRoundedAndLimited) {
  TempDir dir;
  OrvFugcLutDpi lut(dir.write("r.lut", "-0.4 -20\n1.2 2.5\n").string());
  ASSERT_TRUE(lut.getError() == orvNoError) << orvInnermostMessage(lut.getError());
  EXPECT_EQ(lut.channel(0)[0], 0);  // -20 held at 0
  EXPECT_EQ(lut.channel(0)[1], 3);  // 2.5 + 0.5 truncated
  EXPECT_EQ(lut.channel(0)[2], 4);
}

TEST(FugcLutFile, BadFilesNameTheirLine) {
  std::string tooMany;
  for (int i = 0; i <= 4096; ++i) tooMany += std::to_string(i) + " " + std::to_string(i) + "\n";
  const LutCase cases[] = {
      {"first index 1", "1 100\n", "LUT data has incorrect index.", 1},
      {"index 0.6 rounds to 1", "0.6 100\n", "LUT data has incorrect index.", 1},
      {"a skipped index", "# c\n0 1\n2 3\n", "LUT data has incorrect index.", 3},
      {"three numbers", "0 1 2\n", "Bad format in LUT data.", 1},
      {"a word", "0 1\nabc 2\n", "Bad format in LUT data.", 2},
      {"key glued to =", "key= x\n0 1\n", "Bad format in LUT data.", 1},
      {"header after a row", "0 1\nkey = x\n", "Bad format in LUT data.", 2},
      {"short base density", "aTableDmin = 1 2\n0 1\n", "", 1},
      {"no rows", "# only\nkey = k\n\n", "Didn't read any LUT values.", 3},
      {"more than 4096 rows", tooMany, "LUT data has more than 4096 rows.", 4097},
  };
  // The cases tell apart a row that can be read but has the wrong index, a line with the wrong
  // form, and a failure found only at the end of the file. The last kind, "no rows", names the
  // last line read. The path is part of the expected text, so it is kept from the write.
  for (const LutCase &c : cases) {
    TempDir dir;
    const std::string path = dir.write("bad.lut", c.text).string();
    OrvFugcLutDpi lut(path);
    EXPECT_EQ(orvInnermostMessage(lut.getError()),
              "Error on line " + std::to_string(c.line) + " in '" + path + "'." + c.detail)
        << c.name;
    // The wording differs from case to case, but the error code is the same for all of them.
    EXPECT_EQ(lut.getError()->getCode(), 301u) << c.name;
  }
}

// A missing file and an empty one fail with different messages: the first cannot be opened, the
// second cannot be read.
TEST(FugcLutFile, OpeningAndSizeErrors) {
  TempDir dir;
  const std::string missing = (dir / "none.lut").string();
  EXPECT_EQ(orvInnermostMessage(OrvFugcLutDpi(missing).getError()), "Can't open '" + missing + "'.");
  const std::string empty = dir.write("empty.lut", "").string();
  EXPECT_EQ(orvInnermostMessage(OrvFugcLutDpi(empty).getError()), "Can't read '" + empty + "'.");
  // 2049 bytes is one more than OrvFugcParamsDpi::kFileLimit, and 8193 below is one more than the
  // mapping's limit. The content is a single comment line, so the size is the only thing to object
  // to. Raising a limit means changing these numbers too.
  const std::string large = dir.write("large.dpi", std::string(2049, '#')).string();
  EXPECT_EQ(orvInnermostMessage(OrvFugcParamsDpi(large).getError()), "The params DPI file, '" + large + "', is too large.");
  const std::string map = dir.write("large.map", std::string(8193, '#')).string();
  EXPECT_EQ(orvInnermostMessage(OrvFugcMappingDpi(map).getError()), "The mapping DPI file, '" + map + "', is too large.");
}

// Apart from mode, the values checked differ from the defaults of OrvFugcParams, so a name that
// was silently passed over would show. The file also holds cases that must not fail: a range with
// equal ends and a name the record does not have.
TEST(FugcParamsFile, ReadsEveryName) {
  TempDir dir;
  OrvFugcParamsDpi dpi(dir.write("fugc-52-1.dpi",
                                 "key = fugc-52-1\nversion = v2\nmode = anything\nbAdjustSaturation = TRUE\n"
                                 "aFilmAimDmin = 300 310 320\ncorrectionLutKey = fugc-c.lut\nrgbWorkLut = 2\n"
                                 "minValue = 10\nmaxValue = 4000\nlowWorkRange = 1 2\nmidWorkRange = 3 3\n"
                                 "highWorkRange = 5 9\nlowRangeMultiplier = 0.5\nmidRangeMultiplier = 1.5\n"
                                 "highRangeMultiplier = 2\nunknown = 7\n")
                           .string());
  ASSERT_TRUE(dpi.getError() == orvNoError) << orvInnermostMessage(dpi.getError());
  const OrvFugcParams &p = dpi.params;
  EXPECT_EQ(dpi.getKey(), "fugc-52-1");
  EXPECT_EQ(dpi.version, "v2");
  // "anything" is no error, and the mode is still the default kRgb.
  EXPECT_EQ(p.mode, 1);
  EXPECT_TRUE(p.bAdjustSaturation);
  EXPECT_EQ(p.aFilmAimDmin[1], 310);
  EXPECT_EQ(p.correctionLutKey, "fugc-c.lut");
  EXPECT_EQ(p.rgbWorkLut, 2);
  EXPECT_EQ(p.minValue, 10);
  EXPECT_EQ(p.maxValue, 4000);
  EXPECT_EQ(p.midWorkRange[0], 3);
  EXPECT_EQ(p.highWorkRange[1], 9);
  // 1.5 and 2 have exact float forms, so comparing them for equality holds after the reading as
  // double.
  EXPECT_EQ(p.midRangeMultiplier, 1.5f);
  EXPECT_EQ(p.highRangeMultiplier, 2.0f);
}

// No word makes this line a bad one. "yes" is neither "true" nor an integer and so reads as false,
// while "-1" is true because it is not 0.
TEST(FugcParamsFile, SaturationWords) {
  const std::pair<const char *, bool> cases[] = {{"TRUE", true}, {"true", true}, {"5", true},
                                                 {"0", false},   {"yes", false}, {"-1", true}};
  for (const auto &c : cases) {
    TempDir dir;
    OrvFugcParamsDpi dpi(dir.write("s.dpi", std::string("bAdjustSaturation = ") + c.first + "\n").string());
    ASSERT_TRUE(dpi.getError() == orvNoError) << c.first;
    EXPECT_EQ(dpi.params.bAdjustSaturation, c.second) << c.first;
  }
}

// Each line breaks one rule: a number above its limit, a range that runs backwards, too few or too
// many words, or a word where a number belongs. "key=glued" already fails when the line is split
// into name and value, before a check by name is made.
TEST(FugcParamsFile, FailedChecksAreBadLines) {
  const char *const lines[] = {"rgbWorkLut = 3",   "lowWorkRange = 600 599", "aFilmAimDmin = 1 2",
                               "aFilmAimDmin = 1 2 3 4", "minValue = ten", "highRangeMultiplier = x",
                               "key=glued",        "midWorkRange = 5"};
  for (const char *line : lines) {
    TempDir dir;
    const std::string path = dir.write("b.dpi", std::string("# c\n") + line + "\n").string();
    EXPECT_EQ(orvInnermostMessage(OrvFugcParamsDpi(path).getError()), "Error on line 2 in '" + path + "'.") << line;
  }
}

// Covers how film lines turn into map keys, which of two equal entries stays, and what a lookup
// gives when a contrast has no table.
TEST(FugcMappingFile, FilmAndContrastLines) {
  TempDir dir;
  OrvFugcMappingDpi dpi(dir.write("fugc-lutMap.map",
                                  "key = fugc-lutMap\nversion = 3\n"
                                  "film = 52 X 400 1.5\n"
                                  "film = X X 400 2.0\n"
                                  "film = 52 3 X 1.0\n"
                                  "film = X X X 1.0\n"
                                  "film = X X X 2.0\n"
                                  "contrast = 1.0 fugc-1.lut\n"
                                  "contrast = 1.5 fugc-15.lut\n"
                                  "contrast = 1.5 fugc-other.lut\n"
                                  "other = 1 2\n")
                            .string());
  ASSERT_TRUE(dpi.getError() == orvNoError) << orvInnermostMessage(dpi.getError());
  const OrvFugcMapping &m = dpi.mapping;
  // Five film lines leave four entries, because the two lines with X in all three places share one
  // key.
  EXPECT_EQ(m.films.size(), 4u);
  EXPECT_EQ(m.films.at(52 * 32), 1.5f);
  // A line with only a speed is stored under the negative speed. The first film line also names
  // 400 but has a DX code, so it goes under the code alone; otherwise this entry would be 1.5.
  EXPECT_EQ(m.films.at(-400), 2.0f);
  // The second code adds 2 * 3 + 1 = 7 to 52 * 32. The added 1 keeps a second code of 0 apart from
  // X, which adds nothing.
  EXPECT_EQ(m.films.at(52 * 32 + 7), 1.0f);
  EXPECT_EQ(m.films.at(8192), 1.0f);  // the first default line wins
  EXPECT_EQ(m.contrasts.at(1.5f), "fugc-15.lut");
  float contrast = 0;
  std::string key;
  ASSERT_TRUE(m.findMapping(52, -1, contrast, key) == orvNoError);
  EXPECT_EQ(contrast, 1.5f);
  EXPECT_EQ(key, "fugc-15.lut");
  // The speed is found with contrast 2.0, but no contrast line gives a table for it. The lookup
  // still succeeds and reports the gap through -1 and an empty key, so a caller has to look at the
  // results as well as the error.
  ASSERT_TRUE(m.findMappingOfSpeed(400, contrast, key) == orvNoError);
  EXPECT_EQ(contrast, -1.0f);  // 2.0 has no table
  EXPECT_EQ(key, "");
}

// Details come in two forms. Text in braces is the message of a failed key construction, passed on
// inside the line error; the others start with a space and are the reader's own. Lines with too
// few words, or with the equals sign glued to the name, get no detail.
TEST(FugcMappingFile, BadLinesAndTheirDetails) {
  const std::pair<const char *, std::string> cases[] = {
      {"film = X 1 X 1.0", " Dx2 must be 'X' if Dx1 is 'X'."},
      {"film = 300 1 X 1.0", "{ DX code '(300, 1)' is illegal. }"},
      {"film = 52 16 X 1.0", "{ DX code '(52, 16)' is illegal. }"},
      {"film = X X -5 1.0", "{ ISO '-5' is illegal. }"},
      {"film = 52 X X -1.5", " Illegal Film to Contrast entry (Contrast = '-1.5')."},
      {"film = a X X 1.0", " Dx1 = 'a'."},
      {"film = 1 b X 1.0", " Dx2 = 'b'."},
      {"film = 1 X 99999 1.0", " Iso = '99999'."},
      {"film = 1 X 1.0", ""},
      {"contrast = -2 k.lut", " Illegal Contrast to Lut entry (Contrast = '-2')."},
      {"contrast = 1.0", ""},
      {"film= 1 X X 1.0", ""},
  };
  for (const auto &c : cases) {
    TempDir dir;
    const std::string path = dir.write("m.map", std::string("key = m\n") + c.first + "\n").string();
    EXPECT_EQ(orvInnermostMessage(OrvFugcMappingDpi(path).getError()), "Error on line 2 in '" + path + "'." + c.second)
        << c.first;
  }
}

// A key is Dx1 * 32, plus 2 * Dx2 + 1 when Dx2 is given: 52 alone gives 1664, and the highest pair
// gives 255 * 32 + 31 = 8191. The default entry takes the next number, 8192, so no DX code can run
// into it.
TEST(FugcMapping, KeysOfFilms) {
  std::int16_t key = 0;
  ASSERT_TRUE(OrvFugcMapping::constructKey(52, -1, key) == orvNoError);
  EXPECT_EQ(key, 1664);
  ASSERT_TRUE(OrvFugcMapping::constructKey(255, 15, key) == orvNoError);
  EXPECT_EQ(key, 8191);
  ASSERT_TRUE(OrvFugcMapping::constructKey(-1, -1, key) == orvNoError);
  EXPECT_EQ(key, 8192);
  ASSERT_TRUE(OrvFugcMapping::constructKey(0, key) == orvNoError);
  EXPECT_EQ(key, 0);
  // The speed form uses -1 for "not given" and leads to the same default key as the pair (-1, -1).
  ASSERT_TRUE(OrvFugcMapping::constructKey(-1, key) == orvNoError);
  EXPECT_EQ(key, 8192);
  // A second code without a first one is refused, which matches the file rule that Dx2 must be X
  // if Dx1 is.
  EXPECT_EQ(orvInnermostMessage(OrvFugcMapping::constructKey(-1, 3, key)), "DX code '(-1, 3)' is illegal.");
  EXPECT_EQ(orvInnermostMessage(OrvFugcMapping::constructKey(-2, key)), "ISO '-2' is illegal.");
}

// The contrast asked for need not be in the table: 1.3 finds 1.5 above and 1.0 below. A contrast
// that is in the table never finds itself, so 1.5 gives 2.0. Past either end the result is -1 with
// an empty key, not the last entry.
TEST(FugcMapping, NeighbouringContrasts) {
  OrvFugcMapping m;
  m.insert(1.0f, "a");
  m.insert(1.5f, "b");
  m.insert(2.0f, "c");
  float next = 0;
  std::string key;
  m.getHigherContrast(1.3f, next, key);
  EXPECT_EQ(next, 1.5f);
  EXPECT_EQ(key, "b");
  m.getHigherContrast(1.5f, next, key);
  EXPECT_EQ(next, 2.0f);
  m.getHigherContrast(2.0f, next, key);
  EXPECT_EQ(next, -1.0f);
  EXPECT_EQ(key, "");
  m.getLowerContrast(1.3f, next, key);
  EXPECT_EQ(next, 1.0f);
  EXPECT_EQ(key, "a");
  m.getLowerContrast(1.0f, next, key);
  EXPECT_EQ(next, -1.0f);
  EXPECT_EQ(key, "");
}

TEST(FugcMapping, VerifyListsKeysAndMissingContrasts) {
  OrvFugcMapping m;
  m.insert(1.0f, "a");
  m.insertContrastMapping(1, -1, 1.0f);
  m.insertContrastMapping(2, -1, 1.0f);
  std::vector<std::string> keys;
  // Both films have a table, so the missing default entry is the only thing wrong at this point.
  EXPECT_EQ(orvInnermostMessage(m.verify(keys)), "Default Film to Contrast entry is missing.");
  m.insertContrastMapping(-1, -1, 1.0f);
  ASSERT_TRUE(m.verify(keys) == orvNoError);
  // Three films lead to contrast 1.0, yet its table key is listed once. The vector was also passed
  // to the failed call above and holds nothing extra from it.
  EXPECT_EQ(keys, std::vector<std::string>{"a"});
  m.insertContrastMapping(3, -1, 1.1f);
  m.insertContrastMapping(4, -1, 1.25f);
  // The missing contrasts are gathered into one message instead of stopping at the first, and are
  // written with two decimals, so 1.1 shows as 1.10.
  EXPECT_EQ(orvInnermostMessage(m.verify(keys)), "Contrast values { 1.10,  1.25 } not found in Contrast to LUT.");
}

TEST(FugcByteImages, RoundTripsAndSizes) {
  TempDir dir;
  OrvFugcLutDpi lut(dir.write("fugc-a.lut", "key = ka\nversion = 9\naTableDmin = 1 2 3\n0 5 6 7\n").string());
  ASSERT_TRUE(lut.getError() == orvNoError);
  // The first two numbers are the lengths of "ka" and "9". Of the fixed 24584 bytes, 3 * 4096 * 2
  // = 24576 are the tables, which leaves 8 for the base density and the ends of the texts.
  EXPECT_EQ(lut.byteSize(), 2u + 1u + 24584u);
  std::vector<char> bytes(lut.byteSize());
  ASSERT_TRUE(lut.copyToBytes(bytes.data()) == orvNoError);
  OrvFugcLutDpi lutBack;
  ASSERT_TRUE(lutBack.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(lutBack.getKey(), "ka");
  EXPECT_EQ(lutBack.aTableDmin[2], 3);
  EXPECT_EQ(lutBack.tables, lut.tables);

  OrvFugcParamsDpi params;
  params.setKey("k");
  params.params.correctionLutKey = "fugc-x.lut";
  params.params.highWorkRange[1] = 1234;
  params.params.midRangeMultiplier = 0.25f;
  // Lengths of "k", the empty version and "fugc-x.lut", then the fixed part. A new field in the
  // record changes the 62 both here and in byteSize().
  EXPECT_EQ(params.byteSize(), 1u + 0u + 10u + 62u);
  // The buffer is sized anew before each copy, because copyToBytes() is not told how long it is.
  bytes.assign(params.byteSize(), 0);
  ASSERT_TRUE(params.copyToBytes(bytes.data()) == orvNoError);
  OrvFugcParamsDpi paramsBack;
  ASSERT_TRUE(paramsBack.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(paramsBack.params.correctionLutKey, "fugc-x.lut");
  EXPECT_EQ(paramsBack.params.highWorkRange[1], 1234);
  EXPECT_EQ(paramsBack.params.midRangeMultiplier, 0.25f);

  OrvFugcMappingDpi map;
  map.mapping.insert(1.5f, "fugc-15.lut");
  map.mapping.insertContrastMapping(-1, -1, 1.5f);
  map.mapping.insertContrastMappingOfSpeed(200, 1.5f);
  // Key and version are empty here. The 12 is two films at 6 bytes each, and 5 + 11 is the single
  // contrast with its table key of 11 letters.
  EXPECT_EQ(map.byteSize(), 2u + 8u + 12u + 5u + 11u);
  bytes.assign(map.byteSize(), 0);
  ASSERT_TRUE(map.copyToBytes(bytes.data()) == orvNoError);
  OrvFugcMappingDpi mapBack;
  ASSERT_TRUE(mapBack.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(mapBack.mapping.films, map.mapping.films);
  EXPECT_EQ(mapBack.mapping.contrasts, map.mapping.contrasts);

  // A null pointer must come back as an error from writing as well as from reading.
  EXPECT_EQ(orvInnermostMessage(lut.copyToBytes(nullptr)), "pBytes parameter is NULL");
  EXPECT_EQ(orvInnermostMessage(params.initializeFromBytes(nullptr)), "pBytes parameter is NULL");
  EXPECT_EQ(orvInnermostMessage(map.copyToBytes(nullptr)), "pBytes parameter is NULL");
}

// The whole text is compared, so each space and comment line of the layout counts, including the
// space left after "version =" when the version is empty.
TEST(FugcMapping, PrintsBothTables) {
  OrvFugcMappingDpi map;
  map.setKey("fugc-lutMap.map");
  map.mapping.insert(1.5f, "fugc-15.lut");
  // The films are put in out of order on purpose of the check below: they print by rising key,
  // -400, 1664, 1671 and 8192. That puts the speed line first, the X form of film 52 before its
  // second code 3, and the default last.
  map.mapping.insertContrastMapping(52, 3, 1.5f);
  map.mapping.insertContrastMapping(52, -1, 1.5f);
  map.mapping.insertContrastMappingOfSpeed(400, 1.5f);
  map.mapping.insertContrastMapping(-1, -1, 1.5f);
  std::ostringstream out;
  map.print(out);
  EXPECT_EQ(out.str(),
            "# OrvFugcMappingDpi:\nkey = fugc-lutMap.map\nversion = \n"
            "# OrvFugcMapping:\n#\n############################\n# Film to Contrast Mapping #\n"
            "############################\n#\n#      Dx1 Dx2 Iso Contrast\n#      --- --- --- --------\n"
            "film =   X   X 400   1.50\n"
            "film =  52   X   X   1.50\n"
            "film =  52   3   X   1.50\n"
            "film =   X   X   X   1.50\n"
            "#\n###########################\n# Contrast to LUT Mapping #\n###########################\n#\n"
            "#         Contrast  Lut Key\n#         --------  -------\n"
            "contrast =  1.50  fugc-15.lut\n");
}
