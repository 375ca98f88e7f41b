// The DRA record: its default bytes, its checks and its printed form.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "OrvDraParams.h"

namespace orv_dra_params_test {

// Copies the record's object representation, padding included, so the tests can look at raw
// offsets instead of members.
std::vector<std::uint8_t> bytesOf(const OrvDraParams &record) {
  std::vector<std::uint8_t> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

// Copying through memcpy allows a read at any offset, with no demand on alignment and no aliasing
// through a cast pointer. The caller keeps offset + sizeof(T) within the vector; nothing here
// checks it.
template <class T>
T at(const std::vector<std::uint8_t> &bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

TEST(OrvDraParams, DefaultBytesLieWhereTheNativeLibraryReadsThem) {
  const std::vector<std::uint8_t> b = bytesOf(OrvDraParams::cleared());
  // 7288 is 64 bytes of scalars plus six curves of 1204 bytes, each a 4-byte count and three
  // arrays of 100 floats. An ASSERT, because the reads below would run past a shorter vector.
  ASSERT_EQ(b.size(), 7288u);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0x0F);
  EXPECT_EQ(at<std::int32_t>(b, 64), 3);
  EXPECT_EQ(at<std::int16_t>(b, 2), 1550);
  EXPECT_EQ(at<std::int16_t>(b, 4), 1550);
  EXPECT_EQ(at<std::int16_t>(b, 6), 860);
  EXPECT_EQ(at<std::int16_t>(b, 8), 1900);
  EXPECT_EQ(at<float>(b, 12), 0.5f);
  EXPECT_EQ(at<float>(b, 16), 1.5f);
  EXPECT_EQ(at<std::int32_t>(b, 20), 4);
  EXPECT_EQ(b[24], 1);
  EXPECT_EQ(at<float>(b, 28), 0.5f);
  EXPECT_EQ(at<float>(b, 32), 0.5f);
  EXPECT_EQ(b[36], 0);
  EXPECT_EQ(b[37], 0);
  EXPECT_EQ(at<float>(b, 40), 0.25f);
  EXPECT_EQ(at<float>(b, 44), 0.25f);
  EXPECT_EQ(at<float>(b, 48), 10.0f);
  EXPECT_EQ(at<float>(b, 52), 0.1f);
  EXPECT_EQ(at<float>(b, 56), 90.0f);
  EXPECT_EQ(at<float>(b, 60), 0.2f);
  // Every curve: three identity points (0,0) (1,1) (10,10) with slope 1.
  for (std::size_t curve = 64; curve < 7288; curve += 1204) {
    EXPECT_EQ(at<std::int32_t>(b, curve), 3) << curve;
    // Rows are x, y and slope, in their order in memory, 400 bytes apart. For example, slope[1] of
    // the second curve lies at 64 + 1204 + 4 + 800 + 4 = 2076.
    const float expected[3][3] = {{0, 1, 10}, {0, 1, 10}, {1, 1, 1}};
    for (std::size_t array = 0; array < 3; ++array)
      for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(at<float>(b, curve + 4 + 400 * array + 4 * i), expected[array][i]) << curve << " " << array;
  }
}

TEST(OrvDraParams, ConstructorLeavesUnusedBytesAndLaterCurveEntriesAsFound) {
  alignas(OrvDraParams) unsigned char storage[sizeof(OrvDraParams)];
  // Volatile stores: the compiler may not drop them before the constructor.
  volatile unsigned char *fill = storage;
  // The fill differs from zero, so a byte the constructor cleared can be told from one it never
  // touched.
  for (std::size_t i = 0; i < sizeof storage; ++i) fill[i] = 0xAB;
  new (storage) OrvDraParams();
  // These are alignment gaps: 10 and 11 sit between the 16-bit value at 8 and the float at 12, 25
  // to 27 follow the single byte at 24, and 38 and 39 follow the two bytes at 36 and 37.
  for (std::size_t offset : {10u, 11u, 25u, 26u, 27u, 38u, 39u}) EXPECT_EQ(storage[offset], 0xAB) << offset;
  // x[3] of the first curve and slope[99] of the last.
  EXPECT_EQ(storage[64 + 4 + 12], 0xAB);
  // The record's last byte, 7288 - 1, which closes slope[99] of the sixth curve.
  EXPECT_EQ(storage[7287], 0xAB);
}

// One change to a default record and the check number it must lead to. The lambdas capture
// nothing, so they convert to a plain function pointer.
struct ValidateCase {
  const char *name;
  void (*change)(OrvDraParams &);
  std::int32_t number;  // 0: valid
};

// Several limits depend on another field's default: highFixedPoint 1549 fails against a
// lowFixedPoint of 1550, paperMin 1901 against a paperMax of 1900, maxSlope 0.4 against a minSlope
// of 0.5. The not-a-number row fails only if the check is written so that an unordered comparison
// counts as a failure. The last row breaks checks 8 and 19 together and fixes their order.
const ValidateCase kValidateCases[] = {
    {"default", [](OrvDraParams &) {}, 0},
    {"maxValue 0", [](OrvDraParams &p) { p.maxValue = 0; }, 1},
    {"lowFixedPoint negative", [](OrvDraParams &p) { p.lowFixedPoint = -1; }, 2},
    {"highFixedPoint below low", [](OrvDraParams &p) { p.highFixedPoint = 1549; }, 3},
    {"paperMax 5000", [](OrvDraParams &p) { p.paperMax = 5000; }, 4},
    {"paperMin above paperMax", [](OrvDraParams &p) { p.paperMin = 1901; }, 4},
    {"maxSlope below minSlope", [](OrvDraParams &p) { p.maxSlope = 0.4f; }, 6},
    {"binFactor 3", [](OrvDraParams &p) { p.binFactor = 3; }, 8},
    {"binFactor 0", [](OrvDraParams &p) { p.binFactor = 0; }, 8},
    {"weights 0.3 and 0.6", [](OrvDraParams &p) { p.lumWeighting = 0.3f, p.edgeWeighting = 0.6f; }, 10},
    {"weights 0.25 and 0.75", [](OrvDraParams &p) { p.lumWeighting = 0.25f, p.edgeWeighting = 0.75f; }, 0},
    {"flashFraction above 1", [](OrvDraParams &p) { p.flashFraction = 1.5f; }, 14},
    {"backlitFraction negative", [](OrvDraParams &p) { p.backlitFraction = -0.1f; }, 15},
    {"startingMinCumPoint 51", [](OrvDraParams &p) { p.startingMinCumPoint = 51.0f; }, 16},
    {"cumPctBelowMin 26", [](OrvDraParams &p) { p.cumPctBelowMin = 26.0f; }, 17},
    {"startingMaxCumPoint 49", [](OrvDraParams &p) { p.startingMaxCumPoint = 49.0f; }, 18},
    {"cumPctAboveMax not a number", [](OrvDraParams &p) { p.cumPctAboveMax = __builtin_nanf(""); }, 19},
    {"first failing check wins", [](OrvDraParams &p) { p.binFactor = 3, p.cumPctAboveMax = 30.0f; }, 8},
};

TEST(OrvDraParams, ValidateNamesTheFirstFailingCheck) {
  for (const ValidateCase &c : kValidateCases) {
    // A fresh record for each case, so one change cannot spill into the next.
    OrvDraParams record = OrvDraParams::cleared();
    c.change(record);
    std::int32_t number = 0;
    const std::int32_t result = OrvDraParams::validate(record, number);
    EXPECT_EQ(result, c.number == 0 ? 0 : -1) << c.name;
    // The number is compared only on failure; what validate leaves in it for a valid record is
    // left open.
    if (c.number != 0) {
      EXPECT_EQ(number, c.number) << c.name;
    }
  }
}

TEST(OrvDraParams, PrintWritesScalarsThenCurves) {
  OrvDraParams record = OrvDraParams::cleared();
  // The third point (10,10) stays in the record's arrays, so its absence from the text below shows
  // that print goes by nPoints and not by the array's contents.
  record.highNormalTTC.nPoints = 2;
  std::ostringstream out;
  OrvDraParams::print(out, record);
  const std::string text = out.str();
  // rfind with position 0 can match only at the start, which makes this a test of the prefix.
  EXPECT_EQ(text.rfind("OrvDraParams:\n  maxValue = 4095\n  lowFixedPoint = 1550\n", 0), 0u) << text;
  EXPECT_NE(text.find("  bDoAverage = true\n  lumWeighting = 0.5\n"), std::string::npos);
  EXPECT_NE(text.find("  bIsFlash = false\n"), std::string::npos);
  // One unbroken search string also fixes the order: the last scalar runs straight into the first
  // curve, and each row is x, y, slope.
  EXPECT_NE(text.find("  cumPctAboveMax = 0.2\n  lowNormalTTC = \n    nPoints = 3\n    { 0, 0, 1 }\n"
                      "    { 1, 1, 1 }\n    { 10, 10, 1 }\n  highNormalTTC = \n    nPoints = 2\n    { 0, 0, 1 }\n"
                      "    { 1, 1, 1 }\n  lowBacklitTTC = "),
            std::string::npos)
      << text;
}

}  // namespace orv_dra_params_test
