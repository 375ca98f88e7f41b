/*
 * Checks three kinds of text reader: one that fills the record field a key names, one that cuts
 * blanks and line ends off a text's tail, and two that read runs of 16-bit numbers. Most cases are
 * tables of input and expected result, and each failing row prints its own text. Failure cases
 * also check the target, so a reader that returns the right code but has already written something
 * still fails. The last test takes its expected values from sscanf instead of writing them down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "orvScanKey.h"
#include "orvScanNumber.h"
#include "orvScanShorts.h"

namespace {

struct Record {
  std::int16_t size = 7;
  double offset = 0;
  double gain = 0.5;
};

const OrvNumberKey<Record, std::int16_t> kShorts[] = {{"size", &Record::size}};
const OrvNumberKey<Record, double> kDoubles[] = {{"offset", &Record::offset}, {"gain", &Record::gain}};

TEST(OrvScanKey, ReadsTheFieldItsKeyNamesAndTellsWhatItDid) {
  Record record;
  EXPECT_EQ(orvScanKey(kShorts, record, "size", " 12 trailing"), 1);
  EXPECT_EQ(record.size, 12);
  EXPECT_EQ(orvScanKey(kDoubles, record, "gain", "-2.25"), 1);
  EXPECT_EQ(record.gain, -2.25);
  // Both double keys share one table, so an offset still at 0 shows that only the matched key's
  // field was written.
  EXPECT_EQ(record.offset, 0);
  // A value that does not read, or does not fit, leaves the field as it was.
  EXPECT_EQ(orvScanKey(kShorts, record, "size", "x1"), -1);
  // 40000 is above 32767, the largest 16-bit value; size must keep the 12 from the first read.
  EXPECT_EQ(orvScanKey(kShorts, record, "size", "40000"), -1);
  EXPECT_EQ(record.size, 12);
  // Names are compared exactly; a name of no key touches nothing.
  EXPECT_EQ(orvScanKey(kShorts, record, "Size", "3"), 0);
  // "gain" is a key of kDoubles only. An unknown name gives 0, which a caller can tell from the -1
  // of a bad value.
  EXPECT_EQ(orvScanKey(kShorts, record, "gain", "3"), 0);
  EXPECT_EQ(record.size, 12);
  EXPECT_EQ(record.gain, -2.25);
}

TEST(OrvTextToLineEnd, DropsTrailingBlanksAndLineEndsOnly) {
  const struct {
    const char *value;
    const char *text;
  } cases[] = {{"CN 400\r\n", "CN 400"}, {" a\tb \t\n", " a\tb"}, {" \r\n", ""}, {"", ""}, {"v1", "v1"}};
  for (const auto &c : cases) EXPECT_EQ(orvTextToLineEnd(c.value), c.text) << '"' << c.value << '"';
}

TEST(OrvScanNumbers, ReadsEveryNumberOrNoneAndRefusesWhatDoesNotFit) {
  const struct {
    const char *text;
    bool reads;
    std::int16_t first, second, third;
  } cases[] = {
      {"1 2 3", true, 1, 2, 3},        {" -4\t+5  6 trailing", true, -4, 5, 6}, {"7 8 9\r\n", true, 7, 8, 9},
      {"1 2", false, 0, 0, 0},         {"1 x 3", false, 0, 0, 0},                {"1 40000 3", false, 0, 0, 0},
      {"-32768 32767 0", true, -32768, 32767, 0}, {"1 +-2 3", false, 0, 0, 0}, {"", false, 0, 0, 0},
  };
  for (const auto &c : cases) {
    // Starting from zeros makes a partial write visible: "1 40000 3" must not leave its 1 behind
    // in the first slot.
    std::int16_t values[3] = {0, 0, 0};
    EXPECT_EQ(orvScanNumbers(c.text, values), c.reads) << '"' << c.text << '"';
    EXPECT_EQ(values[0], c.first) << '"' << c.text << '"';
    EXPECT_EQ(values[1], c.second) << '"' << c.text << '"';
    EXPECT_EQ(values[2], c.third) << '"' << c.text << '"';
  }
}

}  // namespace

// The tables' numbers read as the C library's "%hd %hd ..." reads them, on
// every kind of text a table line may hold.
TEST(OrvScanShorts, ReadsWhatTheRuntimesPatternReads) {
  const char *const texts[] = {
      "12",  "  -7 8 9 10", "+5", "-", "+", "", "   ", "\t\v\f\r\n42", "70000 -70000", "32767 -32768 65535 65536",
      "99999999999999999999", "-99999999999999999999", "9223372036854775807", "-9223372036854775808",
      "9223372036854775808", "-9223372036854775809", "1 2 3", "1,2,3,4", "12abc 4", "0x10 1 2 3", "- 5", "+-5",
      "007 -0 +0 1", "1\t2\n3\r4 5"};
  for (const char *text : texts) {
    // 111 marks slots that nothing wrote: for "12", slots 1 to 3 must still hold it in both
    // arrays.
    std::int16_t expected[4] = {111, 111, 111, 111}, read[4] = {111, 111, 111, 111};
    const int fromRuntime =
        std::sscanf(text, "%hd %hd %hd %hd", &expected[0], &expected[1], &expected[2], &expected[3]);
    const std::int32_t count = orvScanShorts(text, read, 4);
    // On empty or all-blank text sscanf returns EOF, which is negative; max turns it into a count
    // of 0.
    EXPECT_EQ(count, std::max(fromRuntime, 0)) << '"' << text << '"';
    for (int k = 0; k < 4; ++k) EXPECT_EQ(read[k], expected[k]) << '"' << text << "\" number " << k;
    std::int16_t one = 111, oneExpected = 111;
    // With room for one number, "  -7 8 9 10" must give 1 and store -7.
    EXPECT_EQ(orvScanShorts(text, &one, 1), std::max(std::sscanf(text, "%hd", &oneExpected), 0)) << text;
    EXPECT_EQ(one, oneExpected) << text;
  }
}
