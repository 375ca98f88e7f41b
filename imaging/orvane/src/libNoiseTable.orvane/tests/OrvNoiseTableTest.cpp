// Noise tables: the ".tbl" reader with its fills and its errors, flat
// tables, the dark-end fall-off, copies, the code-axis transform and the
// neutral table, and the print.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "OrvNoiseTable.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_noise_table_test {

using korvel::testing::TempDir;

// Drops the first line of the message and keeps the rest. Without a newline find gives npos, and
// npos + 1 wraps to 0, so the whole text is kept.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

// Copies one band out of the band-after-band array: with 11 codes, band 1 is the entries 11 to 21.
// The table must hold values.
std::vector<float> band(const OrvNoiseTable &table, std::int32_t b) {
  const float *first = table.getValues() + static_cast<std::size_t>(b) * table.getCodeCount();
  return std::vector<float>(first, first + table.getCodeCount());
}

// The header names are in mixed case on purpose, because the table reader accepts any case. A
// largest code of 10 makes 11 entries in each band.
const char kHeader[] = "# a noise table\nkey = neg35\nVERSION = 01.00\nbands = 2\nMaxCodeValue = 10\nNOISETABLE\n";

TEST(OrvNoiseTable, ReadsTheHeaderAndFillsAroundTheDataLines) {
  TempDir folder;
  OrvNoiseTable table;
  // The first data line mixes a comma, a space and a tab as separators; all of them have to work.
  ASSERT_TRUE(table.init(folder.write("a.tbl", std::string(kHeader) + "2, 4.0\t8\n6 8 0\n").string()) == orvNoError);
  EXPECT_EQ(table.getKey(), "neg35");
  EXPECT_EQ(table.getVersion(), "01.00");
  EXPECT_EQ(table.getCodeCount(), 11);
  EXPECT_EQ(table.getBands(), 2);
  // Below the first line its values, between lines a ramp, above the last
  // line its values.
  EXPECT_EQ(band(table, 0), (std::vector<float>{4, 4, 4, 5, 6, 7, 8, 8, 8, 8, 8}));
  EXPECT_EQ(band(table, 1), (std::vector<float>{8, 8, 8, 6, 4, 2, 0, 0, 0, 0, 0}));

  // One line fills everything; a line at the largest code ends the data,
  // even before malformed lines.
  OrvNoiseTable single;
  ASSERT_TRUE(single.init(folder.write("b.tbl", std::string(kHeader) + "5 3 1\n").string()) == orvNoError);
  EXPECT_EQ(band(single, 0), std::vector<float>(11, 3));
  OrvNoiseTable ramp;
  ASSERT_TRUE(ramp.init(folder.write("c.tbl", std::string(kHeader) + "0 0 0\n10 10 5\nnot a line\n").string()) ==
              orvNoError);
  EXPECT_EQ(band(ramp, 0), (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// Pairs each malformed file with its exact error text, including the line where reading stopped,
// so a change in how lines are counted breaks these cases.
TEST(OrvNoiseTable, BadFilesFailWithTheLineTheyStoppedAt) {
  TempDir folder;
  const std::string absent = (folder / "absent.tbl").string();
  // Writes the text to a file, reads it and answers the code and the message as one string, so
  // that a case needs a single comparison.
  const auto failure = [&](const std::string &name, const std::string &text) {
    const std::string path = folder.write(name, text).string();
    OrvNoiseTable table;
    const OrvErrorPtr error = table.init(path);
    return error == orvNoError ? std::string("no error") : std::to_string(error->getCode()) + " " + messageOf(error);
  };
  const std::string function = "Function: OrvNoiseTable::init(const string&): ";
  struct Case {
    const char *name;
    std::string text;
    std::string expected;
  };
  for (const Case &c : std::vector<Case>{
           {"nomax.tbl", "bands = 3\nnoiseTable\n1 1 1 1\n", "105 " + function + "Error on line 2 in '#'.maxCodeValue was not found."},
           {"nobands.tbl", "maxCodeValue = 10\n\n*\nnoiseTable\n", "105 " + function + "Error on line 4 in '#'.bands was not found."},
           {"noend.tbl", "maxCodeValue = 10\nbands = 1\n", "105 " + function + "Error on line 2 in '#'.noiseTable values were not found."},
           {"badbands.tbl", "bands = three\n", "301 " + function + "Error on line 1 in '#'."},
           {"nodata.tbl", "maxCodeValue = 10\nbands = 1\nnoiseTable\n", "105 " + function + "Error on line 3 in '#'.Didn't read any NoiseTable values."},
           {"zero.tbl", "maxCodeValue = 10\nbands = 1\nnoiseTable\n0 5\n", "105 " + function + "Error on line 4 in '#'.Didn't read any NoiseTable values."},
           // Codes that fall back, leave the table or lines short of a band
           // are refused rather than written outside the table.
           {"falls.tbl", "maxCodeValue = 10\nbands = 1\nnoiseTable\n5 1\n3 1\n", "301 " + function + "Error on line 5 in '#'."},
           {"negative.tbl", "maxCodeValue = 10\nbands = 1\nnoiseTable\n-2 1\n", "301 " + function + "Error on line 4 in '#'."},
           {"short.tbl", "maxCodeValue = 10\nbands = 2\nnoiseTable\n5 1\n", "301 " + function + "Error on line 4 in '#'."},
           {"word.tbl", "maxCodeValue = 10\nbands = 1\nnoiseTable\n5 x\n", "301 " + function + "Error on line 4 in '#'."},
           {"huge.tbl", "maxCodeValue = 99999999999\nbands = 1\nnoiseTable\n", "202 " + function + "Error on line 3 in '#'.Couldn't allocate noise table memory."},
       }) {
    std::string expected = c.expected;
    // The temporary folder is known only at run time, so the '#' in the expected text is a place
    // for the file's path.
    expected.replace(expected.find('#'), 1, (folder / c.name).string());
    EXPECT_EQ(failure(c.name, c.text), expected) << c.name;
  }
  OrvNoiseTable table;
  const OrvErrorPtr missing = table.init(absent);
  // The file's size is asked for before any line is read, so this message carries no line number.
  EXPECT_EQ(messageOf(missing), function + "Can't determine size of '" + absent + "'.");
  EXPECT_STREQ(missing->getFileName(), "src\\libNoiseTable.orvane\\OrvNoiseTable");

  // A code past the largest is cut at the table's end.
  OrvNoiseTable cut;
  // The ramp is worked out towards code 8 and then cut: codes 0 to 4 get 0 to 4, where squeezing
  // it into the table would give 0, 2, 4, 6, 8.
  ASSERT_TRUE(cut.init(folder.write("cut.tbl", "maxCodeValue = 4\nbands = 1\nnoiseTable\n0 0\n8 8\n").string()) ==
              orvNoError);
  EXPECT_EQ(band(cut, 0), (std::vector<float>{0, 1, 2, 3, 4}));
}

// Follows one table through flat fills, the fall-off and copying; each part relies on the values
// left by the one before.
TEST(OrvNoiseTable, FlatTablesFallOffAndCopies) {
  OrvNoiseTable table(1000, 3);
  const float one[] = {33.0f};
  // A single value is enough for all three bands, since bands beyond the given values repeat the
  // last one.
  ASSERT_TRUE(table.setFlat(1, one) == orvNoError);
  EXPECT_EQ(band(table, 2), std::vector<float>(1000, 33.0f));
  const float two[] = {1.0f, 2.0f};
  ASSERT_TRUE(table.setFlat(2, two) == orvNoError);
  EXPECT_EQ(band(table, 1)[5], 2.0f);
  EXPECT_EQ(band(table, 2)[5], 2.0f);
  const float four[] = {1, 2, 3, 4};
  // More values than bands is an error and not cut down, and so is giving none.
  EXPECT_EQ(messageOf(table.setFlat(4, four)),
            "Function: OrvNoiseTable::setFlat: nBands is greater than the number of bands in the noise table.");
  EXPECT_EQ(messageOf(table.setFlat(0, four)),
            "Function: OrvNoiseTable::setFlat: There must be at least one band value specified.");

  const float twenty[] = {20.0f};
  ASSERT_TRUE(table.setFlat(1, twenty) == orvNoError);
  // One point for each band: a code and the amount lost per code from there downwards. Band 0
  // starts at 700 with 0.5.
  const OrvNoiseTable::Falloff points[3] = {{700, 0.5f}, {0, 1.0f}, {998, 30.0f}};
  table.applyNoiseFalloff(points);
  const std::vector<float> ramped = band(table, 0);
  EXPECT_EQ(ramped[701], 20.0f);
  // The starting code already loses one step: 20 - 0.5 = 19.5.
  EXPECT_EQ(ramped[700], 19.5f);
  EXPECT_EQ(ramped[699], 19.0f);
  // Forty steps of 0.5 use up the 20, and the fortieth falls on code 661; further down the value
  // stays at 0 and does not turn negative.
  EXPECT_EQ(ramped[661], 0.0f);
  EXPECT_EQ(ramped[660], 0.0f);
  EXPECT_EQ(ramped[0], 0.0f);
  // The point at code 0 leaves its band alone; had it been applied, entry 0 would be 19.
  EXPECT_EQ(band(table, 1), std::vector<float>(1000, 20.0f));
  // The code 998 has the entry 999 above it: one step of 30 empties the band.
  EXPECT_EQ(band(table, 2)[998], 0.0f);
  EXPECT_EQ(band(table, 2)[999], 20.0f);
  // 999 is the last code and has no entry above it to fall from, so the point is passed over.
  const OrvNoiseTable::Falloff outside[3] = {{999, 1.0f}, {999, 1.0f}, {999, 1.0f}};
  table.applyNoiseFalloff(outside);
  EXPECT_EQ(band(table, 1)[999], 20.0f);

  const OrvNoiseTablePtr copy = table.dup();
  ASSERT_TRUE(copy);
  EXPECT_EQ(band(*copy, 0), ramped);
  // Writing to the copy must not reach the source, whose entry 0 stays at the 0 left by the
  // fall-off.
  copy->getValues()[0] = 5.0f;
  EXPECT_EQ(table.getValues()[0], 0.0f);
  OrvNoiseTable empty;
  // Assigning an empty table drops the values that the copy held, so the null pointer and the
  // count of 0 go together.
  ASSERT_TRUE(copy->assign(empty) == orvNoError);
  EXPECT_EQ(copy->getCodeCount(), 0);
  EXPECT_EQ(copy->getValues(), nullptr);
}

// Moves each entry to the code that the look-up table names and multiplies it by its gain; the
// second half checks which look-up tables and inputs are refused.
TEST(OrvNoiseTable, TransformsAlongTheCodeAxis) {
  const float in[] = {3, 4, 5, 6, 7};
  const std::int16_t identity[] = {0, 1, 2, 3, 4};
  const float ones[] = {1, 1, 1, 1, 1};
  float out[5];
  ASSERT_TRUE(OrvNoiseTable::transformNoiseTable(in, 5, identity, ones, out) == orvNoError);
  // Even the identity changes entry 0: it takes the value of code 1, so 3 becomes 4.
  EXPECT_EQ(std::vector<float>(out, out + 5), (std::vector<float>{4, 4, 5, 6, 7}));

  // Doubling the codes blends the points between; the top codes past the
  // last output take the last value.
  const float gains[] = {1, 1, 2, 1, 1};
  const std::int16_t spread[] = {0, 2, 4, 4, 4};
  float spreadOut[5];
  ASSERT_TRUE(OrvNoiseTable::transformNoiseTable(in, 5, spread, gains, spreadOut) == orvNoError);
  // Entry 1 goes to code 2 as 4 x 1 = 4, and entry 2 to code 4 as 5 x 2 = 10. Code 3 is halfway
  // between them, 7, code 1 is halfway between 3 and 4, 3.5, and code 0 copies code 1. Entries 3
  // and 4 also point to code 4 but do not replace the 10.
  EXPECT_EQ(std::vector<float>(spreadOut, spreadOut + 5), (std::vector<float>{3.5f, 3.5f, 4, 7, 10}));

  // The 9 lies outside the codes 0 to 5 and is reported before the drop from 9 to 7 that follows
  // it.
  const std::int16_t falling[] = {0, 1, 2, 3, 9, 7};
  const float six[] = {1, 1, 1, 1, 1, 1};
  float sixOut[6];
  const std::string function = "Function: OrvNoiseTable::transformNoiseTable: ";
  EXPECT_EQ(messageOf(OrvNoiseTable::transformNoiseTable(six, 6, falling, six, sixOut)),
            function + "paLut[4] = 9.");
  // All values are in range here, so the refusal comes from the order alone; equal neighbours are
  // allowed, as the 4, 4, 4 above shows.
  const std::int16_t decreasing[] = {0, 1, 2, 3, 4, 3};
  EXPECT_EQ(messageOf(OrvNoiseTable::transformNoiseTable(six, 6, decreasing, six, sixOut)),
            function + "paLut[5] = 3 < paLut[4] = 4.");
  const std::int16_t negative[] = {-1, 1, 2, 3, 4, 5};
  EXPECT_EQ(messageOf(OrvNoiseTable::transformNoiseTable(six, 6, negative, six, sixOut)), function + "paLut[0] = -1.");
  // A negative noise value is refused with its index, even though the look-up table is in order.
  const float below[] = {1, -0.5f, 1, 1, 1, 1};
  const std::int16_t ramp[] = {0, 1, 2, 3, 4, 5};
  EXPECT_EQ(messageOf(OrvNoiseTable::transformNoiseTable(below, 6, ramp, six, sixOut)),
            function + "paInTable[1] = -0.500000.");
}

// Shifts each of three bands by its own offset, averages them into a one-band table and, when a
// tone table is given, transforms the result.
TEST(OrvNoiseTable, NeutralTableAveragesTheShiftedBands) {
  constexpr std::int32_t n = 8;
  auto *values = new float[3 * n];
  for (std::int32_t i = 0; i < n; ++i) {
    // Only band 0 varies with the code, 3, 6, 9 and so on up to 24, so the average shows which of
    // its entries was read.
    values[i] = 3.0f * (i + 1);
    values[n + i] = 6.0f;
    values[2 * n + i] = 9.0f;
  }
  OrvNoiseTable rgb(n, 3, values);
  OrvNoiseTable neutral(n, 1);
  const std::int16_t still[] = {0, 0, 0};
  ASSERT_TRUE(rgb.updateNeutralTable(still, nullptr, 0, neutral) == orvNoError);
  // EXPECT_EQ compares floats exactly, so the expected values are products with this rounded
  // third; dividing by 3 could differ in the last bit.
  const float third = 0.33333334f;
  EXPECT_EQ(neutral.getValues()[3], (12.0f + 6.0f + 9.0f) * third);
  EXPECT_EQ(neutral.getValues()[0], neutral.getValues()[1]);

  // Band 0 moved two codes up: code j takes its entry at j - 2, codes 0 to
  // 2 its entry at 1.
  const std::int16_t up[] = {2, 0, 0};
  ASSERT_TRUE(rgb.updateNeutralTable(up, nullptr, 0, neutral) == orvNoError);
  // Code 5 reads band 0 at 3, which is 12, so the average is 27 / 3 = 9; code 1 is held at entry
  // 1, which is 6, and averages 21 / 3 = 7.
  EXPECT_EQ(neutral.getValues()[5], (12.0f + 6.0f + 9.0f) * third);
  EXPECT_EQ(neutral.getValues()[1], (6.0f + 6.0f + 9.0f) * third);

  const std::string function = "Function: OrvNoiseTable::updateNeutralTable: ";
  OrvNoiseTable wrongRows(n - 1, 1), twoBands(n, 2);
  // The neutral table has one band, so using it as the source breaks the rule of three channels;
  // the next two calls break the row count and the channel count of the target.
  EXPECT_EQ(messageOf(neutral.updateNeutralTable(still, nullptr, 0, neutral)),
            function + "Input noise table does not have 3 channels.");
  EXPECT_EQ(messageOf(rgb.updateNeutralTable(still, nullptr, 0, wrongRows)),
            function + "rNeutralTbl and input noise table have a different number of rows.");
  EXPECT_EQ(messageOf(rgb.updateNeutralTable(still, nullptr, 0, twoBands)),
            function + "rNeutralTbl does not have 1 channel.");
  const std::int16_t lut[n] = {0, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(rgb.updateNeutralTable(still, lut, 4, neutral)->getCode(), 105u);
  // An identity tone table with a slope of 1 leaves the neutral table.
  ASSERT_TRUE(rgb.updateNeutralTable(still, lut, 1, neutral) == orvNoError);
  EXPECT_EQ(neutral.getValues()[3], (12.0f + 6.0f + 9.0f) * third);
}

// Compares the print character by character: one row for each code and one column for each band,
// so the column widths and the trailing space are part of the expected text.
TEST(OrvNoiseTable, PrintsEveryCodeAtTheDetailedDump) {
  OrvNoiseTable table(2, 2);
  const float values[] = {1.5f, 20.0f};
  ASSERT_TRUE(table.setFlat(2, values) == orvNoError);
  std::ostringstream text;
  table.print(text);
  EXPECT_EQ(text.str(),
            "OrvNoiseTable:\n  key = \n  version = \n  bands = 2\n  maxCodeValue = 2\n  noiseTable = \n"
            "    0      1.5       20 \n    1      1.5       20 \n");
  std::ostringstream none;
  OrvNoiseTable().print(none);
  // A table without values prints NULL in place of the rows.
  EXPECT_NE(none.str().find("  noiseTable = NULL\n"), std::string::npos);
}

}  // namespace orv_noise_table_test
