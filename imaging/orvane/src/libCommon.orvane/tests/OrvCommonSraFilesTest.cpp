// The common rendering files: the gray point, the forward and backward
// tables, and their installers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "OrvCache.h"
#include "OrvCommonSraDataDPI.h"
#include "OrvCommonSraLutDPI.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "orvReadTextFile.h"
#include "temp_dir.h"

namespace orv_common_sra_files_test {

namespace fs = std::filesystem;

// Returns what follows the first line break, so whatever getMessage puts on its first line stays
// out of the comparisons. Without a break, find gives npos, npos + 1 wraps to 0 and the whole text
// comes back. A null error therefore reads "no error".
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

class OrvCommonSraFilesTest : public ::testing::Test {
 protected:
  // The name may hold folders too, as the installer test uses it. The returned path is the exact
  // string that the error texts are later compared with.
  std::string write(const std::string &name, const std::string &text) { return dir.write(name, text).string(); }
  // Builds the whole expected text, so path must be spelled as it was given to the constructor.
  // The class name stands in it twice, before and after the path.
  std::string lineError(int line, const std::string &path, const char *className) {
    return std::string("Function: ") + className + "::readAscii: Error in line " + std::to_string(line) + " of '" +
           path + "' during " + className + "::readAscii().";
  }
  korvel::testing::TempDir dir;
};

// A text file as the system's text mode gives it: only a CR that stands
// before an LF goes, and the text ends at its first zero byte.
TEST_F(OrvCommonSraFilesTest, TextFilesLoseTheCrOfEachCrLfOnly) {
  // In the third case only the second CR of "\r\r\n" goes, as the first stands before a CR. The
  // fifth case needs an explicit length, because a plain literal would end at its inner zero byte.
  // Its 9 bytes are eight written characters and the literal's closing zero.
  const struct {
    std::string bytes, text;
  } cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"\r\n\r\n", "\n\n"},
      {"b\r\r\nc\rd\n\re\r", "b\r\nc\rd\n\re\r"},
      {"no line end", "no line end"},
      {std::string("x\r\ny\0z\r\n", 9), "x\ny"},
      {"\r", "\r"},
  };
  for (const auto &c : cases) {
    // Starts filled, so a reader that appended to the string instead of replacing its content
    // would fail the comparison.
    std::string text = "left over";
    ASSERT_EQ(orvReadTextFile(write("t.txt", c.bytes), text), OrvTextFileStatus::read);
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(OrvCommonSraFilesTest, TheGrayPointFile) {
  // An errorLine of 0 means that the file must be read without error. Lines count from 1 and
  // comment lines count too.
  struct Case {
    const char *text;
    double grayPoint;
    int errorLine;
  };
  const Case cases[] = {
      {"# gray\nSRA_GRAY_POINT = 2257\n", 2257, 0},
      {"OTHER = 5\nSRA_GRAY_POINT = 1999.5", 1999.5, 0},
      {"SRA_GRAY_POINT = 2257\n   \n", 2257, 2},
      {"# c\nSRA_GRAY_POINT=2257\n", 0, 2},
      {"SRA_GRAY_POINT = gray\n", 0, 1},
      {"sra_gray_point = 5\n", 0, 0},
  };
  for (const Case &c : cases) {
    const std::string path = write("common-sraData-metric-default.dpi", c.text);
    OrvCommonSraDataDPI data(path);
    // No case expects -1, so a getter that left its argument alone would be noticed, above all
    // where the expected value is 0.
    double gray = -1;
    // The getter succeeds even after a failed reading. Whether the file was good shows only in
    // getError.
    EXPECT_TRUE(data.getGrayPoint(gray) == orvNoError);
    EXPECT_EQ(gray, c.grayPoint) << c.text;
    if (c.errorLine == 0) {
      EXPECT_TRUE(data.getError() == orvNoError) << c.text << messageOf(data.getError());
    } else {
      ASSERT_FALSE(data.getError() == orvNoError) << c.text;
      EXPECT_EQ(data.getError()->getCode(), 301u);
      EXPECT_EQ(messageOf(data.getError()), lineError(c.errorLine, path, "OrvCommonSraDataDPI")) << c.text;
    }
  }
  OrvCommonSraDataDPI data(write("g.dpi", "SRA_GRAY_POINT = 12.25\n"));
  // copyToBytes is given no length, so the size must be settled before the copy. The assertion
  // ends the test here rather than let a larger image run over the 8-byte array.
  ASSERT_EQ(data.byteSize(), 8u);
  unsigned char bytes[8];
  ASSERT_TRUE(data.copyToBytes(bytes) == orvNoError);
  OrvCommonSraDataDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes) == orvNoError);
  // 12.25 has an exact binary form, so plain equality is enough after the round trip.
  EXPECT_EQ(back.grayPoint, 12.25);
  EXPECT_EQ(back.copyToBytes(nullptr)->getCode(), 105u);
  std::ostringstream printed;
  data.print(printed);
  // The first 24 characters end right after "0x". The address that follows changes from run to
  // run, so the test compares the text before it and searches for the text after it.
  EXPECT_EQ(printed.str().substr(0, 24), "# OrvCommonSraDataDPI 0x");
  EXPECT_NE(printed.str().find(" :\n  grayPoint = 12.25"), std::string::npos);
  const std::string missing = (dir / "none.dpi").string();
  EXPECT_EQ(messageOf(OrvCommonSraDataDPI(missing).getError()),
            "Function: OrvCommonSraDataDPI::readAscii: Can't open '" + missing + "'.");
}

TEST_F(OrvCommonSraFilesTest, ATableFile) {
  // The first entry stands on the key's own line and the others follow one to a line. The comment
  // between them is passed over, and of "12 13" only the 12 is taken. That makes three entries, so
  // "OTHER = 1" is read as a key line again.
  const std::string path =
      write("t.lut", "# c\nSRA_NUM_BACKWARDLUT = 3\nSRA_BACKLUT = 10\n# between\n11\n12 13\nOTHER = 1\n");
  OrvCommonSraBkLutDPI table(path);
  ASSERT_TRUE(table.getError() == orvNoError) << messageOf(table.getError());
  // Must hold before the next check, which reads three entries through a bare pointer.
  ASSERT_EQ(table.size, 3);
  EXPECT_EQ(std::vector<std::int16_t>(table.table.get(), table.table.get() + 3), (std::vector<std::int16_t>{10, 11, 12}));
  // The line after the table must be "KEY = value" again.
  OrvCommonSraBkLutDPI after(write("u.lut", "SRA_NUM_BACKWARDLUT = 1\nSRA_BACKLUT = 10\n14\n"));
  EXPECT_EQ(messageOf(after.getError()), lineError(3, (dir / "u.lut").string(), "OrvCommonSraBkLutDPI"));
}

TEST_F(OrvCommonSraFilesTest, IncompleteTablesAreRefused) {
  struct Case {
    const char *what;
    const char *text;
    const char *message;
  };
  // In the first case the entries 1 and 2 are found and the comment does not count, hence "2 of
  // its 4". The count must come before the table, must not be negative and may not come again
  // after the table.
  const Case cases[] = {
      {"ends early", "SRA_NUM_FORWARDLUT = 4\nSRA_FORWARDLUT = 1\n2\n# c\n", "ends after 2 of its 4 entries."},
      {"table before count", "SRA_FORWARDLUT = 1\nSRA_NUM_FORWARDLUT = 1\n", "Error in line 1 of"},
      {"negative count", "SRA_NUM_FORWARDLUT = -3\nSRA_FORWARDLUT = 1\n", "Error in line 2 of"},
      {"count after table", "SRA_NUM_FORWARDLUT = 1\nSRA_FORWARDLUT = 1\nSRA_NUM_FORWARDLUT = 9\n",
       "Error in line 3 of"},
      {"no number", "SRA_NUM_FORWARDLUT = 2\nSRA_FORWARDLUT = 1\nnone\n", "Error in line 3 of"},
  };
  for (const Case &c : cases) {
    OrvCommonSraFwdLutDPI table(write("f.lut", c.text));
    ASSERT_FALSE(table.getError() == orvNoError) << c.what;
    EXPECT_EQ(table.getError()->getCode(), 301u) << c.what;
    EXPECT_NE(messageOf(table.getError()).find(c.message), std::string::npos) << c.what << ": "
                                                                              << messageOf(table.getError());
    EXPECT_NE(messageOf(table.getError()).find("OrvCommonSraFwdLutDPI::readAscii"), std::string::npos) << c.what;
    // What is left is consistent: a table has all its entries or is none.
    EXPECT_EQ(table.byteSize(), 2u + (table.table ? 2u * static_cast<std::uint32_t>(table.size) : 0u)) << c.what;
  }
}

TEST_F(OrvCommonSraFilesTest, CopiesByteImagesAndGetLut) {
  OrvCommonSraFwdLutDPI table(write("f.lut", "SRA_NUM_FORWARDLUT = 3\nSRA_FORWARDLUT = -1\n0\n32767\n"));
  ASSERT_TRUE(table.getError() == orvNoError);
  table.setKey("common-sraFwdLut-metric-default.lut");
  ASSERT_EQ(table.byteSize(), 8u);
  unsigned char bytes[8];
  ASSERT_TRUE(table.copyToBytes(bytes) == orvNoError);
  // Low byte first: the count 3 is 3, 0, then -1 is FF FF, 0 is 0, 0 and 32767 (7FFF) is FF 7F.
  // That is 2 + 3 * 2 = 8 bytes.
  const unsigned char expected[8] = {3, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0x7F};
  EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
  OrvCommonSraFwdLutDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes) == orvNoError);
  EXPECT_EQ(back.size, 3);
  EXPECT_EQ(back.table[2], 32767);
  std::unique_ptr<OrvDPI> clone(table.clone());
  auto *copy = dynamic_cast<OrvCommonSraFwdLutDPI *>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getKey(), table.getKey());
  // The clone has a table of its own, so neither object depends on the other's lifetime.
  EXPECT_NE(copy->table.get(), table.table.get());
  EXPECT_EQ(copy->table[0], -1);

  // size goes both ways: on the call it tells how many entries the caller's array has, and on
  // return how many the table has. With 3 on both sides the caller's array is filled in place,
  // which the kept pointer shows.
  std::int16_t size = 3;
  std::unique_ptr<std::int16_t[]> mine(new std::int16_t[3]);
  std::int16_t *const kept = mine.get();
  ASSERT_TRUE(table.getLut(size, mine) == orvNoError);
  EXPECT_EQ(mine.get(), kept);
  EXPECT_EQ(mine[1], 0);
  // A size that does not match the table's is corrected to 3. The test leaves open whether the
  // array is replaced in that case.
  size = 7;
  ASSERT_TRUE(table.getLut(size, mine) == orvNoError);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(mine[2], 32767);
  OrvCommonSraBkLutDPI empty;
  // The warning is an error object as well, so a caller that only compares with orvNoError treats
  // an empty table as a failure.
  const OrvErrorPtr warning = empty.getLut(size, mine);
  ASSERT_FALSE(warning == orvNoError);
  EXPECT_EQ(warning->getCode(), 101u);
  EXPECT_EQ(messageOf(warning), "Function: OrvCommonSraBkLutDPI::getLut: Warning: There is no lut to be returned.");
  EXPECT_EQ(empty.byteSize(), 2u);
  EXPECT_EQ(empty.initializeFromBytes(nullptr)->getCode(), 105u);

  std::ostringstream printed;
  empty.print(printed);
  EXPECT_NE(printed.str().find(" :\n  SRA_NUM_BACKWARDLUT = 0\n  SRA_BACKLUT[] = \nNull"), std::string::npos);
  std::ostringstream full;
  table.print(full);
  EXPECT_NE(full.str().find("  SRA_FORWARDLUT[] = \n-1 0 32767\n"), std::string::npos);
}

TEST_F(OrvCommonSraFilesTest, InstallersTakeTheirNamesOnce) {
  fs::create_directories(dir / "install" / "dataPathItems" / "common");
  fs::create_directory(dir / "cache");
  OrvCache cache(1 << 20, (dir / "cache").string());
  // The global only points at the local cache, so it has to be cleared before this test ends.
  orvEngineCache = &cache;
  orvInstallFolder() = (dir / "install").string();
  const std::string folder = "install/dataPathItems/common/";
  write(folder + "common-sraData-metric-default.dpi", "SRA_GRAY_POINT = 1\n");
  // The four files with "bad line" have names that nearly fit. Reading one of them would make its
  // installer fail, so the success asserted below also shows that they were never read.
  write(folder + "common-sraData-metric-rim12.dpi.bak", "bad line\n");
  write(folder + "common-sraData-metric.rim12.dpi", "bad line\n");
  write(folder + "common-sraDatum.dpix", "bad line\n");
  write(folder + "old-common-sraData-metric-rom12.dpi", "bad line\n");
  write(folder + "common-sraFwdLut-metric-default.lut", "SRA_NUM_FORWARDLUT = 1\nSRA_FORWARDLUT = 5\n");
  // An unknown key is no error for lookup. It succeeds and leaves the token invalid, so both the
  // result and the token are checked.
  const auto cached = [&](const std::string &key) {
    OrvCacheToken token = OrvInvalidToken;
    EXPECT_TRUE(cache.lookup(token, key) == orvNoError);
    return token != OrvInvalidToken;
  };
  ASSERT_TRUE(initializeOrvCommonSraDataDPI() == orvNoError);
  ASSERT_TRUE(initializeOrvCommonSraFwdLutDPI() == orvNoError);
  // The folder holds no file for this installer, and finding none counts as success.
  ASSERT_TRUE(initializeOrvCommonSraBkLutDPI() == orvNoError);
  EXPECT_TRUE(cached("common-sraData-metric-default.dpi"));
  EXPECT_TRUE(cached("common-sraFwdLut-metric-default.lut"));
  EXPECT_FALSE(cached("common-sraData-metric.rim12.dpi"));
  // A second run passes over what is installed, even a file broken since.
  write(folder + "common-sraData-metric-default.dpi", "broken\n");
  EXPECT_TRUE(initializeOrvCommonSraDataDPI() == orvNoError);
  OrvCommonSraFwdLutDPI back;
  ASSERT_TRUE(cache.getByKey("common-sraFwdLut-metric-default.lut", back) == orvNoError);
  EXPECT_EQ(back.table[0], 5);
  // A new broken file stops the installer with its reading error.
  write(folder + "common-sraData-metric-rom12.dpi", "broken\n");
  // The default file is still broken, but its key is cached and it is passed over. The error comes
  // from the new file.
  const OrvErrorPtr error = initializeOrvCommonSraDataDPI();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 301u);

  orvInstallFolder() = (dir / "nowhere").string();
  const OrvErrorPtr unlisted = initializeOrvCommonSraBkLutDPI();
  ASSERT_FALSE(unlisted == orvNoError);
  EXPECT_EQ(unlisted->getCode(), 8u);
  orvInstallFolder().clear();
  EXPECT_EQ(messageOf(initializeOrvCommonSraBkLutDPI()),
            "Function: initializeOrvCommonSraBkLutDPI: Can't find install directory!");
  orvEngineCache = nullptr;
  // The install folder is still empty here, yet the message is about the cache, so the cache is
  // checked first.
  EXPECT_EQ(messageOf(initializeOrvCommonSraBkLutDPI()),
            "Function: initializeOrvCommonSraBkLutDPI: Orvane cache does not exist.");
}

}  // namespace orv_common_sra_files_test
