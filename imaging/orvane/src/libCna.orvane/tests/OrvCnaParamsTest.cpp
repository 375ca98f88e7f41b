// The CNA record: its default bytes, its checks and its printed form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvCnaParams.h"

namespace orv_cna_params_test {

// Copies the whole record, padding included, so the result is only predictable for a record whose
// padding was set, as cleared() does.
std::vector<std::uint8_t> bytesOf(const OrvCnaParams &record) {
  std::vector<std::uint8_t> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

// Assembles the word with the lowest byte first, whatever the host's byte order. Each byte is
// widened to 32 unsigned bits before shifting, so a top byte of 0x80 or more does not overflow an
// int. Bytes 0x88, 0x13, 0, 0 give 0x1388, which is 5000.
std::uint32_t wordAt(const std::vector<std::uint8_t> &b, std::size_t offset) {
  return std::uint32_t{b[offset]} | std::uint32_t{b[offset + 1]} << 8 | std::uint32_t{b[offset + 2]} << 16 |
         std::uint32_t{b[offset + 3]} << 24;
}

std::uint32_t bitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Pins both the layout and the defaults: 31 words cover the 124 bytes without a gap, so a field
// that moves, changes its width or gets another default fails at its offset. The size is asserted
// first because wordAt does not check its range.
TEST(OrvCnaParams, DefaultBytesAreTheNativeLibrarysRecord) {
  const std::vector<std::uint8_t> b = bytesOf(OrvCnaParams::cleared());
  ASSERT_EQ(b.size(), 124u);
  // Offsets, then the 32-bit words there (16-bit fields share a word with
  // their neighbour or with zero padding).
  const struct {
    std::size_t offset;
    std::uint32_t word;
  } golden[] = {
      {0, 0},          {4, 0},          {8, 5000},       {12, 10},        {16, 0x3F000000}, {20, 0x3FC00000},
      {24, 0x3F800000}, {28, 1550},      {32, 0x3DCCCCCD}, {36, 0x3F666666}, {40, 0x3FC00000}, {44, 0x3F72F1AA},
      {48, 4},         {52, 0x3DCCCCCD}, {56, 0x40800000}, {60, 0x41200000}, {64, 0x40000000}, {68, 0x40800000},
      {72, 0x3FAAAAAB}, {76, 0x3FAAAAAB}, {80, 0x4373BFFF}, {84, 0x4373BFFF}, {88, 0x43820000}, {92, 0x42A90000},
      {96, 0x3F800000}, {100, 0x42480000}, {104, 1500 | 1600u << 16}, {108, 1600 | 1600u << 16}, {112, 400},
      {116, 0x40A00000}, {120, 1},
  };
  for (const auto &g : golden) EXPECT_EQ(wordAt(b, g.offset), g.word) << "offset " << g.offset;
  // Reads the two low bytes of 5000 directly, which checks the byte order without going through
  // wordAt.
  EXPECT_EQ(b[8], 0x88);
  EXPECT_EQ(b[9], 0x13);
  EXPECT_EQ(bitsOf(0.949f), 0x3F72F1AAu);
}

// Offsets 6, 30, 50 and 114 each start two bytes of padding after a 16-bit field. The plain
// constructor must leave them alone, whereas cleared() gives zeros there, which is why the default
// bytes are tested on cleared().
TEST(OrvCnaParams, ConstructorLeavesUnusedBytesAsFound) {
  alignas(OrvCnaParams) unsigned char storage[sizeof(OrvCnaParams)];
  // Volatile stores: the compiler may not drop them before the constructor.
  volatile unsigned char *fill = storage;
  for (std::size_t i = 0; i < sizeof storage; ++i) fill[i] = 0xCD;
  new (storage) OrvCnaParams();
  for (std::size_t offset : {6u, 7u, 30u, 31u, 50u, 51u, 114u, 115u}) EXPECT_EQ(storage[offset], 0xCD) << offset;
}

// Each row starts from the default record and changes it just enough to reach one check.
struct ValidateCase {
  const char *name;
  void (*change)(OrvCnaParams &);
  std::int32_t number;  // 0: valid
};

// Rows must fail only where intended. 4095 bins come with buckets of 5, which divide them evenly
// (819), so only check 4 can object; 4096 bins with the default buckets of 10 leave a remainder of
// 6 and fail check 5. A maxSlope of 0.5 equals the default minSlope, so equality is refused, while
// a blend of exactly 0.1 is accepted. The not-a-number row requires a check that fails when
// comparisons with the value are false.
const ValidateCase kValidateCases[] = {
    {"default", [](OrvCnaParams &) {}, 0},
    {"histSize 4095", [](OrvCnaParams &p) { p.histSize = 4095, p.bucketSize = 5; }, 4},
    {"histSize 4096 with bucketSize 10", [](OrvCnaParams &p) { p.histSize = 4096; }, 5},
    {"bucketSize 0", [](OrvCnaParams &p) { p.bucketSize = 0; }, 5},
    {"minSlope 0", [](OrvCnaParams &p) { p.minSlope = 0.0f; }, 6},
    {"maxSlope equal to minSlope", [](OrvCnaParams &p) { p.maxSlope = 0.5f; }, 7},
    {"blend 0.05", [](OrvCnaParams &p) { p.blend = 0.05f; }, 8},
    {"blend 0.1", [](OrvCnaParams &p) { p.blend = 0.1f; }, 0},
    {"blend 9.5", [](OrvCnaParams &p) { p.blend = 9.5f; }, 8},
    {"minPivotPercentile negative", [](OrvCnaParams &p) { p.minPivotPercentile = -0.1f; }, 10},
    {"maxPivotPercentile equal to min", [](OrvCnaParams &p) { p.maxPivotPercentile = 0.1f; }, 11},
    {"maxPivotPercentile above 1", [](OrvCnaParams &p) { p.maxPivotPercentile = 1.1f; }, 11},
    {"thresholdMultiplier 0", [](OrvCnaParams &p) { p.thresholdMultiplier = 0.0f; }, 12},
    {"thresholdReductionFactor 1", [](OrvCnaParams &p) { p.thresholdReductionFactor = 1.0f; }, 13},
    {"minPosThreshold 3", [](OrvCnaParams &p) { p.minPosThreshold = 3; }, 14},
    {"minLapPixelRatio 1.5", [](OrvCnaParams &p) { p.minLapPixelRatio = 1.5f; }, 15},
    {"smoothingSizeFactor 11", [](OrvCnaParams &p) { p.smoothingSizeFactor = 11.0f; }, 16},
    {"laplacian sigma 0.5", [](OrvCnaParams &p) { p.laplacianHistSmoothingSigma = 0.5f; }, 17},
    {"coarse sigma 51", [](OrvCnaParams &p) { p.coarseHistSmoothingSigma = 51.0f; }, 18},
    {"tone sigma not a number", [](OrvCnaParams &p) { p.toneScaleSmoothingSigma = __builtin_nanf(""); }, 19},
    {"elmoNeutralLimit 4096", [](OrvCnaParams &p) { p.elmoNeutralLimit = 4096; }, 26},
    {"elmoRedLimit negative", [](OrvCnaParams &p) { p.elmoRedLimit = -1; }, 27},
    {"elmoGreenLimit 5000", [](OrvCnaParams &p) { p.elmoGreenLimit = 5000; }, 28},
    {"elmoBlueLimit 4096", [](OrvCnaParams &p) { p.elmoBlueLimit = 4096; }, 29},
    {"elmoSatThreshold negative", [](OrvCnaParams &p) { p.elmoSatThreshold = -4; }, 30},
    {"elmoAggressiveness 2", [](OrvCnaParams &p) { p.elmoAggressiveness = 2; }, 32},
    {"gains and spreads unchecked",
     [](OrvCnaParams &p) { p.darkMaxContrastGain = -3.0f, p.upperSigma = -1.0f, p.maxGaussSigma = 0.0f; }, 0},
};

TEST(OrvCnaParams, ValidateNamesTheFirstFailingCheck) {
  for (const ValidateCase &c : kValidateCases) {
    OrvCnaParams record = OrvCnaParams::cleared();
    c.change(record);
    std::int32_t number = 0;
    const std::int32_t result = OrvCnaParams::validate(record, number);
    // The return value only tells valid from invalid; the number says which check failed and is
    // looked at only in that case.
    EXPECT_EQ(result, c.number == 0 ? 0 : -1) << c.name;
    if (c.number != 0) {
      EXPECT_EQ(number, c.number) << c.name;
    }
  }
}

// Counts the flushes of the text written through it.
class FlushCounter : public std::stringbuf {
 public:
  int flushes = 0;

 protected:
  // A stream's flush arrives here, so std::endl counts once while a plain newline does not. The
  // base result is passed on because -1 would put the stream into a bad state.
  int sync() override {
    ++flushes;
    return std::stringbuf::sync();
  }
};

TEST(OrvCnaParams, PrintWritesValuesAsTheyAreAndFlushesEveryLine) {
  OrvCnaParams record = OrvCnaParams::cleared();
  record.redShift = -5;
  record.histSize = 5000;
  record.minSlope = 0.5f;
  record.blend = 1.0f;
  record.maxSlope = 2.1234567f;
  record.elmoAggressiveness = -70000;
  FlushCounter buffer;
  std::ostream out(&buffer);
  OrvCnaParams::print(out, record);
  const std::string text = buffer.str();
  // The newlines on both sides make each search match a whole line, so "blend = 1" cannot be found
  // inside "blend = 10".
  for (const char *line : {"\n  redShift = -5\n", "\n  histSize = 5000\n", "\n  minSlope = 0.5\n",
                           "\n  maxSlope = 2.12346\n", "\n  blend = 1\n", "\n  elmoAggressiveness = -70000\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
  // One heading and 34 fields, three of the record's 31 words holding two fields each.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 35);
  EXPECT_EQ(buffer.flushes, 35);
  const std::string last = "\n  elmoCriticalPercent = 5\n  elmoAggressiveness = -70000\n";
  // Without this the subtraction below would wrap around on a short text and substr would throw.
  ASSERT_GE(text.size(), last.size());
  EXPECT_EQ(text.substr(text.size() - last.size()), last) << "nothing after the last field";
}

TEST(OrvCnaParams, PrintWritesEveryFieldInRecordOrder) {
  std::ostringstream out;
  OrvCnaParams::print(out, OrvCnaParams::cleared());
  const std::string text = out.str();
  // rfind from position 0 can only match at the start, so a result of 0 means the text begins with
  // these lines.
  EXPECT_EQ(text.rfind("OrvCnaParams:\n  redShift = 0\n  greenShift = 0\n  blueShift = 0\n  histSize = 5000\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("  thresholdReductionFactor = 0.949\n  minPosThreshold = 4\n"), std::string::npos) << text;
  // The stored default is 0x4373BFFF, one step below 243.75 (about 243.749985); six significant
  // digits round it to 243.75.
  EXPECT_NE(text.find("  darkMeanSigma = 243.75\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  elmoCriticalPercent = 5\n  elmoAggressiveness = 1\n"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 35);
}

}  // namespace orv_cna_params_test
