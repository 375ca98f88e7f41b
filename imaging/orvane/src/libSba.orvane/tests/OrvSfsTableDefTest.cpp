// Sector definitions read from text files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "OrvSfsTableDef.h"
#include "SbaEntries.h"
#include "orvNoError.h"

namespace orv_sfs_table_def_test {

// The function and text at the end of an error's description.
std::string tail(const OrvErrorPtr &error) {
  const std::string message = error->getMessage();
  // Steps over the 11 characters of the marker (a line break, the nine of "Function:", a space),
  // so that only the text after it is compared. The message must contain the marker.
  return message.substr(message.find("\nFunction: ") + 11);
}

class OrvSfsTableDefFiles : public ::testing::Test {
 protected:
  std::string write(const std::string &text) {
    // The running test's name keeps the fixture's files apart; a second call in one test would get
    // the same path and replace the first text.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("sfs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // reader finds the complete text.
    std::ofstream(path) << text;
    paths.push_back(path);
    return path.string();
  }
  void TearDown() override {
    for (const auto &p : paths) std::filesystem::remove(p);
  }
  std::vector<std::filesystem::path> paths;
};

TEST_F(OrvSfsTableDefFiles, ReadsSixSectorsAndIgnoresWhatFollows) {
  // Four numbers a sector are stored row by row: index 5 is the second row's 120, index 11 the
  // third row's 40. Spaces, a tab and both kinds of line end separate alike.
  const OrvSfsTableDef def(write("1 60 30 20\n50 120 70 0\r\n90\t30 110 40\n0 0 0 0\n0 0 0 0\n0 0 0 0\n7 7 7\n"));
  EXPECT_EQ(def.getError(), orvNoError);
  EXPECT_EQ(def.records()[0], 1);
  EXPECT_EQ(def.records()[5], 120);
  EXPECT_EQ(def.records()[11], 40);
  std::vector<std::uint8_t> table(4150);
  EXPECT_EQ(Makesfs(def.records(), table.data()), 0);
}

TEST_F(OrvSfsTableDefFiles, TwentyNumbersAreAReadError) {
  // Four short of the 24 that six sectors take.
  const OrvSfsTableDef def(write("1 60 30 20 50 120 70 0 90 30 110 40 0 0 0 0 0 0 0 0"));
  ASSERT_NE(def.getError(), orvNoError);
  EXPECT_EQ(def.getError()->getCode(), 301u);
  EXPECT_EQ(tail(def.getError()), "operator>>(istream &is, OrvSfsTableDef &st): Error reading file");
}

TEST_F(OrvSfsTableDefFiles, WordsAreAReadError) {
  const OrvSfsTableDef def(write("1 60 thirty 20"));
  ASSERT_NE(def.getError(), orvNoError);
  EXPECT_EQ(tail(def.getError()), "operator>>(istream &is, OrvSfsTableDef &st): Error reading file");
}

TEST_F(OrvSfsTableDefFiles, AMissingFileCannotBeOpened) {
  const std::string path = (std::filesystem::temp_directory_path() / "no-such-sfs-definition").string();
  const OrvSfsTableDef def(path);
  ASSERT_NE(def.getError(), orvNoError);
  EXPECT_EQ(def.getError()->getCode(), 301u);
  EXPECT_EQ(tail(def.getError()), "OrvSfsTableDef::OrvSfsTableDef: Can't open '" + path + "' for reading.");
  // A failed open leaves every sector value at zero, not undefined.
  for (std::int16_t v : def.sectors) EXPECT_EQ(v, 0);
}

}  // namespace orv_sfs_table_def_test
