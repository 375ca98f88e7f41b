// The five defect parameter files: defaults against the settings files'
// base, reading a file, the byte image, copies and the print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvBlemishDPI.h"
#include "OrvDateDPI.h"
#include "OrvDefectTestSupport.h"
#include "OrvDustDPI.h"
#include "OrvRedEyeDPI.h"
#include "OrvScratchDPI.h"
#include "orvNoError.h"

namespace orv_defect_dpi_test {

using namespace orv_defect_test_support;

// Per kind: the record size, the fields in which the defaults and the file
// base differ, the reader's failure text and the print header.
template <class DPI>
struct Expected;
// The constructor gives 200, 200, 11 and 0.4 for these fields where the file base has 100, 101, 17
// and 0.5. The names must stand in the order in which differingFields() reports them, because the
// two vectors are compared element by element.
template <>
struct Expected<OrvScratchDPI> {
  static constexpr std::uint32_t size = 72;
  static std::vector<std::string> differing() {
    return {"lightThreshold", "lightAdaptation", "filterSize", "avgRatio"};
  }
  // The text ends at the opening quote; the test appends the path and the closing quote.
  static constexpr const char *failure = "Function: OrvScratchDPI::OrvScratchDPI: Can't readScratchSettings, path='";
  static constexpr const char *header = "OrvScratchDPI:\n  type: 3\n  angle: 0\n";
};
template <>
struct Expected<OrvRedEyeDPI> {
  static constexpr std::uint32_t size = 52;
  static std::vector<std::string> differing() { return {}; }
  static constexpr const char *failure =
      "Function: OrvRedEyeDPI::OrvRedEyeDPI(path): Can't readRedEyeSettings, path='";
  static constexpr const char *header = "OrvRedEyeDPI:\n  type: 1\n  redRatio: 1.6\n";
};
template <>
struct Expected<OrvDustDPI> {
  static constexpr std::uint32_t size = 56;
  // The built-in type is 2 and the file base has 1, so a dust file that does not name a type gives
  // a different record from having no file at all.
  static std::vector<std::string> differing() { return {"type"}; }
  static constexpr const char *failure = "Function: OrvDustDPI::OrvDustDPI: Can't readDustSettings, path='";
  static constexpr const char *header = "OrvDustDPI:\n  type: 2\n  darkThreshold: 200\n";
};
template <>
struct Expected<OrvDateDPI> {
  // The 136 bytes include four bytes of padding, at offsets 68 to 71, which a test below requires
  // to be zero.
  static constexpr std::uint32_t size = 136;
  static std::vector<std::string> differing() { return {}; }
  static constexpr const char *failure = "Function: OrvDateDPI::OrvDateDPI(path): Can't readDateSettings, path='";
  static constexpr const char *header = "OrvDateDPI:\n  detectMode: 1\n  color: 1\n  orientation: -1\n  charHeigh: -1\n";
};
template <>
struct Expected<OrvBlemishDPI> {
  static constexpr std::uint32_t size = 104;
  static std::vector<std::string> differing() { return {}; }
  static constexpr const char *failure =
      "Function: OrvBlemishDPI::OrvBlemishDPI: Can't readBlemishSettings, path='";
  // The space after the colon is part of the expected text, as the header is matched character for
  // character.
  static constexpr const char *header = "OrvBlemishDPI: \n  lowSkinHue: 300\n";
};

template <class DPI>
class OrvDefectDPIKinds : public ::testing::Test {};
using Kinds = ::testing::Types<OrvScratchDPI, OrvRedEyeDPI, OrvDustDPI, OrvDateDPI, OrvBlemishDPI>;
// Each TYPED_TEST of this suite runs once per type in Kinds, with TypeParam standing for that
// type. A kind added to the list also needs its own Expected specialization, because the general
// template is only declared and using it would not compile.
TYPED_TEST_SUITE(OrvDefectDPIKinds, Kinds);

TYPED_TEST(OrvDefectDPIKinds, DefaultsDifferFromTheFileBaseOnlyWhereTheKindSays) {
  using Kind = typename TypeParam::KindType;
  TypeParam defaults;
  ASSERT_TRUE(defaults.getError() == orvNoError);
  // A file holding nothing but a comment line reads without error and leaves each field at the
  // value the reader starts from, which makes that base visible to the test.
  TypeParam base(writeSettingsFile("empty.su", "# nothing\n"));
  ASSERT_TRUE(base.getError() == orvNoError);
  // An empty expected list is a real check too: it says that the constructor and the file base
  // agree in all the fields of that kind.
  EXPECT_EQ(differingFields<Kind>(defaults.record, base.record), Expected<TypeParam>::differing());
  EXPECT_EQ(defaults.byteSize(), Expected<TypeParam>::size);
}

TYPED_TEST(OrvDefectDPIKinds, AFileThatCannotBeOpenedLeavesTheFileBaseAndNamesThePath) {
  const std::string absent = ::testing::TempDir() + "absent-settings.su";
  TypeParam missing(absent);
  ASSERT_FALSE(missing.getError() == orvNoError);
  EXPECT_EQ(missing.getError()->getCode(), 1u);
  EXPECT_EQ(errorText(missing.getError()), std::string(Expected<TypeParam>::failure) + absent + "'");
  TypeParam base(writeSettingsFile("empty.su", ""));
  // The comparison covers the whole record, padding included, so a failed open must leave exactly
  // the bytes that reading an empty file leaves.
  EXPECT_EQ(std::memcmp(&missing.record, &base.record, sizeof base.record), 0);
}

TYPED_TEST(OrvDefectDPIKinds, TheByteImageIsTheRecordInBothDirections) {
  TypeParam source;
  // The one extra byte at the end is a guard: if the copy ran past byteSize(), the 0xAB there
  // would be overwritten.
  std::vector<unsigned char> image(source.byteSize() + 1, 0xAB);
  ASSERT_TRUE(source.copyToBytes(image.data()) == orvNoError);
  EXPECT_EQ(std::memcmp(image.data(), &source.record, source.byteSize()), 0);
  EXPECT_EQ(image[source.byteSize()], 0xAB) << "wrote past the record";

  // Any bytes are taken as they are, unchecked.
  for (std::size_t i = 0; i < source.byteSize(); ++i) image[i] = static_cast<unsigned char>(i * 7 + 1);
  // The image now holds the pattern 1, 8, 15 and so on, wrapped to a byte: index 36 gives 253 and
  // index 37 gives 260, stored as 4. The values need make no sense as settings, since only the
  // bytes are compared.
  TypeParam target;
  // The call takes no length, so the caller must provide at least byteSize() readable bytes.
  ASSERT_TRUE(target.initializeFromBytes(image.data()) == orvNoError);
  EXPECT_EQ(std::memcmp(&target.record, image.data(), target.byteSize()), 0);

  // A null pointer is refused with code 105 in both directions, and the comparison afterwards
  // shows that the refused read left the record as it was.
  EXPECT_EQ(target.copyToBytes(nullptr)->getCode(), 105u);
  EXPECT_EQ(target.initializeFromBytes(nullptr)->getCode(), 105u);
  EXPECT_EQ(std::memcmp(&target.record, image.data(), target.byteSize()), 0);
}

TYPED_TEST(OrvDefectDPIKinds, ThePrintStartsWithTheHeaderAndOneLinePerField) {
  using Kind = typename TypeParam::KindType;
  TypeParam defaults;
  std::ostringstream printed;
  defaults.print(printed);
  const std::string text = printed.str();
  // Searching backwards from position 0 can match only at the very start, so this is a starts-with
  // test and does not scan the rest of the text.
  EXPECT_EQ(text.rfind(Expected<TypeParam>::header, 0), 0u) << text;
  // One newline per field plus the one that ends the title line.
  EXPECT_EQ(static_cast<std::int32_t>(std::count(text.begin(), text.end(), '\n')), Kind::fieldCount + 1);
}

TEST(OrvDefectDPI, TheScratchDefaultsAndFileBaseHoldTheirValues) {
  OrvScratchDPI defaults;
  EXPECT_EQ(defaults.record.lightThreshold, 200);
  EXPECT_EQ(defaults.record.lightAdaptation, 200);
  EXPECT_EQ(defaults.record.filterSize, 11);
  EXPECT_FLOAT_EQ(defaults.record.avgRatio, 0.4f);
  OrvScratchDPI base(writeSettingsFile("empty.su", ""));
  EXPECT_EQ(base.record.lightThreshold, 100);
  EXPECT_EQ(base.record.lightAdaptation, 101);
  EXPECT_EQ(base.record.filterSize, 17);
  EXPECT_FLOAT_EQ(base.record.avgRatio, 0.5f);

  OrvDustDPI dust;
  EXPECT_EQ(dust.record.type, 2);
  EXPECT_EQ(OrvDustDPI(writeSettingsFile("empty.su", "")).record.type, 1);
}

TEST(OrvDefectDPI, TheDateImageHasFourZeroBytesAfterHistSmoothDim) {
  OrvDateDPI date;
  // Filling the image with 0xEE first means that a zero found in the gap was written by the copy
  // and was not there by chance.
  unsigned char image[136];
  std::memset(image, 0xEE, sizeof image);
  ASSERT_TRUE(date.copyToBytes(image) == orvNoError);
  std::int32_t histSmoothDim = 0;
  // The field occupies bytes 64 to 67, and the double after it starts at 72, the next multiple of
  // 8, which leaves the gap at 68 to 71. memcpy reads the values without assuming that the byte
  // array is aligned for them.
  std::memcpy(&histSmoothDim, image + 64, 4);
  EXPECT_EQ(histSmoothDim, 5);
  for (int i = 68; i < 72; ++i) EXPECT_EQ(image[i], 0) << "byte " << i;
  double edgeFactor = 0;
  std::memcpy(&edgeFactor, image + 72, 8);
  EXPECT_EQ(edgeFactor, 0.1);
  // Read from a file too.
  OrvDateDPI read(writeSettingsFile("date.su", "DATE_AGGRESSION = 70\n"));
  ASSERT_TRUE(read.copyToBytes(image) == orvNoError);
  for (int i = 68; i < 72; ++i) EXPECT_EQ(image[i], 0) << "byte " << i;
}

TEST(OrvDefectDPI, SettingsFileKeysAsTheFilesWriteThem) {
  OrvScratchDPI scratch(writeSettingsFile("scratch.su",
                                          "#SCRATCH_TYPE = 1\n"
                                          "SCRATCH_ANGLE = .5\n"
                                          "SCRATCH_EROSION_SIZE = 3\n"
                                          "EROSION_WINDOW_HEIGHT = 7\n"
                                          "SCRATCH_STDDEV_LO = 2.5\n"));
  ASSERT_TRUE(scratch.getError() == orvNoError);
  // The line for the type begins with #, so it is a comment and the type keeps its 3. The angle is
  // written as .5, without a leading zero, and must still be read.
  EXPECT_EQ(scratch.record.type, 3);
  EXPECT_FLOAT_EQ(scratch.record.angle, 0.5f);
  // The two erosion keys do not follow one pattern: SCRATCH_EROSION_SIZE fills the width, and
  // EROSION_WINDOW_HEIGHT, without the prefix, fills the height.
  EXPECT_EQ(scratch.record.erosionWidth, 3);
  EXPECT_EQ(scratch.record.erosionHeight, 7);
  EXPECT_FLOAT_EQ(scratch.record.stdDevLo, 2.5f);
  // SCRATCH_STDDEV_LO must reach only the low field; stdDev, whose name is its beginning, keeps
  // 3.0.
  EXPECT_FLOAT_EQ(scratch.record.stdDev, 3.0f);

  OrvRedEyeDPI redEye(writeSettingsFile("redeye.su", "REDEYE_CALC_RATIO = 40\n"));
  ASSERT_TRUE(redEye.getError() == orvNoError);
  // The value of REDEYE_CALC_RATIO arrives in area. The field calcRatio becomes 0 as well,
  // although the defaults and an empty file both leave it at -1, so reading this key changes two
  // fields.
  EXPECT_EQ(redEye.record.area, 40);
  EXPECT_EQ(redEye.record.calcRatio, 0.0f);
  EXPECT_EQ(OrvRedEyeDPI().record.calcRatio, -1.0f);
}

TEST(OrvDefectDPI, ClonesTakeNoKeyAndOnlySomeKindsTheStatus) {
  const std::string absent = ::testing::TempDir() + "absent-settings.su";
  // A failed read is a handy source here: the object has an error, a key and a flag at once, so
  // one clone shows which of the three are carried over.
  OrvRedEyeDPI redEye(absent);
  redEye.setKey("redeye-default");
  redEye.setFlag(true);
  ASSERT_FALSE(redEye.getError() == orvNoError);
  // clone() returns a bare pointer, which the smart pointer takes over at once.
  OrvDPIPtr redEyeClone(redEye.clone());
  ASSERT_TRUE(redEyeClone);
  EXPECT_TRUE(redEyeClone->getError() == redEye.getError());
  EXPECT_EQ(redEyeClone->getKey(), "");
  EXPECT_FALSE(redEyeClone->getFlag());
  EXPECT_EQ(std::memcmp(&static_cast<OrvRedEyeDPI &>(*redEyeClone).record, &redEye.record, 52), 0);

  OrvScratchDPI scratch(absent);
  scratch.setKey("scratch-default");
  ASSERT_FALSE(scratch.getError() == orvNoError);
  OrvDPIPtr scratchClone(scratch.clone());
  ASSERT_TRUE(scratchClone);
  // The scratch clone starts without an error although its source has one, unlike the red eye
  // clone above. Code that clones must therefore check the status of the source, not of the copy.
  EXPECT_TRUE(scratchClone->getError() == orvNoError);
  EXPECT_EQ(scratchClone->getKey(), "");

  // A record copy has no error and the record byte for byte.
  OrvBlemishDPI blemish;
  blemish.record.highBlemThreshold = 77;
  OrvBlemishDPI copy(blemish.record);
  EXPECT_TRUE(copy.getError() == orvNoError);
  EXPECT_EQ(copy.record.highBlemThreshold, 77);
}

}  // namespace orv_defect_dpi_test
