/*
 * Checks how environment variables become a RollSettings and how an EEPROM archive folder is
 * picked from disk. The settings tests set variables through ScopedEnv, then call
 * settings_from_env under them. The archive tests build small folder trees in a temporary root and
 * ask find_eeprom_archive which folder wins. Its last two arguments work as a pair: the flag says
 * whether the serial number after it counts.
 */
#include "settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempDir;

TEST(Settings, Defaults) {
  ScopedEnv a("KORVEL_OEM_SBA", nullptr), b("KORVEL_OEM_CNA", nullptr), c("KORVEL_LINEWIDTH", nullptr),
      d("KORVEL_EXPORT_THREADS", nullptr), e("KORVEL_OMBREL_DLL", nullptr), f("KORVEL_EEPROM_DIR", nullptr),
      g("KORVEL_DATA", nullptr);
  RollSettings s = settings_from_env("/res", false, 0);
  EXPECT_TRUE(s.sba && s.sba_dmin && s.scp && s.ebp_noise && s.citras && s.pfd && s.dra && s.contrast &&
              s.falloff && s.flesh && s.nra && s.ombrel);
  EXPECT_FALSE(s.cna || s.quorix3_ebp || s.flat_off || s.raw_folder);
  EXPECT_EQ(s.ir_lane, Tristate::unset);
  EXPECT_FALSE(s.export_threads);
  EXPECT_EQ(s.resources_dir, "/res");
  EXPECT_EQ(s.work_dir, "/tmp/korvel_web");
  EXPECT_EQ(s.ombrel_dll, "/res/oem/PelluxOmbrelLib.dll");
  EXPECT_FALSE(s.eeprom_archive);
}

// Among these values KORVEL_OEM_SBA, on by default, yields to "0" alone, and KORVEL_OEM_CNA, off
// by default, needs exactly "1". So "false" leaves the first on and the second off, as do the
// empty string and the invalid UTF-8 byte 0xFF.
TEST(Settings, SwitchesReadOnlyTheirExactValue) {
  struct Case {
    const char *value;
    bool sba, cna;
  } cases[] = {{"0", false, false}, {"1", true, true}, {"00", true, false}, {"false", true, false},
               {"off", true, false}, {"yes", true, false}, {"", true, false}, {"\xFF", true, false}};
  for (const auto &c : cases) {
    ScopedEnv sba("KORVEL_OEM_SBA", c.value), cna("KORVEL_OEM_CNA", c.value);
    RollSettings s = settings_from_env("/res", false, 0);
    EXPECT_EQ(s.sba, c.sba) << c.value;
    EXPECT_EQ(s.cna, c.cna) << c.value;
  }
  ScopedEnv flat("KORVEL_FLAT", "0");
  EXPECT_TRUE(settings_from_env("/res", false, 0).flat_off);
}

// Text that is no positive count gives nullopt, which export_workers turns into one worker.
// 18446744073709551616 is 2^64, one more than a uint64 holds, and must be refused, not wrapped to
// 0.
TEST(Settings, ExportThreads) {
  struct Case {
    const char *value;
    std::optional<std::uint64_t> threads;
  } cases[] = {{"0", std::nullopt}, {"-4", std::nullopt}, {"abc", std::nullopt}, {"+6", 6},
               {"+", std::nullopt}, {"12", 12},           {"18446744073709551616", std::nullopt},
               {"1 ", std::nullopt}};
  for (const auto &c : cases) {
    ScopedEnv env("KORVEL_EXPORT_THREADS", c.value);
    EXPECT_EQ(settings_from_env("/res", false, 0).export_threads, c.threads) << c.value;
  }
}

// The width comes first: without a usable one the lane stays unset, even with KORVEL_IR_LANE at
// "1". Otherwise the lane variable overrides a default that is on at 8000 and off at 4000.
TEST(Settings, InfraredLane) {
  struct Case {
    const char *width, *lane;
    Tristate expected;
  } cases[] = {{"8000", nullptr, Tristate::on}, {"8000", "0", Tristate::off}, {"4000", nullptr, Tristate::off},
               {"4000", "yes", Tristate::on},  {nullptr, "1", Tristate::unset}, {"x", "1", Tristate::unset}};
  for (const auto &c : cases) {
    ScopedEnv w("KORVEL_LINEWIDTH", c.width), l("KORVEL_IR_LANE", c.lane);
    EXPECT_EQ(settings_from_env("/res", false, 0).ir_lane, c.expected)
        << (c.width ? c.width : "-") << "/" << (c.lane ? c.lane : "-");
  }
}

TEST(Settings, InfraredLibraryPath) {
  TempDir dir;
  ScopedEnv dll("KORVEL_OMBREL_DLL", (dir / "ombrel.dll").c_str());
  // The path is kept whether or not the file exists. ombrel_available looks at the disk when
  // called, so the same object changes its answer once the file is written.
  RollSettings s = settings_from_env("/res", false, 0);
  EXPECT_EQ(s.ombrel_dll, dir / "ombrel.dll");
  EXPECT_FALSE(ombrel_available(s));
  dir.write("ombrel.dll", "MZ");
  EXPECT_TRUE(ombrel_available(s));
  s.ombrel = false;
  EXPECT_FALSE(ombrel_available(s));
}

// Both variables are cleared for these tests, so the search uses backups/eeprom under the root
// unless a test sets one itself.
class EepromArchiveTest : public ::testing::Test {
 protected:
  void add_archive(const std::string &name, const std::string &report = "") {
    root_.write("backups/eeprom/" + name + "/eeprom_0x52_sectionA_primary.bin", "x");
    if (!report.empty()) root_.write("backups/eeprom/" + name + "/report.json", report);
  }
  TempDir root_;
  ScopedEnv dir_{"KORVEL_EEPROM_DIR", nullptr};
  ScopedEnv data_{"KORVEL_DATA", nullptr};
};

TEST_F(EepromArchiveTest, SkipsArchivesReportedUndecodable) {
  add_archive("a", R"({"decodable": false})");
  add_archive("b");
  EXPECT_EQ(find_eeprom_archive(root_.path(), false, 0), root_ / "backups/eeprom/b");
}

TEST_F(EepromArchiveTest, KeepsArchivesWithUnusableReports) {
  add_archive("a", "not json");
  add_archive("b", R"({"decodable": "no"})");
  add_archive("b2", std::string(100000, '['));  // past the reader's nesting limit
  // A dot sorts before "a", so this folder would win if hidden names counted.
  root_.write("backups/eeprom/.hidden/eeprom_0x52_sectionA_primary.bin", "x");
  root_.write("backups/eeprom/c/other.bin", "x");
  EXPECT_EQ(find_eeprom_archive(root_.path(), false, 0), root_ / "backups/eeprom/a");
}

TEST_F(EepromArchiveTest, AReportTooLongToReadCountsAsUnparsable) {
  // The JSON takes 20 characters, so this report is exactly 1 MiB, still read, and rules "a" out.
  // The one for "b" is a byte longer, is ignored, and leaves "b" eligible.
  add_archive("a", R"({"decodable": false})" + std::string((1 << 20) - 20, ' '));  // 1 MiB
  add_archive("b", R"({"decodable": false})" + std::string((1 << 20) - 19, ' '));
  EXPECT_EQ(find_eeprom_archive(root_.path(), false, 0), root_ / "backups/eeprom/b");
}

TEST_F(EepromArchiveTest, MatchesTheSerialOrTakesTheFirst) {
  add_archive("a", R"({"decoded": {"serial": 11}})");
  add_archive("b", R"({"decoded": {"serial": 22}})");
  // Serial 22 finds "b", 99 matches nothing and falls back to the first name, and a false flag
  // makes 22 irrelevant.
  EXPECT_EQ(find_eeprom_archive(root_.path(), true, 22), root_ / "backups/eeprom/b");
  EXPECT_EQ(find_eeprom_archive(root_.path(), true, 99), root_ / "backups/eeprom/a");
  EXPECT_EQ(find_eeprom_archive(root_.path(), false, 22), root_ / "backups/eeprom/a");
}

// Each of these in the place of a report counts as no report, at once.
TEST_F(EepromArchiveTest, AReportThatIsNotAFileIsPassedOver) {
  add_archive("a");
  add_archive("b", R"({"decoded": {"serial": 22}})");
  // Opening a FIFO for reading normally blocks until a writer appears, so a reader that skipped
  // the type check would hang here.
  ASSERT_EQ(mkfifo((root_ / "backups/eeprom/a/report.json").c_str(), 0600), 0);
  EXPECT_EQ(find_eeprom_archive(root_.path(), true, 22), root_ / "backups/eeprom/b");
  EXPECT_EQ(find_eeprom_archive(root_.path(), true, 99), root_ / "backups/eeprom/a");
  fs::remove(root_ / "backups/eeprom/a/report.json");
  fs::create_directory(root_ / "backups/eeprom/a/report.json");
  EXPECT_EQ(find_eeprom_archive(root_.path(), true, 22), root_ / "backups/eeprom/b");
  fs::remove(root_ / "backups/eeprom/a/report.json");
  // The link leads to a device that never reaches end of file, so reading it whole would not
  // finish.
  fs::create_symlink("/dev/zero", root_ / "backups/eeprom/a/report.json");
  EXPECT_EQ(find_eeprom_archive(root_.path(), true, 22), root_ / "backups/eeprom/b");
}

TEST_F(EepromArchiveTest, EnvironmentChoosesTheFolder) {
  add_archive("a");
  root_.write("plain-file", "x");
  {
    // A named path that is no directory gives no result; the search does not fall back to "a" in
    // the root.
    ScopedEnv dir("KORVEL_EEPROM_DIR", (root_ / "plain-file").c_str());
    EXPECT_FALSE(find_eeprom_archive(root_.path(), false, 0));
  }
  {
    // The named folder is itself the answer, not a parent to search, though no .bin file lies
    // directly in it.
    ScopedEnv dir("KORVEL_EEPROM_DIR", (root_ / "backups").c_str());
    EXPECT_EQ(find_eeprom_archive(root_.path(), false, 0), root_ / "backups");
  }
  {
    TempDir data;
    data.write("eeprom/z/eeprom_0x52_sectionA_primary.bin", "x");
    ScopedEnv env("KORVEL_DATA", data.path().c_str());
    EXPECT_EQ(find_eeprom_archive(root_.path(), false, 0), data / "eeprom/z");
  }
  EXPECT_FALSE(find_eeprom_archive("/no/such/resources", false, 0));
}

}  // namespace
}  // namespace korvel
