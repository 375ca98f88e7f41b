#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "orvScanKey.h"
#include "orvScanNumber.h"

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
  EXPECT_EQ(record.offset, 0);
  // A value that does not read, or does not fit, leaves the field as it was.
  EXPECT_EQ(orvScanKey(kShorts, record, "size", "x1"), -1);
  EXPECT_EQ(orvScanKey(kShorts, record, "size", "40000"), -1);
  EXPECT_EQ(record.size, 12);
  // Names are compared exactly; a name of no key touches nothing.
  EXPECT_EQ(orvScanKey(kShorts, record, "Size", "3"), 0);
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
    std::int16_t values[3] = {0, 0, 0};
    EXPECT_EQ(orvScanNumbers(c.text, values), c.reads) << '"' << c.text << '"';
    EXPECT_EQ(values[0], c.first) << '"' << c.text << '"';
    EXPECT_EQ(values[1], c.second) << '"' << c.text << '"';
    EXPECT_EQ(values[2], c.third) << '"' << c.text << '"';
  }
}

}  // namespace
