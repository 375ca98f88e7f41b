// Scene balance's three parameter-file classes: the parameter file with its
// defaults, checks, dump and byte image, the sector table and the pcode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OrvPcodeSrcTypeDPI.h"
#include "OrvSbaDPI.h"
#include "OrvSfsTableDPI.h"
#include "SbaEntries.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_sba_dpi_test {

namespace fs = std::filesystem;

// Builds the three parameter-file classes from shipped files and from small temporary ones, then
// compares their fields, dump and byte image with fixed expectations. The constructors report
// failure through getError, so a test asserts on that before it looks at the contents. Round trips
// use imageOf and printed, which work on the common OrvDPI base: the image of one object is fed to
// initializeFromBytes of an empty one, and both must then give the same output. messageOf drops
// the first line of an error's text, so the expected messages start at the second.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  // Without a newline find returns npos, and npos + 1 wraps to 0, so the whole text is kept.
  return description.substr(description.find('\n') + 1);
}

const fs::path kShipped = fs::path(KORVEL_ORVANE_PARAMETERS) / "sba";
// The smallest content that passes checkDPI. The default neutralOverConstraint of -16 is refused,
// so a file that leaves it out cannot load; the tests append their own lines to these two.
const char kConstraints[] = "neutraloverconstraint = 0\nneutralunderconstraint = 0\n";

// The buffer starts as 0xEE instead of zero, so a byte that copyToBytes leaves unwritten shows up
// when the image is compared with one built elsewhere. The size comes from byteSize, which must
// therefore match what copyToBytes writes.
std::vector<std::uint8_t> imageOf(OrvDPI &dpi) {
  std::vector<std::uint8_t> bytes(dpi.byteSize(), 0xEE);
  EXPECT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  return bytes;
}

std::string printed(OrvDPI &dpi) {
  std::ostringstream stream;
  dpi.print(stream);
  return stream.str();
}

TEST(OrvSbaDPI, AFileOfTheTwoConstraintsKeepsEveryDefault) {
  korvel::testing::TempDir dir;
  const std::string path = dir.write("sba-a.dpi", kConstraints).string();
  OrvSbaDPI dpi(path);
  ASSERT_TRUE(dpi.getError() == orvNoError) << messageOf(dpi.getError());
  SbaParams expected = OrvSbaDPI::defaults();
  expected.neutralOverConstraint = 0.0;
  expected.neutralUnderConstraint = 0.0;
  // The one field besides the constraints that differs from defaults(): without a line for it,
  // reading a file leaves "." here, not "sbaDebug". The whole array is cleared first because
  // memcmp also compares the bytes behind the terminator, where the rest of "sbaDebug" would
  // remain.
  std::memset(expected.debugDir, 0, sizeof expected.debugDir);
  expected.debugDir[0] = '.';
  EXPECT_EQ(std::memcmp(&dpi.params, &expected, sizeof expected), 0);
  EXPECT_EQ(dpi.dpiFileName, "sba-a.dpi");
  EXPECT_EQ(dpi.declaredKey(), "");

  // Literal values are needed here, since the comparison above takes its expectation from
  // defaults() itself and would not notice a changed default.
  const SbaParams d = OrvSbaDPI::defaults();
  EXPECT_EQ(std::vector<std::int16_t>(d.fpo, d.fpo + 3), (std::vector<std::int16_t>{930, 1260, 1470}));
  EXPECT_EQ(d.blk, -325);
  EXPECT_EQ(d.minPeakDist, 1600);
  EXPECT_EQ(d.neutralOverConstraint, -16.0);
  EXPECT_STREQ(d.pcode, "pcode-dls_1.7");
  EXPECT_STREQ(d.sfsTable, "sfsTable35");
  EXPECT_STREQ(d.debugDir, "sbaDebug");
  // The defaults fail the check: every file sets the upper constraint.
  const OrvErrorPtr error = OrvSbaDPI().checkDPI();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(messageOf(error), "Function: OrvSbaDPI::checkDPI: neutralOverConstraint must be >= 0.0.\n");
}

TEST(OrvSbaDPI, KeysVersionNamesInAnyCaseAndTheDump) {
  korvel::testing::TempDir dir;
  OrvSbaDPI dpi(dir.write("sba-b.dpi", std::string(kConstraints) +
                                          "key = K\nversion = 7\nMinDmin = 100 120 140\nminpeakdist = 1605\n")
                    .string());
  ASSERT_TRUE(dpi.getError() == orvNoError) << messageOf(dpi.getError());
  EXPECT_EQ(dpi.declaredKey(), "K");
  EXPECT_EQ(dpi.version, "7");
  EXPECT_EQ(std::vector<std::int16_t>(dpi.params.minDmin, dpi.params.minDmin + 3),
            (std::vector<std::int16_t>{100, 120, 140}));
  // A value read from a file is stored divided by ten with the remainder dropped: 1605 becomes
  // 160. The dump multiplies it back and prints 1600, so the last digit is lost.
  EXPECT_EQ(dpi.params.minPeakDist, 160);
  const std::string text = printed(dpi);
  // Comparing the position with 0 requires the dump to begin with this text, not merely to contain
  // it.
  EXPECT_EQ(text.find("#OrvSbaDPI:\n   key = K\n   version = 7\n   #dpiFileName = sba-b.dpi\n#   SbaParams:\n"
                      "\tkey = \tK\n"),
            0u);
  EXPECT_NE(text.find("\tminPeakDist = \t1600\n\tminDmin = \t100 120 140 \n"), std::string::npos);

  // Key 1, version 1 and a five-character name: 3 + 3 + 884.
  dpi.dpiFileName = "a.dpi";
  // The image contains the version and file name as text, so its length changes with them. Short
  // fixed values make the total predictable.
  dpi.version = "1";
  std::vector<std::uint8_t> bytes = imageOf(dpi);
  ASSERT_EQ(bytes.size(), 890u);
  // Three zero-terminated strings open the image, 2 + 2 + 6 = 10 bytes. The explicit length keeps
  // std::string from stopping at the first zero, and the literal is split because "\01" in one
  // piece would be read as a single octal escape.
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data()), 10), std::string("K\0" "1\0" "a.dpi\0", 10));
  OrvSbaDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  // The dump shows key, version and file name as well as the parameters, so equal dumps prove that
  // the names survive the round trip too.
  EXPECT_EQ(printed(back), printed(dpi));
  EXPECT_EQ(imageOf(back), bytes);
  DroskSmartPtr<OrvDPI> clone(dpi.clone());
  EXPECT_EQ(printed(*clone), printed(dpi));
  EXPECT_EQ(dpi.copyToBytes(nullptr)->getCode(), 105u);
  EXPECT_EQ(back.initializeFromBytes(nullptr)->getCode(), 105u);
}

// Each case adds one line to a file that is otherwise valid, so the message can be traced to that
// line. The first two repeat a name already set in kConstraints, which relies on the later line
// replacing the earlier one.
TEST(OrvSbaDPI, Checks) {
  struct Case {
    const char *lines;
    std::string message;
  };
  // The range checks run before the order checks: a minimum weight of 101 also exceeds the default
  // maximum of 100, yet the range message is expected. The last two cases hit equality with the
  // defaults, 900 against 900 and 100 against 100, because the lower value must be strictly less.
  const Case cases[] = {
      {"neutralunderconstraint = 0.5\n", "neutralUnderConstraint must be <= 0.0.\n"},
      {"neutraloverconstraint = -1\n", "neutralOverConstraint must be >= 0.0.\n"},
      {"orderfpolowsatlimit = -1\n", "orderFpoLowSatLimit must be positive.\n"},
      {"orderfpohighsatlimit = -1\n", "orderFpoHighSatLimit must be positive.\n"},
      {"orderfpominweight = 101\n", "orderFpoMinWeight must be between 0 and 100.\n"},
      {"orderfpomaxweight = -1\n", "orderFpoMaxWeight must be between 0 and 100.\n"},
      {"orderfpolowsatlimit = 900\n",
       "orderFpoLowSatLimit must be less than orderFpoHighSatLimit.\norderFpoLowSatLimit = 900 orderFpoHighSatLimit = "
       "900.\n"},
      {"orderfpominweight = 100\n",
       "orderFpoMinWeight must be less than orderFpoMaxWeight.\norderFpoMinWeight = 100 orderFpoMaxWeight = 100.\n"},
  };
  korvel::testing::TempDir dir;
  for (const Case &c : cases) {
    const OrvSbaDPI dpi(dir.write("sba-c.dpi", std::string(kConstraints) + c.lines).string());
    ASSERT_FALSE(dpi.getError() == orvNoError) << c.lines;
    EXPECT_EQ(dpi.getError()->getCode(), 105u) << c.lines;
    EXPECT_EQ(messageOf(dpi.getError()), "Function: OrvSbaDPI::checkDPI: " + c.message);
  }
}

// Two failures of readAscii with different codes: 301 when the file cannot be opened, 302 when it
// opens but a value does not parse, here a word where cmm needs a number.
TEST(OrvSbaDPI, FilesThatCannotBeRead) {
  korvel::testing::TempDir dir;
  const std::string missing = (dir / "sba-none.dpi").string();
  const OrvSbaDPI absent(missing);
  ASSERT_FALSE(absent.getError() == orvNoError);
  EXPECT_EQ(absent.getError()->getCode(), 301u);
  EXPECT_EQ(messageOf(absent.getError()), "Function: OrvSbaDPI::readAscii: Can't open '" + missing + "'.");
  const std::string bad = dir.write("sba-bad.dpi", std::string(kConstraints) + "cmm = lots\n").string();
  const OrvSbaDPI unreadable(bad);
  ASSERT_FALSE(unreadable.getError() == orvNoError);
  EXPECT_EQ(unreadable.getError()->getCode(), 302u);
  EXPECT_EQ(messageOf(unreadable.getError()),
            "Function: OrvSbaDPI::readAscii: Error reading SBA DPI file '" + bad + "'");
}

TEST(OrvSbaDPI, TheShippedParameterFileReadsAndPassesItsChecks) {
  OrvSbaDPI dpi((kShipped / "SbaDPI" / "sba-CN-default.dpi").string());
  ASSERT_TRUE(dpi.getError() == orvNoError) << messageOf(dpi.getError());
  EXPECT_EQ(dpi.declaredKey(), "CN-DEFAULT");
  // The built-in default is 1260, so 1800 can only come from the file.
  EXPECT_EQ(dpi.params.fpo[1], 1800);
  EXPECT_STREQ(dpi.params.pcode, "pcode-CN-default.pcd");
  EXPECT_STREQ(dpi.params.sfsTable, "sfsTable-CN-default.sfs");
}

TEST(OrvSfsTableDPI, BuildsTheShippedDefinition) {
  OrvSfsTableDPI table((kShipped / "Sfs" / "sfsTable-CN-default.sfs").string());
  ASSERT_TRUE(table.getError() == orvNoError) << messageOf(table.getError());
  // Six groups of four numbers. They must agree with the shipped .sfs file, since the table built
  // from that file is compared byte for byte with what Makesfs builds from this array; a change to
  // one needs the same change to the other.
  const std::int16_t definition[24] = {1, 120, 20, 25, 21, 160, 40, 25, 41, 160, 60, 25,
                                       61, 120, 80, 25, 81, 160, 100, 25, 101, 160, 120, 25};
  std::vector<std::uint8_t> expected(OrvSfsTableDPI::kTableSize);
  ASSERT_EQ(Makesfs(definition, expected.data()), 0);
  ASSERT_EQ(table.byteSize(), 4150u);
  EXPECT_EQ(imageOf(table), expected);
  OrvSfsTableDPI back;
  ASSERT_TRUE(back.initializeFromBytes(expected.data()) == orvNoError);
  EXPECT_EQ(imageOf(back), expected);
  const std::string text = printed(back);
  EXPECT_EQ(text.substr(0, 13), "\n[SFS Table]\n");
  // One blank in the heading and one after each weight.
  EXPECT_EQ(std::count(text.begin(), text.end(), ' '), 1 + 4150);
}

TEST(OrvSfsTableDPI, Failures) {
  korvel::testing::TempDir dir;
  const std::string missing = (dir / "sfsTable-none").string();
  const OrvSfsTableDPI absent(missing);
  ASSERT_FALSE(absent.getError() == orvNoError);
  EXPECT_NE(messageOf(absent.getError()).find("Can't open '" + missing + "' for reading."), std::string::npos);
  // The file can be read and has all 24 numbers, so the failure comes from Makesfs. Its return
  // value 14 appears only in the message, while the error's own code is 1.
  const OrvSfsTableDPI rejected(dir.write("sfsTable-zero", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n").string());
  ASSERT_FALSE(rejected.getError() == orvNoError);
  EXPECT_EQ(rejected.getError()->getCode(), 1u);
  EXPECT_EQ(messageOf(rejected.getError()), "Function: OrvSfsTableDPI::OrvSfsTableDPI(): Makesfs failed, error was 14");
}

TEST(OrvPcodeSrcTypeDPI, KeepsTheFilesBytes) {
  const fs::path path = kShipped / "Pcode" / "pcode-CN-default.pcd";
  OrvPcodeSrcTypeDPI pcode(path.string());
  ASSERT_TRUE(pcode.getError() == orvNoError) << messageOf(pcode.getError());
  ASSERT_EQ(pcode.size, static_cast<std::int32_t>(fs::file_size(path)));
  const std::vector<std::uint8_t> bytes = imageOf(pcode);
  // The image is a four-byte size followed by the file's bytes, hence the extra 4.
  ASSERT_EQ(bytes.size(), fs::file_size(path) + 4);
  std::int32_t size = 0;
  std::memcpy(&size, bytes.data(), 4);
  EXPECT_EQ(size, pcode.size);
  OrvPcodeSrcTypeDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(imageOf(back), bytes);
  DroskSmartPtr<OrvDPI> clone(back.clone());
  EXPECT_EQ(imageOf(*clone), bytes);
  EXPECT_EQ(printed(back).substr(0, 20), " [PcodeSrcTypeDPI] \n");

  const std::string missing = (kShipped / "Pcode" / "pcode-none").string();
  const OrvPcodeSrcTypeDPI absent(missing);
  ASSERT_FALSE(absent.getError() == orvNoError);
  EXPECT_EQ(absent.getError()->getCode(), 301u);
  EXPECT_EQ(messageOf(absent.getError()),
            "Function: OrvPcodeSrcTypeDPI::OrvPcodeSrcTypeDPI:: Can't open '" + missing + "' for reading");
  // Read as a 32-bit size this is -1. The array holds nothing behind the size, so
  // initializeFromBytes has to refuse it before touching any data.
  const std::uint8_t negative[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_FALSE(back.initializeFromBytes(negative) == orvNoError);
}

}  // namespace orv_sba_dpi_test
