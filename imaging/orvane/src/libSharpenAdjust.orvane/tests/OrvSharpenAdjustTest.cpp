// The sharpen-adjust capability: its parameter file (named and unnamed
// tables, each fault's text and line), its byte image, the set a scene takes
// by source type, and the row, column and table the look-up uses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "OrvCache.h"
#include "OrvSceneOfOrderFixture.h"
#include "OrvSharpenAdjustCapabilityImpl.h"
#include "OrvSharpenAdjustDPI.h"
#include "orvNoError.h"

namespace orv_sharpen_adjust_test {

// Each entry tells its table and position: normal i, low 1000 + i, high
// 2000 + i.
OrvSharpenAdjustParams numberedTables() {
  // Each entry of the three tables holds a different number, so an expected value names the cell
  // it came from. An entry count of 231 is below the offset of 1000 between tables, so their
  // ranges never overlap: 1114 is the low table at 114, which is row 16, column 2 (16 * 7 + 2).
  OrvSharpenAdjustParams p;
  for (std::int32_t i = 0; i < OrvSharpenAdjustParams::kEntries; ++i) {
    p.aNormalSharpeningTbl[i] = static_cast<float>(i);
    p.aLowSharpeningTbl[i] = static_cast<float>(1000 + i);
    p.aHighSharpeningTbl[i] = static_cast<float>(2000 + i);
  }
  // The weights and thresholds keep their defaults. The tests that need others set them on the
  // returned copy.
  return p;
}

// `count` numbers from `first` on, seven a line.
std::string tableLines(std::int32_t count, float first) {
  std::string text;
  for (std::int32_t i = 0; i < count; ++i) {
    std::ostringstream number;
    // At the stream's default six digits these whole numbers print without a point or exponent, so
    // 2230 is written as "2230".
    number << first + static_cast<float>(i);
    text += number.str() + (i % 7 == 6 ? "\n" : " ");
  }
  // A count divisible by 7 has already ended its last line. 231 numbers therefore make exactly 33
  // lines and 224 make 32, which the expected line numbers of the fault test rest on.
  if (count % 7 != 0) text += "\n";
  return text;
}

// Gives the tests one scene, `frame`, and an engine cache, with helpers that put the inputs of the
// capability in place: a parameter file, a source type in the scene context, or a cached set.
// Parameters reach the implementation by pointer, as in adjust(), or are taken from the cache when
// the pointer is null.
class OrvSharpenAdjustTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvSharpenAdjustTest() : OrvSceneOfOrderFixture("sharpenAdjust") {}
  std::string write(const std::string &text) {
    install("orvane-sharpenAdjust-test.dpi", text);
    // The returned path has to name the file installed one line above, since the fault tests
    // compare it character for character with the path in the error text.
    return orvInstallFolder() + "\\dataPathItems\\sharpenAdjust\\orvane-sharpenAdjust-test.dpi";
  }
  void setSourceType(std::int32_t value) {
    OrvSceneContextPtr context;
    frame->getSceneContext(context);
    // The 4 is the byte size of the int32 value. Tests call this repeatedly on the same scene and
    // rely on the newest value being the one read.
    context->insert("sourceType", 4, &value, true);
  }
  // The adjustment of a scene of `sourceType` with the numbered tables.
  float adjust(std::int32_t sourceType, float level, std::int32_t iso = 100, float contrast = 0,
               OrvSharpenAdjustParams p = numberedTables()) {
    // The source type must be in the context before analyze runs, because analyze reads it and
    // fails without it.
    setSourceType(sourceType);
    OrvSharpenAdjustCapabilityImpl impl(frame, &p);
    // The last three measures are zero here, so contrast alone can move the choice away from the
    // normal table, and only in a set whose contrastWeight is not zero.
    EXPECT_EQ(impl.analyze(frame, level, iso, contrast, 0, 0, 0), orvNoError);
    OrvSharpenAdjustResults results;
    EXPECT_EQ(impl.getResults(results), orvNoError);
    return results.sharpenAdjust;
  }
  // The marker goes into the first normal entry, so a test can tell which cached set a scene
  // received. The helper returns void because ASSERT_EQ needs that; a failure leaves this helper
  // but not the calling test.
  void cacheSet(const std::string &key, float marker) {
    OrvSharpenAdjustDPI dpi;
    dpi.params.aNormalSharpeningTbl[0] = marker;
    OrvCacheToken token = OrvInvalidToken;
    ASSERT_EQ(cache->putByKey(token, key, dpi), orvNoError);
  }
  // The shipped set a source type's key names, read from its file; the
  // default set where the source has none, as the capability falls back.
  static OrvSharpenAdjustParams shippedSet(std::int32_t sourceType) {
    const std::string folder = KORVEL_SHIPPED_SHARPEN_ADJUST_FOLDER;
    const std::string key = OrvSharpenAdjustCapabilityImpl::keyOf(sourceType);
    std::string path = folder + "/orvane-" + key + ".dpi";
    // Falling back here mirrors the capability, so a source type without a file of its own is
    // tested with the default set rather than failing on a missing file.
    if (!std::filesystem::exists(path)) path = folder + "/orvane-sharpenAdjust-default.dpi";
    const OrvSharpenAdjustDPI dpi(path);
    // A read error is recorded without stopping, and the parameters are returned all the same;
    // later mismatches in that test may then be consequences of this one.
    EXPECT_EQ(dpi.getError(), orvNoError) << key << messageOf(dpi.getError());
    return dpi.params;
  }
};

// Checks which cell a colour negative gets. The level picks the row, the film speed the column,
// and the weighted measures the table.
TEST_F(OrvSharpenAdjustTest, ColourNegativeRowsColumnsAndTables) {
  EXPECT_EQ(adjust(1, 0, 100), 114);
  struct Case {
    float level;
    std::int32_t iso;
    float expected;
  };
  // Rows are half a level apart from -8 up: level 0 is row 16, 8 is row 32, and -0.3 lies at 15.4
  // and takes row 15. Below -8 the first row is used, while above 8 the adjustment is 0. For the
  // column, speed 25 or less gives 0, 26 already moves on to 1, 100 gives 2, 800 gives 5 and 1600
  // gives 6.
  const Case cases[] = {
      {8, 100, 32 * 7 + 2},   {8.01f, 100, 0},        {-8, 100, 2},  {-20, 100, 2},
      {-0.3f, 100, 15 * 7 + 2}, {0, 25, 16 * 7 + 0}, {0, 26, 16 * 7 + 1}, {0, 800, 16 * 7 + 5},
      {0, 1600, 16 * 7 + 6},  {0, 0, 16 * 7 + 0},
  };
  for (const Case &c : cases)
    for (std::int32_t sourceType : {1, 2, 9, 11})
      EXPECT_EQ(adjust(sourceType, c.level, c.iso), c.expected)
          << "source " << sourceType << " level " << c.level << " iso " << c.iso;

  OrvSharpenAdjustParams weighted = numberedTables();
  // With a weight of 1 and the other measures at zero, the weighted sum equals the contrast
  // argument, so the thresholds can be hit exactly. Both are inclusive: -5 takes the low table and
  // 5 the high one, but 4.9 stays with the normal table.
  weighted.contrastWeight = 1;
  weighted.lowThreshold = -5;
  weighted.highThreshold = 5;
  EXPECT_EQ(adjust(1, 0, 100, -5, weighted), 1114) << "at the low threshold: the low table";
  EXPECT_EQ(adjust(1, 0, 100, 5, weighted), 2114) << "at the high threshold: the high table";
  EXPECT_EQ(adjust(1, 0, 100, 4.9f, weighted), 114);
}

TEST_F(OrvSharpenAdjustTest, PositivesCamerasAndTheRest) {
  for (std::int32_t sourceType : {3, 4, 10, 12}) {
    // These sources keep column 2 whatever the film speed: 1600 would be column 6 for a colour
    // negative. The row rule is the same, so level 1.5 is row 19 and the entry is 135.
    EXPECT_EQ(adjust(sourceType, 1.5f, 1600), 19 * 7 + 2) << sourceType;
    EXPECT_EQ(adjust(sourceType, 9, 100), 0) << sourceType;
  }
  // Source 5 uses the first column and three rows: level 1 reads entry 0, 1.5 reads entry 7 and 3
  // reads entry 14. A level of -1 has no row and gives -4.44, the same value the source types in
  // the loop below get at level 0.
  EXPECT_FLOAT_EQ(adjust(5, -1), -4.44f);
  EXPECT_EQ(adjust(5, 1), 0);
  EXPECT_EQ(adjust(5, 1.5f), 7);
  EXPECT_EQ(adjust(5, 3), 14);
  for (std::int32_t sourceType : {6, 7, 8, 0, 13}) EXPECT_FLOAT_EQ(adjust(sourceType, 0), -4.44f) << sourceType;

  // A level that is no number has no row.
  setSourceType(1);
  OrvSharpenAdjustParams p = numberedTables();
  OrvSharpenAdjustCapabilityImpl impl(frame, &p);
  const OrvErrorPtr invalid = impl.analyze(frame, std::numeric_limits<float>::quiet_NaN(), 100, 0, 0, 0, 0);
  EXPECT_EQ(messageOf(invalid),
            "Function: OrvSharpenAdjustCapabilityImpl::analyze: Invalid sharpen adjust table position.");
  // The failed analysis leaves -4.44 in the result field, not an entry of the table.
  EXPECT_FLOAT_EQ(impl.sharpenAdjust, -4.44f);

  OrvSceneContextPtr context;
  frame->getSceneContext(context);
  // The implementation already exists and has its parameters, so this shows that analyze looks the
  // source type up again on each call instead of keeping an earlier one.
  context->remove("sourceType");
  EXPECT_EQ(messageOf(impl.analyze(frame, 0, 100, 0, 0, 0, 0)),
            "Function: OrvSharpenAdjustCapabilityImpl::analyze: Could not get source type.");
}

TEST_F(OrvSharpenAdjustTest, ScenesTakeTheirSourceTypesSet) {
  // Two sets with different markers are cached, 35 for one source type and 1 for the default.
  // Source type 10 has a key of its own but no set under it, so it ends at marker 1.
  cacheSet("sharpenAdjust-colorNegative35", 35);
  cacheSet("sharpenAdjust-default", 1);
  setSourceType(1);
  OrvSharpenAdjustCapabilityImpl negative(frame, nullptr);
  ASSERT_EQ(negative.getError(), orvNoError);
  EXPECT_EQ(negative.params.aNormalSharpeningTbl[0], 35);
  setSourceType(10);
  OrvSharpenAdjustCapabilityImpl fallback(frame, nullptr);
  EXPECT_EQ(fallback.params.aNormalSharpeningTbl[0], 1) << "no set of its own: the default set";
  EXPECT_STREQ(OrvSharpenAdjustCapabilityImpl::keyOf(10), "sharpenAdjust-colorPositive120");
  // A source type outside the known range maps to the default key, so keyOf gives a usable key for
  // it as well.
  EXPECT_STREQ(OrvSharpenAdjustCapabilityImpl::keyOf(99), "sharpenAdjust-default");

  OrvSceneContextPtr context;
  frame->getSceneContext(context);
  context->remove("sourceType");
  OrvSharpenAdjustCapabilityImpl noSource(frame, nullptr);
  EXPECT_EQ(messageOf(noSource.getError()),
            "Function: OrvSharpenAdjustCapabilityImpl::OrvSharpenAdjustCapabilityImpl: Can't find 'sourceType' in "
            "scene context.");
  setSourceType(2);
  // The engine cache is a global pointer. It is put back right after the constructor and before
  // the next check, so that the constructor below and later code find the cache again.
  orvEngineCache = nullptr;
  OrvSharpenAdjustCapabilityImpl noCache(frame, nullptr);
  orvEngineCache = cache;
  EXPECT_EQ(noCache.getError()->getCode(), 8u);
  // Source type 2 has nothing cached under its key, so marker 1 shows the default set was taken.
  OrvSharpenAdjustCapabilityImpl nothingCached(frame, nullptr);
  EXPECT_EQ(nothingCached.params.aNormalSharpeningTbl[0], 1);
}

TEST_F(OrvSharpenAdjustTest, NamedAndUnnamedTables) {
  // A file that begins with numbers is read as the normal table alone, without a heading.
  const OrvSharpenAdjustDPI bare(write(tableLines(231, 0)));
  ASSERT_EQ(bare.getError(), orvNoError) << messageOf(bare.getError());
  EXPECT_EQ(bare.params.aNormalSharpeningTbl[230], 230);
  EXPECT_EQ(bare.params.aLowSharpeningTbl[114], 114) << "the missing tables copy the normal one";
  EXPECT_EQ(bare.params.aHighSharpeningTbl[5], 5);

  // Covers what the reader accepts: lines starting with # or *, an unknown name, tables in another
  // order than in the record, a comment between a heading and its numbers, and a setting after the
  // last table. The low table is left out and must copy the normal one, not the high one that
  // comes first; highThreshold is left out and keeps its default of 1000.
  const OrvSharpenAdjustDPI named(
      write("# weights\n* starred\ncontrastWeight = 0.5\nnoiseWeight = -1\nlowThreshold = -2.5\nunknown = x\n"
            "aHighSharpeningTbl\n" +
            tableLines(231, 2000) + "aNormalSharpeningTbl\n# a comment inside\n" + tableLines(231, 0) +
            "fleshWeight = 3\n"));
  ASSERT_EQ(named.getError(), orvNoError) << messageOf(named.getError());
  EXPECT_EQ(named.params.contrastWeight, 0.5f);
  EXPECT_EQ(named.params.noiseWeight, -1.0f);
  EXPECT_EQ(named.params.fleshWeight, 3.0f);
  EXPECT_EQ(named.params.lowThreshold, -2.5f);
  EXPECT_EQ(named.params.highThreshold, 1000.0f);
  EXPECT_EQ(named.params.aHighSharpeningTbl[230], 2230);
  EXPECT_EQ(named.params.aNormalSharpeningTbl[7], 7);
  EXPECT_EQ(named.params.aLowSharpeningTbl[7], 7);
}

TEST_F(OrvSharpenAdjustTest, FaultsNameTheirLineAndKeepTheRecord) {
  // After 224 numbers, a line that goes one past the table's end.
  const std::string kEightOnALine = "224 225 226 227 228 229 230 231\n";
  struct Case {
    std::string text;
    int line;
    const char *fault;
  };
  const Case cases[] = {
      {"# one\nnoiseWeight = lots\n", 2, " Can't read float value for noiseWeight."},
      {"   \n", 1, " Format is not 'paramName = paramValue'"},
      {"aLowSharpeningTbl\n1 2 3\nword 4\n", 3, " Bad format in table data."},
      {"aLowSharpeningTbl\n" + tableLines(224, 0) + kEightOnALine, 34, " Table size is too large."},
      {"contrastWeight =\n", 1, " Format is not 'paramName = paramValue'"},
      {tableLines(224, 0) + kEightOnALine, 33, " Format is not 'paramName = paramValue'"},
      {"contrastWeight = 1\n# end\n", 2, " Couldn't find aNormalSharpeningTbl."},
  };
  for (const Case &c : cases) {
    const std::string path = write(c.text);
    OrvSharpenAdjustDPI dpi;
    // A value set before the read shows whether a failed read has touched the record.
    dpi.params.noiseWeight = 42;
    const OrvErrorPtr error = dpi.readAscii(path);
    ASSERT_NE(error, orvNoError) << c.text;
    EXPECT_EQ(error->getCode(), 301u);
    EXPECT_EQ(messageOf(error), "Function: OrvSharpenAdjustDPI::readAscii: Error on line " + std::to_string(c.line) +
                                    " in '" + path + "'." + c.fault)
        << c.text;
    EXPECT_EQ(dpi.params.noiseWeight, 42) << "the record stays";
  }
}

TEST_F(OrvSharpenAdjustTest, FileSizeLimitAndReadFailures) {
  // Comment padding up to the size, then an unnamed table.
  const auto padded = [](std::size_t size) {
    const std::string table = tableLines(231, 0);
    std::string text = table;
    while (text.size() < size) text += std::string(std::min<std::size_t>(100, size - text.size() - 1), '#') + "\n";
    return text;
  };
  const std::string largest = padded(OrvSharpenAdjustDPI::kMaxFileBytes);
  ASSERT_EQ(largest.size(), 10240u);
  // The file is read inside the constructor, which matters because the next write uses the same
  // path.
  const OrvSharpenAdjustDPI read(write(largest));
  EXPECT_EQ(read.getError(), orvNoError) << messageOf(read.getError());
  // One byte over the limit must fail, although the extra byte is only comment text.
  const std::string tooLarge = padded(10241);
  ASSERT_EQ(tooLarge.size(), 10241u);
  const std::string path = write(tooLarge);
  EXPECT_EQ(messageOf(OrvSharpenAdjustDPI(path).getError()),
            "Function: OrvSharpenAdjustDPI::readAscii: The ShapenAdjust DPI file, '" + path + "', is too large.");
  // A file without any bytes gets the read error, a different one from the error for a file that
  // cannot be opened, checked below.
  const std::string empty = write("");
  EXPECT_EQ(messageOf(OrvSharpenAdjustDPI(empty).getError()),
            "Function: OrvSharpenAdjustDPI::readAscii: Can't read '" + empty + "'.");
  const std::string missing = orvInstallFolder() + "\\none.dpi";
  EXPECT_EQ(messageOf(OrvSharpenAdjustDPI(missing).getError()),
            "Function: OrvSharpenAdjustDPI::readAscii: Can't open '" + missing + "'.");
}

TEST_F(OrvSharpenAdjustTest, ByteImageAndPrintForms) {
  OrvSharpenAdjustDPI dpi;
  dpi.params = numberedTables();
  dpi.params.highThreshold = 7.5f;
  // Three tables of 231 four-byte floats take 2772 bytes and the six values before them 24,
  // together 2796. highThreshold is the sixth value, at byte 20, and the last high entry fills the
  // final four bytes from 2792. A changed field order or size breaks these offsets.
  ASSERT_EQ(dpi.byteSize(), 2796u);
  std::vector<unsigned char> bytes(2796);
  ASSERT_EQ(dpi.copyToBytes(bytes.data()), orvNoError);
  float high = 0;
  std::memcpy(&high, bytes.data() + 20, 4);
  EXPECT_EQ(high, 7.5f);
  float lastHigh = 0;
  std::memcpy(&lastHigh, bytes.data() + 2792, 4);
  EXPECT_EQ(lastHigh, 2230);
  OrvSharpenAdjustDPI back;
  ASSERT_EQ(back.initializeFromBytes(bytes.data()), orvNoError);
  // Comparing the bytes covers every weight, threshold and table entry in one step.
  EXPECT_EQ(std::memcmp(&back.params, &dpi.params, sizeof dpi.params), 0);
  EXPECT_EQ(messageOf(dpi.copyToBytes(nullptr)),
            "Function: OrvSharpenAdjustDPI::copyToBytes: pBytes parameter is NULL");
  EXPECT_EQ(messageOf(back.initializeFromBytes(nullptr)),
            "Function: OrvSharpenAdjustDPI::initializeFromBytes: pBytes parameter is NULL");

  std::ostringstream text;
  dpi.print(text);
  const std::string printed = text.str();
  // rfind with start position 0 can only match at the beginning, so this checks a prefix.
  EXPECT_EQ(printed.rfind("\n# OrvSharpenAdjustDPI:\nOrvSharpenAdjustParams\n  contrastWeight = 0\n", 0), 0u)
      << printed;
  // Entries are padded to eleven characters, the last of a row too, so the expected text includes
  // trailing spaces.
  EXPECT_NE(printed.find("  highThreshold = 7.5\n  aLowSharpeningTbl = \n1000       1001       1002       "),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find("\n224        225        226        227        228        229        230        \n"),
            std::string::npos);

  setSourceType(5);
  OrvSharpenAdjustCapabilityImpl impl(frame, &dpi.params);
  // Level 1.5 reads the second row for source 5, entry 7, which the printed result then shows.
  ASSERT_EQ(impl.analyze(frame, 1.5f, 0, 0, 0, 0, 0), orvNoError);
  std::ostringstream results;
  impl.print(results);
  EXPECT_NE(results.str().find("OrvSharpenAdjustResults\n  sharpenAdjust = 7\n"), std::string::npos);
}

TEST_F(OrvSharpenAdjustTest, TheShippedFilesRead) {
  std::size_t files = 0;
  for (const auto &entry : std::filesystem::directory_iterator(KORVEL_SHIPPED_SHARPEN_ADJUST_FOLDER)) {
    if (entry.path().extension() != ".dpi") continue;
    ++files;
    const OrvSharpenAdjustDPI dpi(entry.path().string());
    EXPECT_EQ(dpi.getError(), orvNoError) << entry.path() << messageOf(dpi.getError());
  }
  // Without this count, a folder holding no parameter files would pass with nothing read.
  EXPECT_GE(files, 1u);
}

TEST_F(OrvSharpenAdjustTest, ShippedSetsSharpenSharperSourcesMoreAndFastFilmsLess) {
  // Every film set sharpens more at a higher level and less at a higher film
  // speed, in each of its tables.
  for (std::int32_t sourceType : {1, 2, 3, 4, 9, 10, 11, 12}) {
    // Source 5 is not in this list: the cases below show its values falling as the level rises,
    // from 0.5 at level 1 to 0 at level 3.
    const OrvSharpenAdjustParams p = shippedSet(sourceType);
    for (const float *table : {p.aLowSharpeningTbl, p.aNormalSharpeningTbl, p.aHighSharpeningTbl})
      for (std::int32_t r = 0; r < OrvSharpenAdjustParams::kRows; ++r)
        for (std::int32_t c = 0; c < OrvSharpenAdjustParams::kColumns; ++c) {
          const float here = table[r * OrvSharpenAdjustParams::kColumns + c];
          // The comparisons are strict, so two equal neighbours fail. The first row and first
          // column have no predecessor and are skipped.
          if (r > 0) EXPECT_GT(here, table[(r - 1) * OrvSharpenAdjustParams::kColumns + c]) << sourceType;
          if (c > 0) EXPECT_LT(here, table[r * OrvSharpenAdjustParams::kColumns + c - 1]) << sourceType;
        }
  }
  // What scenes get: level, film speed, the measures (sharpening less noise
  // picks a colour negative's table) and the source.
  const struct {
    std::int32_t sourceType;
    float level;
    std::int32_t iso;
    // For source 1 at level 0 and speed 100, the middle result is 0.3. A sharpening measure of 1
    // raises it to 0.8 through the high table, and a noise measure of 1 lowers it to -0.2 through
    // the low one.
    float noise, sharpening, expected;
  } cases[] = {
      {1, 0, 100, 0, 0, 0.3f},      {1, 0, 1600, 0, 0, -0.9f},    {1, 8, 100, 0, 0, 1.1f},
      {1, -8, 25, 0, 0, -0.3f},     {1, 0, 100, 0, 1, 0.8f},      {1, 0, 100, 1, 0, -0.2f},
      {2, 0, 100, 0, 0, 0.1f},      {9, 0, 100, 0, 0, 0.6f},      {11, 0, 100, 0, 0, -0.2f},
      {11, 0, 1600, 0.5f, 0, -1.4f}, {3, 0, 1600, 0, 0, 0.5f},    {10, 2, 100, 0, 0, 1.0f},
      {12, 0, 100, 0, 0, 0.0f},     {4, 0, 100, 0, 0, 0.3f},      {5, 1, 100, 0, 0, 0.5f},
      {5, 2, 100, 0, 0, 0.25f},     {5, 3, 800, 0, 0, 0.0f},      {5, -1, 100, 0, 0, -4.44f},
      {6, 0, 100, 0, 0, -4.44f},    {7, 0, 100, 0, 0, -4.44f},
  };
  for (const auto &c : cases) {
    setSourceType(c.sourceType);
    // The set is read anew for each case and stays alive beside the implementation that is given
    // its address.
    OrvSharpenAdjustParams p = shippedSet(c.sourceType);
    OrvSharpenAdjustCapabilityImpl impl(frame, &p);
    ASSERT_EQ(impl.analyze(frame, c.level, c.iso, 0, c.noise, c.sharpening, 0), orvNoError);
    OrvSharpenAdjustResults results;
    ASSERT_EQ(impl.getResults(results), orvNoError);
    EXPECT_NEAR(results.sharpenAdjust, c.expected, 1e-5)
        << "source " << c.sourceType << " level " << c.level << " iso " << c.iso;
  }
}

}  // namespace orv_sharpen_adjust_test
