// The balance routine: its checks in order, the passes, the sector
// weighting and the exposure record it fills.
#include <gtest/gtest.h>

#include <cstring>

#include "SbaAnalyzeFrame.h"
#include "SbaFrameFixture.h"
#include "SbaSectorTables.h"

namespace sba_test {

using namespace sba_testing;

// Runs the balance entry on a prepared frame and checks its return code, the exposure record and
// the working slots. Balance holds the buffers the entry takes: its constructor decodes a pcode
// block, run() picks the mode, the flags and which optional records are passed, and the destructor
// frees the pcode. Tests alter members between construction and run(), so a result can be traced
// to that change. Mode 0 is the single call, mode 1 the first pass, and modes 2 and 3 work from
// the order's statistics. The last test leaves the entry aside and checks the fixed sector tables.
struct Balance {
  std::vector<std::int16_t> planes = sceneFrame(1020);
  std::int16_t minimum[3] = {110, 120, 130};
  std::vector<std::int8_t> switches = uprightSwitches();
  SbaFOSParams prm = aimParams(1000, 1000, 1000);
  SbaPcode *pcode = nullptr;
  // One weight for each cell of a 50 × 83 table, all equal, so no sector is favoured unless a test
  // asks for it.
  std::vector<std::uint8_t> sectors = std::vector<std::uint8_t>(4150, 100);
  SbaFOSResults fos{};
  SbaFrameStats work{};
  SbaExposureRecord exposure{};

  explicit Balance(const Words &block = balancePcode()) {
    // The decoder takes a length in bytes, hence two per word. A test that expects a refusal from
    // run() also relies on this decode succeeding.
    EXPECT_EQ(SbaDecodePcode(block.data(), static_cast<std::int32_t>(2 * block.size()), &pcode), 0);
    fos.fosDmin[0] = fos.fosDmin[1] = fos.fosDmin[2] = 100;
    fos.orderFpo[0] = 1740, fos.orderFpo[1] = 4, fos.orderFpo[2] = -3;
  }
  // The decoded pcode belongs to this object alone; a copied Balance would free it twice, so every
  // test builds its own.
  ~Balance() { SbaFreePcode(pcode); }
  // Without withFos the order statistics go in as null, which modes 0 and 1 accept and mode 2
  // refuses with 6308.
  std::int32_t run(std::int32_t mode, std::int32_t flags = 0, bool withFos = false, bool withExposure = true) {
    return Sba(planes.data(), minimum, switches.data(), mode, flags, &prm, pcode, sectors.data(), 0, 0,
               withFos ? &fos : nullptr, &work, withExposure ? &exposure : nullptr);
  }
};

TEST(Sba, ChecksComeInTheirOrder) {
  Balance b;
  // Nearly everything is wrong in these calls, so the code shows which check comes first: switches
  // (6311), then pcode (6307), then the remaining addresses (6300). The odd mode 9 is never what
  // gets reported.
  EXPECT_EQ(Sba(nullptr, nullptr, nullptr, 9, 0, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr), 6311);
  EXPECT_EQ(Sba(nullptr, nullptr, b.switches.data(), 9, 0, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr),
            6307);
  EXPECT_EQ(Sba(nullptr, nullptr, b.switches.data(), 9, 0, nullptr, b.pcode, nullptr, 0, 0, nullptr, nullptr, nullptr),
            6300);
  // Both faults stand at once. 6333 for pcwf hides the month's 6329 until pcwf is back at 100,
  // which also shows that the maximum itself is allowed.
  b.prm.pcwf = 101;        // one above the pcode's maximum
  b.switches[16] = 0;      // a bad month, tested later
  EXPECT_EQ(b.run(0), 6333);
  b.prm.pcwf = 100;
  EXPECT_EQ(b.run(0), 6329);
}

// One switch byte set to one value, with the code the balance must return; 0 means the value is
// accepted.
struct SwitchCase {
  std::int32_t byte;
  std::int8_t value;
  std::int32_t code;
};

class SbaSwitches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SbaSwitches, AreTestedAgainstTheirRanges) {
  const SwitchCase &c = GetParam();
  Balance b;
  b.switches[c.byte] = c.value;
  EXPECT_EQ(b.run(0), c.code) << "byte " << c.byte << " value " << int(c.value);
}

// Byte 16 is tried on both sides of its limits: -1 and 12 pass, 0 and 13 do not, so 0 is a gap
// inside the range. Bytes 0 and 14 take even 99, as they are not range checked here.
INSTANTIATE_TEST_SUITE_P(Bytes, SbaSwitches,
                         ::testing::Values(SwitchCase{16, 0, 6329}, SwitchCase{16, 13, 6329}, SwitchCase{16, -1, 0},
                                           SwitchCase{16, 12, 0}, SwitchCase{1, -3, 0}, SwitchCase{1, 8, 6314},
                                           SwitchCase{2, 2, 6315}, SwitchCase{3, 4, 6316}, SwitchCase{4, 2, 6318},
                                           SwitchCase{5, -3, 6317}, SwitchCase{13, 2, 6326}, SwitchCase{15, 100, 6328},
                                           SwitchCase{19, 60, 6332}, SwitchCase{14, 99, 0}, SwitchCase{0, 99, 0}));

TEST(Sba, ModesAndTheirRecords) {
  Balance b;
  EXPECT_EQ(b.run(1, 0, false, false), 0) << "the first pass needs no exposure record";
  // The first pass leaves the caller's first minimum, 110, in the working record.
  EXPECT_EQ(b.work.shorts[0], 110);
  EXPECT_EQ(b.work.slots[745], 1) << "model kind of the first pass";
  EXPECT_EQ(b.run(0, 0, false, false), 6300);
  EXPECT_EQ(b.run(4), 6300);
  EXPECT_EQ(b.run(2), 6308);
  // 0x800 alone succeeds in the next test; with 0x1000 added and no order statistics passed, the
  // call is refused.
  EXPECT_EQ(b.run(0, 0x1800), 6300);
  EXPECT_EQ(Sba(b.planes.data(), nullptr, b.switches.data(), 0, 0, &b.prm, b.pcode, nullptr, 0, 0, nullptr, &b.work,
                &b.exposure),
            6300);
  // The sector table is null here too, yet the missing working record decides the code.
  EXPECT_EQ(Sba(b.planes.data(), b.minimum, b.switches.data(), 0, 0, &b.prm, b.pcode, nullptr, 0, 0, nullptr, nullptr,
                &b.exposure),
            6310);
}

TEST(Sba, SingleCallFillsTheExposureRecord) {
  Balance b;
  b.exposure.efreq = 99;  // kept through the clearing, then written
  ASSERT_EQ(b.run(0, 0x800), 0);
  const SbaExposureRecord &x = b.exposure;
  const std::int32_t aimN = SbaAxes::n(1000, 1000, 1000);
  // The minus applies before the division, which truncates toward zero: a slot of 5 gives -5 / 2 =
  // -2, not -3. Writing it as -(x / 2) gives the same value, but a shift would not.
  const std::int32_t dN = -b.work.slots[18] / 2;
  EXPECT_EQ(x.tsxd[0], aimN + dN);
  EXPECT_EQ(x.prelim_tsxd[0], x.tsxd[0]);
  EXPECT_EQ(x.sfsMethod, 200);
  // The frame's own shift is kept apart from the aim, so tsxd less framefpo gives back the point
  // balanced against.
  EXPECT_EQ(x.framefpo[0], dN);
  EXPECT_EQ(x.numpred, 47);
  EXPECT_EQ(x.pred[0], b.work.slots[627]);
  EXPECT_EQ(x.pred[1], b.work.slots[734]);
  EXPECT_EQ(x.efreq, 24 * 10 + 1);
  EXPECT_EQ(b.work.slots[746], 1);
  EXPECT_EQ(b.work.slots[747], 0);
  EXPECT_EQ(b.work.slots[745], 8) << "table 3 for an upright frame";
  EXPECT_EQ(b.work.slots[735], 500);
  EXPECT_EQ(b.work.slots[736], 0);
  EXPECT_EQ(b.work.slots[740], 0);
}

TEST(Sba, IgnoringTheSectorTableTakesTheFramesBalance) {
  // Planes hold 864 cells each, so 3456 = 4 × 864 starts the GM plane and 4320 = 5 × 864 the ILL
  // plane. The saturation of (3, 4) is √(9 + 16) = 5, the value expected of ave_sat below.
  Balance b;
  // Every cell three GM and four ILL above the aim: unweighted (3, 4).
  for (std::int32_t i = 0; i < 864; ++i) b.planes[3456 + i] = 3, b.planes[4320 + i] = 4;
  ASSERT_EQ(b.run(0, 0x2000), 0);
  EXPECT_EQ(b.exposure.sfsMethod, 203);
  EXPECT_EQ(b.exposure.unweighted[0], 3);
  EXPECT_EQ(b.exposure.unweighted[1], 4);
  EXPECT_EQ(b.exposure.ave_sat, 5);
  EXPECT_EQ(b.exposure.tsxd[1], 3);
  EXPECT_EQ(b.exposure.tsxd[2], 4);
}

TEST(Sba, OrderStatisticsChooseTheSectorMethod) {
  struct MethodCase {
    std::int16_t gmSlope;
    std::int8_t switch3;
    std::int16_t method;
  };
  // A slope of 1501 adds 100 to the method whatever its sign. The last digit follows switch 3 in
  // the steep cases, but is not a plain copy of it: 3 with a slope of 20 gives 2.
  for (const MethodCase &c : {MethodCase{200, 0, 0}, MethodCase{1501, 0, 100}, MethodCase{1501, 1, 101},
                              MethodCase{-1501, 2, 102}, MethodCase{20, 3, 2}}) {
    Balance b;
    b.fos.gmSlope = c.gmSlope;
    b.switches[3] = c.switch3;
    ASSERT_EQ(b.run(2, 0, true), 0);
    EXPECT_EQ(b.exposure.sfsMethod, c.method) << c.gmSlope << " " << int(c.switch3);
  }
}

TEST(Sba, ModeThreeBalancesAgainstTheOrdersPoint) {
  Balance two, three;
  ASSERT_EQ(two.run(2, 0, true), 0);
  ASSERT_EQ(three.run(3, 0, true), 0);
  // 1740 is the orderFpo[0] set by the constructor. Mode 2 on the same data uses the aim from the
  // parameters instead, so the two differences tell the modes apart.
  EXPECT_EQ(three.exposure.tsxd[0] - three.exposure.framefpo[0], 1740);
  EXPECT_EQ(two.exposure.tsxd[0] - two.exposure.framefpo[0], SbaAxes::n(1000, 1000, 1000));
}

TEST(Sba, AMinimumCountOfNoneWithNoSelectedSampleIsRefused) {
  // The block still decodes, so 6300 comes from the balance at run time and not from the decoder.
  Balance b(balancePcode(Words{22, 1, 0, 23, 1, 0, 24, 1, 0}));
  EXPECT_EQ(b.run(0), 6300);
}

TEST(Sba, ProgramsThatNeedZoneStatisticsCannotBalance) {
  const Words zones = {1, 1, 0, 0, 0, 0, 23, 35, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<PcodeProgramText> programs = constantPrograms(31);
  Balance b(pcodeBlock({}, programSection(programs, zones + Words{6, 1, 0, 3, 2})));
  EXPECT_EQ(b.run(0), 6313);
}

TEST(Sba, AFailingProgramFailsTheBalance) {
  std::vector<PcodeProgramText> programs = constantPrograms(31);
  // Only one of the 31 programs is replaced, and the block still decodes; a single failure while
  // running is enough for 6313.
  programs[5] = {true, {1, 4, 0, 1, 1, 4, 0, 0, 6, 2, 5}};
  Balance b(pcodeBlock({}, programSection(programs)));
  EXPECT_EQ(b.run(0), 6313);
}

TEST(SbaSectorTables, MatchTheirFixedRowsAndCounts) {
  const std::int8_t row24[] = {84, 84, 84, 85, 85, 86, 86, 86, 87, 87, 88, 88, 88, 89, 89, 90, 90, 90, 91, 91, 92};
  const std::int8_t col41[] = {23, 26, 30, 33, 36, 39, 42, 46, 49, 52, 55, 58, 62, 65, 68, 71, 74, 78, 81, 84, 87,
                               90, 94, 97, 100, 93, 86, 79, 72, 65, 58, 51, 44, 37, 30, 23, 17, 10, 3, 0};
  // Cells are stored row by row, 83 to a row, so row 24, column 41 is 24 × 83 + 41 = 2033. Using
  // sizeof as an element count works because the entries are single bytes.
  for (std::size_t c = 0; c < sizeof row24; ++c) EXPECT_EQ(SbaSectorTables::kFirst[24 * 83 + c], row24[c]);
  for (std::size_t r = 0; r < sizeof col41; ++r) EXPECT_EQ(SbaSectorTables::kFirst[r * 83 + 41], col41[r]);
  int first = 0, second = 0;
  for (int i = 0; i < 4150; ++i) first += SbaSectorTables::kFirst[i] != 0, second += SbaSectorTables::kSecond[i] != 0;
  EXPECT_EQ(first, 2331);
  EXPECT_EQ(second, 3338);
  for (int r = 26; r < 50; ++r)
    for (int c = 0; c <= 41; ++c) ASSERT_EQ(SbaSectorTables::kSecond[r * 83 + c], 90);
  // The tables share their first two rows and part further down: at row 24, column 0 the first
  // holds 84 and the second 90.
  for (int c = 0; c < 2 * 83; ++c) ASSERT_EQ(SbaSectorTables::kFirst[c], SbaSectorTables::kSecond[c]);
  EXPECT_EQ(SbaSectorTables::kSecond[24 * 83 + 0], 90);
  EXPECT_EQ(SbaSectorTables::kFirst[24 * 83 + 41], 100);
}

}  // namespace sba_test
