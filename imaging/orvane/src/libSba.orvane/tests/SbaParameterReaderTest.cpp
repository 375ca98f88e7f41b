// The scene-balance parameter file: every key into its field, the scan
// errors, the cut of long texts, a reader without a record, and the dump.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "SbaParameterReader.h"

namespace sba_parameter_reader_test {

// Key names match without regard to case: `FPA` fills `fpa`, and scan errors give the name in
// lower case. The text also carries a comment line, texts with inner blanks, extra blanks before
// the pcode value, a -1 in minDmin, and an unknown name that has to be passed over without an
// error.
const char *const kEveryKey =
    "# scene balance\n"
    "key = CN-test\n"
    "version = 2.1 beta\n"
    "scannerName = Frontier SP\n"
    "FPA = 1 2 3\n"
    "neu = -4 5 -6\n"
    "neo = 7 8 9\n"
    "fosOn = 1\n"
    "useHistory = 0\n"
    "fmt = 2\n"
    "dmd = 10 11 12\n"
    "fpo = 13 14 15\n"
    "pcls = 16\n"
    "pcwf = 17\n"
    "ix_pcwf = 18\n"
    "nonFlashAdj = 19\n"
    "cmm = 20\n"
    "fog = 21\n"
    "fxr = 22\n"
    "blk = 23\n"
    "bxr = 24\n"
    "ll1 = 25\n"
    "ll2 = 26\n"
    "ll3 = 27\n"
    "mff = 28\n"
    "maxFramesToFos = 29\n"
    "splicePct = 30\n"
    "orderFpoLowSatLimit = 31\n"
    "orderFpoHighSatLimit = 32\n"
    "orderFpoMinWeight = 33\n"
    "orderFpoMaxWeight = 34\n"
    "orderFpoUseExpandedSatLimit = 35\n"
    "minPeakHeight = 36\n"
    "minPeakDist = 35\n"
    "neutralUnderConstraint = 0.25\n"
    "neutralOverConstraint = -1.5\n"
    "neutralButton = 37\n"
    "neutralBalancePoint = 38\n"
    "writeDebugImages = 1\n"
    "useDMD = 1\n"
    "minDmin = 100 -1 300\n"
    "pcode =     cn default.pcd\n"
    "sfsTable = sfs-1.txt\n"
    "debugDir = C:\\debug\n"
    "unknownName = whatever it says\n";

SbaParams filled(const std::string &text) {
  SbaParams params;
  // With every byte set to 0x5a, a field the reader leaves alone shows as 0x5a5a (23130) instead
  // of a plausible 0. The byte fill needs SbaParams to stay a plain record, without members such
  // as std::string.
  std::memset(&params, 0x5a, sizeof params);
  SbaParameterReader reader(&params);
  std::istringstream stream(text);
  const DroskErrorRef error = reader.read(stream);
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
  // that returns a record. The message is evaluated only on failure, so a null error is not
  // dereferenced.
  EXPECT_TRUE(error.isNull()) << error->getMessage();
  return params;
}

TEST(SbaParameterReader, EveryKeyFillsItsField) {
  const SbaParams params = filled(kEveryKey);
  // Each position must match the same position in `expected`. minPeakDist is the one number here
  // that differs from the file: it is kept in tens, so 35 becomes 35 / 10 = 3.
  const std::vector<std::int16_t> numbers = {
      params.fpa[0], params.fpa[1], params.fpa[2], params.neu[0], params.neu[1], params.neu[2],
      params.neo[0], params.neo[1], params.neo[2], params.fosOn, params.useHistory, params.fmt,
      params.dmd[0], params.dmd[1], params.dmd[2], params.fpo[0], params.fpo[1], params.fpo[2],
      params.pcls, params.pcwf, params.ix_pcwf, params.nonFlashAdj, params.cmm, params.fog,
      params.fxr, params.blk, params.bxr, params.ll1, params.ll2, params.ll3,
      params.mff, params.maxFramesToFos, params.splicePct, params.orderFpoLowSatLimit,
      params.orderFpoHighSatLimit, params.orderFpoMinWeight, params.orderFpoMaxWeight,
      params.orderFpoUseExpandedSatLimit, params.minPeakHeight, params.minPeakDist, params.neutralButton,
      params.neutralBalancePoint, params.writeDebugImages, params.useDMD, params.minDmin[0], params.minDmin[1],
      params.minDmin[2]};
  const std::vector<std::int16_t> expected = {1,  2,  3,  -4, 5,  -6, 7,  8,  9,  1,  0,  2,  10, 11, 12, 13,
                                              14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                                              30, 31, 32, 33, 34, 35, 36, 3,  37, 38, 1,  1,  100, -1, 300};
  EXPECT_EQ(numbers, expected);
  // 0.25 and -1.5 have exact binary forms, so plain equality is enough.
  EXPECT_EQ(params.neutralUnderConstraint, 0.25);
  EXPECT_EQ(params.neutralOverConstraint, -1.5);
  EXPECT_STREQ(params.key, "CN-test");
  EXPECT_STREQ(params.version, "2.1 beta");
  EXPECT_STREQ(params.scannerName, "Frontier SP");
  EXPECT_STREQ(params.pcode, "cn default.pcd");
  EXPECT_STREQ(params.sfsTable, "sfs-1.txt");
  EXPECT_STREQ(params.debugDir, "C:\\debug");
}

TEST(SbaParameterReader, TheDumpShowsEveryFieldInItsOrder) {
  std::ostringstream dump;
  dump << filled(kEveryKey);
  // The order and labels are the dump's own: `scannerName` prints as `scanner`, and the neutral
  // fields come before the peak fields. minPeakDist is scaled back, 3 * 10 = 30, so the 5 of the
  // file's 35 is lost. The -1 in minDmin prints as 65535, its unsigned 16-bit reading. Triples end
  // in a blank before the line break.
  EXPECT_EQ(dump.str(),
            "#   SbaParams:\n"
            "\tkey = \tCN-test\n"
            "\tversion = \t2.1 beta\n"
            "\tscanner = \tFrontier SP\n"
            "\tfpa = \t1 2 3 \n"
            "\tneu = \t-4 5 -6 \n"
            "\tneo = \t7 8 9 \n"
            "\tfosOn = \t1\n"
            "\tuseHistory = \t0\n"
            "\tfmt = \t2\n"
            "\tdmd = \t10 11 12 \n"
            "\tfpo = \t13 14 15 \n"
            "\tpcls = \t16\n"
            "\tpcwf = \t17\n"
            "\tix_pcwf = \t18\n"
            "\tnonFlashAdj = \t19\n"
            "\tcmm = \t20\n"
            "\tfog = \t21\n"
            "\tfxr = \t22\n"
            "\tblk = \t23\n"
            "\tbxr = \t24\n"
            "\tll1 = \t25\n"
            "\tll2 = \t26\n"
            "\tll3 = \t27\n"
            "\tmff = \t28\n"
            "\tmaxFramesToFos = \t29\n"
            "\tsplicePct = \t30\n"
            "\torderFpoLowSatLimit = \t31\n"
            "\torderFpoHighSatLimit = \t32\n"
            "\torderFpoMinWeight = \t33\n"
            "\torderFpoMaxWeight = \t34\n"
            "\torderFpoUseExpandedSatLimit = \t35\n"
            "\tneutralUnderConstraint = \t0.25\n"
            "\tneutralOverConstraint = \t-1.5\n"
            "\tneutralButton = \t37\n"
            "\tneutralBalancePoint = \t38\n"
            "\tminPeakHeight = \t36\n"
            "\tminPeakDist = \t30\n"
            "\tminDmin = \t100 65535 300 \n"
            "\tpcode = \tcn default.pcd\n"
            "\tsfsTable = \tsfs-1.txt\n"
            "\twriteDebugImages = \t1\n"
            "\tuseDMD = \t1\n"
            "\tdebugDir = \tC:\\debug\n");
}

struct ScanFailure {
  const char *text;
  int line;
  const char *name;
};

TEST(SbaParameterReader, AValueThatDoesNotScanRejectsTheFile) {
  // "1 2" fails because the field takes three numbers. For minPeakDist the limit applies to the
  // number as written: 99999 is refused although 99999 / 10 = 9999 would fit 16 bits.
  const std::vector<ScanFailure> cases = {
      {"fpa = 1 2\n", 1, "fpa"},
      {"# x\nmindmin = 1 x 3\n", 2, "mindmin"},
      {"mff = many\n", 1, "mff"},
      {"neutralOverConstraint = high\n", 1, "neutraloverconstraint"},
      {"fpa = 1 2 3\nminPeakDist = ten\n", 2, "minpeakdist"},
      // Numbers too large for their 16-bit fields are refused, not wrapped.
      {"mff = 40000\n", 1, "mff"},
      {"neu = -4 40000 -6\n", 1, "neu"},
      {"minPeakDist = 99999\n", 1, "minpeakdist"},
  };
  for (const ScanFailure &c : cases) {
    // A reader without a record must still scan the values, so each bad file has to fail with the
    // same line and name either way.
    for (const bool withRecord : {true, false}) {
      SbaParams params{};
      SbaParameterReader reader(withRecord ? &params : nullptr);
      std::istringstream stream(c.text);
      const DroskErrorRef error = reader.read(stream);
      ASSERT_FALSE(error.isNull()) << c.text;
      EXPECT_THAT(error->getMessage(), ::testing::HasSubstr("Error on line " + std::to_string(c.line) + "."));
      EXPECT_THAT(error->getMessage(), ::testing::HasSubstr(std::string("Can't scan value for '") + c.name + "'."));
    }
  }
}

TEST(SbaParameterReader, ScanErrorsNameTheirFunctionWithCodeMinusOne) {
  SbaParameterReader reader;
  // One number where three are needed. Names go to scanOneLine already in lower case.
  const DroskErrorRef numeric = reader.scanOneLine("neu", "1", 4);
  ASSERT_FALSE(numeric.isNull());
  EXPECT_EQ(numeric->getComponent(), "SbaParameterReader::scanParameterT");
  // The code is unsigned, so -1 is compared as 0xFFFFFFFF.
  EXPECT_EQ(numeric->getCode(), static_cast<std::uint32_t>(-1));
  // minpeakdist reports scanOneLine itself and not scanParameterT, because its value is scaled and
  // takes its own path.
  const DroskErrorRef peak = reader.scanOneLine("minpeakdist", "-", 4);
  ASSERT_FALSE(peak.isNull());
  EXPECT_EQ(peak->getComponent(), "SbaParameterReader::scanOneLine");
  EXPECT_EQ(peak->getCode(), static_cast<std::uint32_t>(-1));
  EXPECT_TRUE(reader.scanOneLine("whatever", "1 2", 4).isNull());
}

TEST(SbaParameterReader, AReaderWithoutARecordAcceptsAWellFormedFile) {
  SbaParameterReader reader;
  std::istringstream stream(kEveryKey);
  const DroskErrorRef error = reader.read(stream);
  EXPECT_TRUE(error.isNull()) << error->getMessage();
  EXPECT_EQ(reader.params, nullptr);
}

TEST(SbaParameterReader, ALongTextKeepsItsFirst127Characters) {
  const std::string longName(200, 'p');
  // The two texts sit on either side of the limit: 200 characters are cut to 127, while exactly
  // 127 are kept whole.
  const SbaParams params = filled("pcode = " + longName + "\nversion = " + std::string(127, 'v') + "\n");
  EXPECT_EQ(std::string(params.pcode), longName.substr(0, 127));
  EXPECT_EQ(std::string(params.version), std::string(127, 'v'));
  // The next field is untouched by the cut.
  EXPECT_EQ(params.scannerName[0], 0x5a);
}

TEST(SbaParameterReader, TextsReadTheSameFromAFileSavedWithCrLf) {
  std::string crLf;
  // A string stream does no line-end translation, so the reader really sees each "\r" at the end
  // of a value.
  for (const char c : std::string(kEveryKey)) crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const SbaParams unix = filled(kEveryKey);
  // `key` now occurs twice and the later line wins. Its value ends in blanks, a tab and "\r",
  // which must go together, while the blank between the two words stays.
  const SbaParams windows = filled(crLf + "key = trailing blanks \t \r\n");
  EXPECT_STREQ(windows.pcode, unix.pcode);
  EXPECT_STREQ(windows.sfsTable, "sfs-1.txt");
  EXPECT_STREQ(windows.debugDir, unix.debugDir);
  EXPECT_STREQ(windows.version, "2.1 beta");
  EXPECT_STREQ(windows.scannerName, unix.scannerName);
  EXPECT_STREQ(windows.key, "trailing blanks");
}

}  // namespace sba_parameter_reader_test
