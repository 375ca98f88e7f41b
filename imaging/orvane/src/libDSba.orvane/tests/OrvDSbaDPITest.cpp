// The DSba parameter file: its reader's rules for scalars and the vectors of
// parameter sets, the refusal of vectors that do not hold one value per
// set, the byte image, and the set selection of the parameters.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "DSbaFixture.h"
#include "OrvDSbaDPI.h"
#include "OrvDSbaParameterReader.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_dsba_dpi_test {

// Cuts an error's text down to its last line. Without a line break the search returns npos, and
// adding 1 wraps it to 0, so the whole text is kept. A null error becomes "no error".
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.rfind('\n') + 1);
}

// What the reader makes of `text`, with its error text ("" when none).
std::string readInto(OrvDSbaDPI &dpi, const std::string &text) {
  std::istringstream stream(text);
  // The reader fills the caller's object through this pointer, so what was read before an error
  // stays there.
  OrvDSbaParameterReader reader(&dpi);
  const DroskErrorRef error = reader.read(stream);
  return error.isNull() ? "" : error->getMessage();
}

// A name the reader does not know is skipped without an error.
TEST(OrvDSbaDPITest, VectorsHoldOneValuePerSetAndTheIndexIsCorrected) {
  OrvDSbaDPI dpi;
  ASSERT_EQ(readInto(dpi, "dsba_num_sets = 2\ndsba_edge_coef = 0.3 0.7\nsome_other_name = 5\n"), "");
  // Position 7 in the vectors is dsba_edge_coef.
  ASSERT_EQ(dpi.vectors[7].size(), 2u);
  OrvDSbaParams params;
  dpi.toParams(params);
  // Loading makes no selection, yet the first set's values are already in place.
  EXPECT_EQ(params.M_SELECTED_SET, -1);
  EXPECT_DOUBLE_EQ(params.DSBA_EDGE_COEF, 0.3);
  const struct {
    int index;
    double coefficient;
    int selected;
  } cases[] = {{1, 0.7, 1}, {5, 0.7, 1}, {-1, 0.3, 0}};
  // An index past the end is moved to the last set and a negative one to the first, so with two
  // sets 5 selects 1 and -1 selects 0.
  for (const auto &c : cases) {
    ASSERT_TRUE(params.setSetIndex(c.index) == orvNoError);
    EXPECT_DOUBLE_EQ(params.DSBA_EDGE_COEF, c.coefficient) << c.index;
    EXPECT_EQ(params.M_SELECTED_SET, c.selected) << c.index;
  }
}

TEST(OrvDSbaDPITest, BadLinesStopTheReadingWithTheirNumber) {
  const struct {
    const char *text;
    const char *line;
  } cases[] = {
      {"# comment\ndsba_edge_coef = 0.3 0.7\ndsba_num_sets = 2\n", "Error on line 2."},
      {"dsba_num_sets = 2\ndsba_pax_size = many\n", "Error on line 2."},
      {"dsba_num_sets = 2\ndsba_cmm = x\n", "Error on line 2."},
      {"dsba_num_sets = 2\n\ndsba_cmm =\n", "Error on line 3."},
  };
  for (const auto &c : cases) {
    OrvDSbaDPI dpi;
    EXPECT_NE(readInto(dpi, c.text).find(c.line), std::string::npos) << c.text;
  }
}

// "keys" begins with "key" but must not set it, and a second line for the same vector adds its
// value behind the first instead of replacing it.
TEST(OrvDSbaDPITest, NamesAreWholeAndLaterLinesAppend) {
  OrvDSbaDPI dpi;
  ASSERT_EQ(readInto(dpi, "keys = other\nkey = mine\ndsba_num_sets = 2\ndsba_cmm = 1\ndsba_cmm = 2\n"), "");
  EXPECT_EQ(dpi.dsbaKey, "mine");
  // Position 26 is dsba_cmm, the last of the 27 vectors.
  EXPECT_EQ(dpi.vectors[26], (std::vector<double>{1, 2}));
}

TEST(OrvDSbaDPITest, AFileMustGiveEveryVectorOneValuePerSet) {
  korvel::testing::TempDir dir;
  const OrvDSbaDPI whole(dir.write("whole.dpi", dsba_fixture::dsbaText(2)).string());
  EXPECT_TRUE(whole.getError() == orvNoError) << messageOf(whole.getError());
  // Two sets are announced, but dsba_cmm gets one value. The line itself is readable, so the
  // shortage is found when the vectors are checked against the set count.
  const std::string shortPath = dir.write("short.dpi", dsba_fixture::dsbaText(2, {{"dsba_cmm", "1"}})).string();
  const OrvDSbaDPI shortOne(shortPath);
  ASSERT_FALSE(shortOne.getError() == orvNoError);
  EXPECT_EQ(shortOne.getError()->getCode(), 301u);
  EXPECT_NE(messageOf(shortOne.getError()).find("Error reading DSBA DPI '" + shortPath + "'. Error is:"),
            std::string::npos);
  EXPECT_NE(messageOf(shortOne.getError()).find("'dsba_cmm' holds 1 values for 2 sets."), std::string::npos);
  // A path that does not exist is reported through getError as well, since a constructor cannot
  // return it.
  const OrvDSbaDPI missing((dir.path() / "none.dpi").string());
  EXPECT_NE(messageOf(missing.getError()).find("Can't open '"), std::string::npos);
}

TEST(OrvDSbaDPITest, TheByteImageCarriesEveryFieldBack) {
  korvel::testing::TempDir dir;
  OrvDSbaDPI dpi(dir.write("a.dpi", dsba_fixture::dsbaText(2, {{"dsba_edge_coef", "0.3 0.7"}})).string());
  ASSERT_TRUE(dpi.getError() == orvNoError);
  // The lengths of the four texts in the file: its key, the version "1", and the keys of the
  // forward table and the common data.
  const std::uint32_t texts = 16 + 1 + 35 + 33;
  // 40 bytes of fixed part, 85 of text and 27 vectors * 2 sets * 8 bytes = 432 make 557.
  EXPECT_EQ(dpi.byteSize(), 40 + texts + 27 * 2 * 8);
  std::vector<unsigned char> bytes(dpi.byteSize());
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  OrvDSbaDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(back.dataKey, dpi.dataKey);
  EXPECT_EQ(back.numSets, 2);
  EXPECT_EQ(back.paxSize, 24);
  EXPECT_DOUBLE_EQ(back.paxRatio, 0.9);
  // Compared exactly, because the doubles travel as bytes and are not rounded through text.
  EXPECT_EQ(back.vectors, dpi.vectors);
  EXPECT_EQ(back.byteSize(), dpi.byteSize());
  // Both directions refuse a null buffer with the same code and message.
  for (OrvErrorPtr error : {dpi.copyToBytes(nullptr), back.initializeFromBytes(nullptr)}) {
    ASSERT_FALSE(error == orvNoError);
    EXPECT_EQ(error->getCode(), 105u);
    EXPECT_NE(messageOf(error).find("pBytes parameter is NULL"), std::string::npos);
  }
}

// Without texts the image is 40 bytes of fixed part plus 27 * 2 * 8 = 432.
TEST(OrvDSbaDPITest, EmptyTextsAndTwoFullSetsMake472Bytes) {
  OrvDSbaDPI dpi;
  dpi.numSets = 2;
  for (auto &vector : dpi.vectors) vector = {1.0, 2.0};
  EXPECT_EQ(dpi.byteSize(), 472u);
  const OrvDSbaDPI copy(dpi);
  EXPECT_EQ(copy.vectors, dpi.vectors);
}

// Index correction needs at least one set to move to; with none loaded the call fails and the
// selection stays at -1.
TEST(OrvDSbaDPITest, NoLoadedSetRefusesASelection) {
  OrvDSbaParams params;
  const OrvErrorPtr error = params.setSetIndex(0);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_NE(messageOf(error).find("The index can not be set, there are no sets loaded to choose from."),
            std::string::npos);
  EXPECT_EQ(params.M_SELECTED_SET, -1);
}

// The file's dump lists the values of all sets on a line, while the parameters' dump shows the one
// value of the selected set.
TEST(OrvDSbaDPITest, PrintsShowTheVectorsAndTheSelection) {
  OrvDSbaDPI dpi;
  ASSERT_EQ(readInto(dpi, "dsba_num_sets = 2\ndsba_edge_coef = 0.3 0.7\n"), "");
  std::ostringstream file;
  dpi.print(file);
  EXPECT_NE(file.str().find("# OrvDSbaDPI "), std::string::npos);
  EXPECT_NE(file.str().find("\n  DSBA_EDGE_COEF        = 0.3, 0.7\n"), std::string::npos);
  OrvDSbaParams params;
  dpi.toParams(params);
  params.setSetIndex(1);
  std::ostringstream record;
  params.print(record);
  EXPECT_EQ(record.str().rfind("OrvDSbaParams:\n", 0), 0u);
  EXPECT_NE(record.str().find("  M_SELECTED_SET = 1\n"), std::string::npos);
  EXPECT_NE(record.str().find("  DSBA_EDGE_COEF        = 0.7\n"), std::string::npos);
}

}  // namespace orv_dsba_dpi_test
