// Opening and closing the interface: the result table, the log's start
// block, the exif folder, the processor check, one engine per process and
// names too long for the interface's buffers.
#include <gtest/gtest.h>

#include <regex>

#include "piSessionFixture.h"

namespace pi_begin_test {

using namespace pi_session_fixture;

std::string table4096() {
  std::string text = "* a header line\n\n";
  for (int i = 0; i < 4096; ++i) text += std::to_string(i) + "\n";
  return text;
}

TEST_F(PIInstallation, BeginAnswersTheResultTable) {
  const struct {
    const char *name;
    bool logsFolder;
    const char *tableText;  // null: no table argument
    bool mmxAbsent;
    std::int32_t expected;
    bool logWritten;
    bool exifMade;
  } cases[] = {
      {"no Logs folder", false, nullptr, false, -3, false, false},
      {"no Logs folder and a short table", false, "1\n2\n", false, -19, false, false},
      {"a short table", true, "1\n2\n", false, -19, false, false},
      {"no MMX", true, nullptr, true, -7, true, true},
      {"a good table", true, "", false, 0, true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(base / "Logs");
    fs::remove_all(base / "exif");
    if (c.logsFolder) fs::create_directory(base / "Logs");
    if (c.tableText != nullptr) base.write("table.txt", *c.tableText == '\0' ? table4096() : c.tableText);
    piForceMmxAbsent(c.mmxAbsent);
    EXPECT_EQ(begin(c.tableText != nullptr ? u"\\table.txt" : nullptr), c.expected);
    EXPECT_EQ(fs::exists(base / "Logs" / "KorvelErrorLogPI.txt"), c.logWritten);
    EXPECT_EQ(fs::is_directory(base / "exif"), c.exifMade);
    EXPECT_EQ(CiColorCorrectionOrvane::engine() != nullptr, c.expected == 0);
    EXPECT_EQ(PIEnd(), 0);
    EXPECT_EQ(CiColorCorrectionOrvane::engine(), nullptr);
  }
}

TEST_F(PIInstallation, TheLogStartsWithTheSessionBlock) {
  ASSERT_EQ(begin(), 0);
  EXPECT_TRUE(std::regex_match(log(), std::regex("PI Started: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d\n\n"))) << log();
}

TEST_F(PIInstallation, ProfilePathsAreTheBaseAndTheNameOrNotUsed) {
  ASSERT_EQ(begin(nullptr, u"\\Config\\ColorCorrection\\Romm.pf"), 0);
  const auto &paths = piInterfaceState().profilePaths;
  EXPECT_EQ(paths[0], baseFolder() + u"\\Config\\ColorCorrection\\Romm.pf");
  for (int i = 1; i < 4; ++i) EXPECT_EQ(paths[i], u"Not used");
  EXPECT_EQ(piInterfaceState().logPath, baseFolder() + u"\\Logs\\KorvelErrorLogPI.txt");
}

TEST_F(PIInstallation, AnExistingExifFolderIsLeftAsItIs) {
  base.write("exif/kept.xml", "<kept/>");
  ASSERT_EQ(begin(), 0);
  EXPECT_EQ(readFile(base / "exif" / "kept.xml"), "<kept/>");
}

TEST_F(PIInstallation, AnExifFolderThatCannotBeMadeGives98) {
  base.write("exif", "a file where the folder should be");
  EXPECT_EQ(begin(), 98);
  EXPECT_NE(log().find("\n\nPIBegin - failed to create exif directory Error\nAn unknown exception was caught.\n"),
            std::string::npos)
      << log();
  EXPECT_EQ(CiColorCorrectionOrvane::engine(), nullptr);
}

TEST_F(PIInstallation, ASecondBeginGives20AndLeavesTheRunningEngine) {
  ASSERT_EQ(begin(), 0);
  OrvInit *const running = CiColorCorrectionOrvane::engine();
  EXPECT_EQ(begin(), -20);
  EXPECT_EQ(CiColorCorrectionOrvane::engine(), running);
  EXPECT_NE(log().find("\n\nCiColorCorrectionOrvane::bInit Error\nAn DroskError exception was thrown: \n"),
            std::string::npos);
  EXPECT_NE(log().find("Multiple attempts to construct an OrvInit object."), std::string::npos);
  // The running engine and the roll list still serve.
  EXPECT_EQ(PIOrvaneStartNewRoll(1, 0), 1);
  EXPECT_EQ(PIOrvaneDeleteRoll(1), 1);
  EXPECT_EQ(PIEnd(), 0);
  EXPECT_EQ(PIEnd(), 0);
  EXPECT_EQ(CiColorCorrectionOrvane::engine(), nullptr);
}

TEST_F(PIInstallation, EndReleasesEveryStartedPathsDataOnceInStartOrder) {
  ASSERT_EQ(begin(), 0);
  EXPECT_TRUE(behaviour().terminated.empty());
  EXPECT_EQ(PIEnd(), 0);
  const std::vector<std::string> byteOrder = {"Archive",    "CN-Enhanced", "CN-Fastray", "CN-Optical", "CN-Premium",
                                              "CP-Balance", "CP-Fastray",  "CP-Restore", "DC-Balance", "DC-Enhanced",
                                              "DC-Fastray", "DC-Premium",  "jpegDeblock"};
  EXPECT_EQ(behaviour().terminated, byteOrder);
  EXPECT_EQ(behaviour().sharedReleases, 1);
}

TEST_F(PIInstallation, EndWithoutBeginDoesNothing) {
  EXPECT_EQ(PIEnd(), 0);
  EXPECT_EQ(CiColorCorrectionOrvane::engine(), nullptr);
}

// A path that refuses its start: the engine fails, stays registered for
// PIEnd to end, and PIBegin answers -20.
struct RefusingPath : OrvPathDouble {
  std::string getName() override { return "Archive"; }
  OrvErrorPtr initialize(const std::string &, const std::list<std::string> &, OrvRegisterName &) override {
    return OrvError::create(1, "RefusingPath::initialize", "parameters missing", "test", 1);
  }
};

OrvProcessingPath *makeRefusingPath() { return new RefusingPath(); }

TEST_F(PIInstallation, AnEngineThatFailsToStartGives20AndIsEndedByEnd) {
  OrvInitImpl::PathFactoryTable refusing = OrvInitImpl::engineFactories;
  refusing[0].make = &makeRefusingPath;
  OrvInitImpl::pathFactories = &refusing;
  EXPECT_EQ(begin(), -20);
  EXPECT_NE(CiColorCorrectionOrvane::engine(), nullptr);
  EXPECT_NE(log().find("parameters missing"), std::string::npos) << log();
  EXPECT_EQ(PIEnd(), 0);
  EXPECT_EQ(CiColorCorrectionOrvane::engine(), nullptr);
}

TEST_F(PIInstallation, NamesTooLongForTheBuffersAreRefused) {
  const std::u16string longName = u"\\" + std::u16string(1100, u'n');
  const std::u16string longBase = baseFolder() + u"/" + std::u16string(300, u'b');
  const struct {
    const char *name;
    std::u16string base;
    const char16_t *profile;
    const char16_t *table;
    std::int32_t expected;
  } cases[] = {
      {"base folder", longBase, nullptr, nullptr, -3},
      {"table name", baseFolder(), nullptr, longName.c_str(), -19},
      {"profile name", baseFolder(), longName.c_str(), nullptr, 98},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PIBegin(c.base.c_str(), 0, 0, nullptr, 0, 0, 0, c.profile, nullptr, nullptr, nullptr, c.table),
              c.expected);
    EXPECT_EQ(CiColorCorrectionOrvane::engine(), nullptr);
    EXPECT_EQ(PIEnd(), 0);
  }
  EXPECT_NE(log().find("\n\nBegin Error\nAn DroskError exception was thrown: \n"), std::string::npos) << log();
}

TEST_F(PIInstallation, TheTablePathIsReadAsUnicodeNotAsLowBytes) {
  // U+0161 keeps only 0x61 ("a") as a low byte: the other file must not be
  // the one read.
  std::string values;
  for (int i = 0; i < 4096; ++i) values += "7\n";
  base.write(
      "t\xC5\xA1"
      "ble.txt",
      values);
  base.write("table.txt", "1\n");
  EXPECT_EQ(begin(u"\\t\u0161ble.txt"), 0) << log();
  EXPECT_EQ(piInterfaceState().beginTable[4095], 7);
}

}  // namespace pi_begin_test
