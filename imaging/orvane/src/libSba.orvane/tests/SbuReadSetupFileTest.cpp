// The setup file: order parameters, preference record, adjust record and
// sector table from "name = value" lines, and the files it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SbaEntries.h"

namespace sbu_read_setup_file_test {

// A valid sector line of 24 numbers, three sectors followed by zeros. Every file meant to be read
// needs it, and most refused files carry it so that their own fault is the only one.
const char *const kSectors = "sfs = 1 60 30 20  50 120 70 0  90 30 110 40  0 0 0 0  0 0 0 0  0 0 0 0\n";

class SetupFiles : public ::testing::Test {
 protected:
  // Writes a setup file and returns its path. The running count in the name keeps several files of
  // one test apart, and TearDown removes them all.
  std::string write(const std::string &text) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("sba-setup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + std::to_string(paths.size()));
    // Binary mode keeps \r\n and \n exactly as the test wrote them. The stream is a temporary, so
    // the file is flushed and closed before the path is handed on.
    std::ofstream(path, std::ios::binary) << text;
    paths.push_back(path);
    return path.string();
  }
  void TearDown() override {
    for (const auto &p : paths) std::filesystem::remove(p);
  }

  // Reads `path` into records that start filled with 0x5A bytes.
  std::int32_t read(const std::string &path) {
    // A 16-bit field nobody wrote reads 0x5A5A afterwards, which lets tests tell "left alone" from
    // "set to zero".
    std::memset(&order, 0x5A, sizeof order);
    std::memset(&prefs, 0x5A, sizeof prefs);
    // The 7, the 8 and the second pointer are there to be cleared: a successful read zeroes them
    // and keeps only the target.
    adjust = SbaAdjust{7, target, 8, target};
    table = nullptr;
    return SbuReadSetupFile(path.c_str(), &order, &prefs, &adjust, &table);
  }

  std::vector<std::filesystem::path> paths;
  SbaFOSParams order{};
  SbaPrefsRecord prefs{};
  std::int16_t target[3] = {1, 2, 3};
  SbaAdjust adjust{};
  // On success this receives a block that the test must release with free(); a refused read leaves
  // it null.
  std::uint8_t *table = nullptr;
};

TEST_F(SetupFiles, FillsTheRecordsAndMakesTheSectorTable) {
  // The text also covers the reader's tolerance: a key in capitals, comments on their own line and
  // after values, a \r\n ending, a key containing a space, and an unknown key whose value is not
  // even a number.
  const std::string text = std::string("# a setup\nFPO = 1800 1790 1780   # the aim\r\nfpa = 5 -5 0\n"
                                       "neu = 900 1000 1100\nneo = 800 800 800 99\ndmd = 1 2 3\npcls = -4\n"
                                       "pcwf = 50\nix_pcwf = 60\n"
                                       "nonflashadj = 3\nfmt = 1\ncmm = 950\nfog = 900\nfxr = 50\nblk = -900\n"
                                       "bxr = 51\nll1 = 10\nll2 = 20\nmff = 3\norderfpolowsatlimit = 11\n"
                                       "orderfpohighsatlimit = 12\norderfpominweight = 13\norderfpomaxweight = 14\n"
                                       "orderfpouseexpandedsatlimit = 15\nneutralbutton = 2\n"
                                       "neutralbalancepoint = 1800\nneutralunderconstraint = -1500.25\n"
                                       "neutraloverconstraint = 1.5e3\nsomething else = 7\nunknown = x\n") +
                           kSectors;
  ASSERT_EQ(read(write(text)), 0);
  ASSERT_NE(table, nullptr);

  EXPECT_EQ(order.fpo[0], 1800);
  EXPECT_EQ(order.fpo[2], 1780);
  EXPECT_EQ(order.dmd[1], 2);
  EXPECT_EQ(order.pcwf, 50);
  EXPECT_EQ(order.ix_pcwf, 60);
  EXPECT_EQ(order.nonFlashAdj, 3);
  EXPECT_EQ(order.bxr, 51);
  EXPECT_EQ(order.mff, 3);
  EXPECT_EQ(order.orderFpoLowSatLimit, 11);
  EXPECT_EQ(order.orderFpoUseExpandedSatLimit, 15);

  EXPECT_EQ(prefs.fpo[1], 1790);
  EXPECT_EQ(prefs.fpa[1], -5);
  EXPECT_EQ(prefs.neu[2], 1100);
  EXPECT_EQ(prefs.neo[2], 800);  // a fourth value is passed over
  EXPECT_EQ(prefs.pcls, -4);
  EXPECT_EQ(prefs.fmt, 1);
  EXPECT_EQ(prefs.sectorRows, 50);
  EXPECT_EQ(prefs.sectorColumns, 83);
  // The record has only 32 bits for the address, so on a 64-bit platform it keeps the low half.
  // The pointer handed back through the last argument is the one to read and free.
  EXPECT_EQ(prefs.sectorTable, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(table)));
  EXPECT_EQ(prefs.cmm, 950);
  EXPECT_EQ(prefs.ll2, 20);
  EXPECT_EQ(prefs.fixed140, 140);
  EXPECT_EQ(prefs.mff, 3);
  EXPECT_EQ(prefs.lowerLimit, -3000);  // -1500.25 × 2, truncated
  // The neutralbutton value 2 scales this limit as well: 1.5e3 × 2 = 3000.
  EXPECT_EQ(prefs.upperLimit, 3000);
  EXPECT_EQ(prefs.balancePoint, 3118);  // 1800 × 1.73205, rounded

  // The target stays the caller's; the other words are cleared.
  EXPECT_EQ(adjust.target, target);
  EXPECT_EQ(adjust.unused0, 0u);
  EXPECT_EQ(adjust.unused2, 0u);
  EXPECT_EQ(adjust.tables, nullptr);

  // The same twelve sector numbers, with the rest zero, go straight to Makesfs, so the table from
  // the file must match it in all 4150 bytes.
  const std::int16_t definition[28] = {1, 60, 30, 20, 50, 120, 70, 0, 90, 30, 110, 40};
  std::vector<std::uint8_t> expected(4150);
  ASSERT_EQ(Makesfs(definition, expected.data()), 0);
  EXPECT_EQ(std::vector<std::uint8_t>(table, table + 4150), expected);
  std::free(table);
}

TEST_F(SetupFiles, AbsentKeysCountAsZeroAndNegativeBalancePointsRoundDown) {
  ASSERT_EQ(read(write(std::string("neutralbalancepoint = -7\nneutralunderconstraint = -40000\n"
                                   "neutralbutton = 1\n") + kSectors)),
            0);
  EXPECT_EQ(order.fpo[0], 0);
  EXPECT_EQ(prefs.cmm, 0);
  EXPECT_EQ(prefs.balancePoint, -12);  // (-7 × 173205 − 50000) / 100000 = -12.6, truncated
  // -40000 × 1 does not fit 16 bits and is held at the lowest value. Whole-number keys behave
  // differently: 40000 for cmm refuses the file.
  EXPECT_EQ(prefs.lowerLimit, -32768);
  EXPECT_EQ(prefs.upperLimit, 0);
  std::free(table);
}

// The outputs must stay untouched even when valid lines precede the fault, as in "no sectors",
// where fpo is good. Values may therefore reach the caller's records only once the whole file has
// been accepted. Faults in the text give 6303, while the two badly formed sector definitions give
// their own codes, 8 and 6. The 70000-byte file is only a long comment and a valid sector line, so
// its size alone refuses it.
TEST_F(SetupFiles, RefusedFilesWriteNothing) {
  struct Case {
    const char *what;
    std::string text;
    std::int32_t code;
  } cases[] = {
      {"too few values", std::string("fpo = 1 2\n") + kSectors, 6303},
      {"beyond 16 bits", std::string("cmm = 40000\n") + kSectors, 6303},
      {"not a whole number", std::string("cmm = 12abc\n") + kSectors, 6303},
      {"a decimal point", std::string("cmm = 1.5\n") + kSectors, 6303},
      {"a real that is not one", std::string("neutralunderconstraint = -x\n") + kSectors, 6303},
      {"a real without digits", std::string("neutraloverconstraint = .\n") + kSectors, 6303},
      {"no sectors", "fpo = 1 2 3\n", 6303},
      {"too few sector numbers", "sfs = 1 60 30\n", 6303},
      {"a single sector below 60 steps", "sfs = 1 60 30 20 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", 8},
      {"a sector after an empty one", "sfs = 1 60 80 20 0 0 0 0 9 9 9 9 0 0 0 0 0 0 0 0 0 0 0 0\n", 6},
      {"over 64 KiB", std::string(70000, '#') + "\n" + kSectors, 6303},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(read(write(c.text)), c.code) << c.what;
    EXPECT_EQ(table, nullptr) << c.what;
    // Still the fill pattern from read(), so nothing was stored.
    EXPECT_EQ(order.fpo[0], 0x5A5A) << c.what;
    EXPECT_EQ(prefs.cmm, 0x5A5A) << c.what;
    EXPECT_EQ(adjust.unused0, 7u) << c.what;
  }
  // A file that cannot be opened has its own code, apart from 6303 for bad contents.
  EXPECT_EQ(read((std::filesystem::temp_directory_path() / "no-such-sba-setup").string()), 6302);
  EXPECT_EQ(table, nullptr);
}

// Each address is null in turn while the others and the file are good, so no single one may go
// unchecked.
TEST_F(SetupFiles, NullAddressesAreRefused) {
  const std::string path = write(kSectors);
  EXPECT_EQ(SbuReadSetupFile(nullptr, &order, &prefs, &adjust, &table), 6300);
  EXPECT_EQ(SbuReadSetupFile(path.c_str(), nullptr, &prefs, &adjust, &table), 6300);
  EXPECT_EQ(SbuReadSetupFile(path.c_str(), &order, nullptr, &adjust, &table), 6300);
  EXPECT_EQ(SbuReadSetupFile(path.c_str(), &order, &prefs, nullptr, &table), 6300);
  EXPECT_EQ(SbuReadSetupFile(path.c_str(), &order, &prefs, &adjust, nullptr), 6300);
}

}  // namespace sbu_read_setup_file_test
