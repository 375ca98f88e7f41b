// The scene-balance stage in the emulated imaging library: every frame's
// balance, with and without the roll's film-order statistics and SCP
// tables, equals the host build of the same routines called the same way;
// failures give the routine's status text.
#include "sba_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "SbaEntries.h"
#include "SbaFrameFixture.h"
#include "sba_host_stage.h"
#include "sba_stage_fixture.h"
#include "failure_text.h"
#include "sba_stage.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using sba_testing::Words;
using testing::asFloats;
using testing::failure_text;
using testing::HostStage;
using testing::kSbaCommand;
using testing::kSfsDefinition;
using testing::parameterFile;
using testing::SbaFolder;
using testing::testFrame;

// With mff at 5 and only three frames, no order statistics are pooled, so each host balance comes
// from its frame alone, through preference with a null statistics pointer. Contrast the next test,
// which goes through pass2.
TEST(SbaStage, ARollWithoutOrderStatisticsMatchesTheHostBuild) {
  const std::string dpi = parameterFile(5, 5);
  SbaFolder folder(dpi);
  const std::vector<AnalysisImage> frames = {testFrame(0), testFrame(1), testFrame(2)};
  const SbaRollOptions options{true, {300, 150, 9000}};
  const SbaRollResult result =
      oem_sba_analyze_roll(KORVEL_IMAU_TEST_DLL, folder.dir.path(), frames, "test.dpi", {}, options, std::nullopt);

  HostStage host(dpi);
  std::vector<SbaBalance> expected;
  for (const AnalysisImage &frame : frames) {
    // The host must get the same dmin as the stage. The 0 here goes with the path without
    // statistics; the tests that pool frames pass 1.
    auto f = host.algData(frame, 0, options.dmin);
    expected.push_back(host.preference(*f, nullptr));
  }
  EXPECT_EQ(result.balance, asFloats(expected));
  // The frames differ, so their balances do.
  EXPECT_NE(result.balance[0], result.balance[1]);
  EXPECT_FALSE(result.scp_tables.has_value());
}

TEST(SbaStage, ARollWithOrderStatisticsMatchesTheHostBuild) {
  const std::string dpi = parameterFile(2, 2);
  SbaFolder folder(dpi);
  const std::vector<AnalysisImage> frames = {testFrame(3), testFrame(4), testFrame(5)};
  const SbaRollResult result =
      oem_sba_analyze_roll(KORVEL_IMAU_TEST_DLL, folder.dir.path(), frames, "test.dpi", {}, {}, std::nullopt);

  EXPECT_NE(result.balance[0], result.balance[2]);
  HostStage host(dpi);
  std::vector<std::unique_ptr<HostStage::Frame>> roll;
  // maxframestofos is 2, so only the first two of the three frames feed the statistics, although
  // all three are balanced with them.
  for (std::size_t i = 0; i < 2; ++i) roll.push_back(host.algData(frames[i], 1, std::nullopt));
  const SbaFOSResults fos = host.fosResults(roll);
  std::vector<SbaBalance> expected;
  for (const AnalysisImage &frame : frames) {
    // Each frame is analysed afresh for its balance, after the statistics are complete; the third
    // frame gets its balance from a pool it did not join.
    auto f = host.algData(frame, 1, std::nullopt);
    expected.push_back(host.pass2(*f, fos));
  }
  EXPECT_EQ(result.balance, asFloats(expected));
}

TEST(SbaStage, FailuresGiveTheRoutinesStatusText) {
  const std::vector<AnalysisImage> frames = {testFrame(0)};
  // Each case spoils one input: the pcode's word order, the frame's size (20 × 30), the number of
  // frames pooled (mff = 1 lets one frame qualify, maxframestofos = 0 then takes none), and a
  // later mindmin line with two values, which fails despite the valid one before it.
  struct Case {
    std::string dpi;
    Words pcode;
    AnalysisImage frame;
    std::string message;
  } cases[] = {
      {parameterFile(5, 5), sba_testing::swappedWords(Words{250, 0}), testFrame(0),
       "SbaDecodePcode failed, return code 0x18a8"},
      {parameterFile(5, 5), sba_testing::balancePcode(), testFrame(0, 20, 30),
       "createAlgData failed, return code 0xffffff60"},
      {parameterFile(1, 0), sba_testing::balancePcode(), testFrame(0), "SbaCalcFosResults failed, return code 0x"},
      {parameterFile(5, 5) + "mindmin = 1 2\n", sba_testing::balancePcode(), testFrame(0), "mindmin needs 3 values"},
  };
  for (const Case &c : cases) {
    SbaFolder folder(c.dpi, c.pcode);
    const std::vector<AnalysisImage> roll = {c.frame};
    const std::string text = failure_text(
        [&] { oem_sba_analyze_roll(KORVEL_IMAU_TEST_DLL, folder.dir.path(), roll, "test.dpi", {}, {}, std::nullopt); });
    // Only the expected prefix is compared, because the third message stops at "0x" and leaves the
    // code itself open.
    EXPECT_EQ(text.substr(0, c.message.size()), c.message);
  }
}

TEST(SbaStage, ScpTablesMatchTheHostBuildAndMapTheDmin) {
  const std::string dpi = parameterFile(1, 2);
  SbaFolder folder(dpi);
  const std::vector<AnalysisImage> frames = {testFrame(6), testFrame(7)};
  SbaOptions scp;
  scp.use_scp_lut = true;
  scp.modify_dmin = true;
  scp.offset_option = 1;
  scp.proportional_correction = 0.8;
  scp.slope_delta_threshold = 0.5;
  // One value above the tables' last index, one below zero and one inside, so that both limits of
  // the mapping are exercised.
  const std::array<std::int64_t, 3> dmin = {5000, -3, 100};
  // The roll pass is run by itself first, since its state shows the statistics and the mapped dmin
  // that the whole-roll result is checked against below.
  SbaSession session = oem_sba_run(KORVEL_IMAU_TEST_DLL, folder.dir.path(), "test.dpi");
  const SbaRollState state = oem_sba_roll_pass(session, frames, dmin, scp);
  ASSERT_TRUE(state.scp_tables.has_value());
  ASSERT_TRUE(state.fos_results.has_value());

  HostStage host(dpi);
  std::vector<std::unique_ptr<HostStage::Frame>> roll;
  for (const AnalysisImage &frame : frames) roll.push_back(host.algData(frame, 1, dmin));
  const SbaFOSResults fos = host.fosResults(roll);
  std::int16_t f[18];
  // The statistics are copied into 16-bit words so that the table builder's arguments can be
  // picked by index; the struct must fit the 36 bytes of f.
  std::memcpy(f, &fos, sizeof fos);
  // These values have to agree with the scp options above: offset 1, correction 0.8 and threshold
  // 0.5.
  const SbaSCPSettings settings{1, 0, 0, 0.8, 0.5};
  double result[9];
  std::vector<std::int16_t> tables(3 * kScpTableLength);
  // The builder takes words 9 to 12 before words 6 to 8. It fills three tables of 4096 entries
  // lying back to back in one buffer, one per channel.
  ASSERT_EQ(SbaBuildSCPLuts(4096, f[9], f[10], f[11], f[12], f[6], f[7], f[8], &settings, result, tables.data(),
                            tables.data() + 4096, tables.data() + 8192),
            0);
  EXPECT_EQ(*state.scp_tables, ScpTables(tables.begin(), tables.end()));
  const ScpTables &t = *state.scp_tables;
  // 5000 is limited to entry 4095 of the first table, -3 to entry 0 of the second (index 4096),
  // and 100 reads its own entry of the third.
  EXPECT_EQ(state.dmin, (std::array<std::int64_t, 3>{t[4095], t[4096], t[8192 + 100]}));

  // The whole roll: the mapped frames and dmin give the second statistics
  // and every frame's balance.
  const SbaRollResult whole = oem_sba_analyze_roll(KORVEL_IMAU_TEST_DLL, folder.dir.path(), frames, "test.dpi", {},
                                                   {true, dmin}, scp);
  EXPECT_EQ(whole.scp_tables, state.scp_tables);
  std::vector<std::unique_ptr<HostStage::Frame>> mappedRoll;
  // Frames and dmin must both be mapped before the second statistics: state.dmin has already been
  // through the tables, so the raw dmin would not match here.
  for (const AnalysisImage &frame : frames) mappedRoll.push_back(host.algData(oem_scp_apply(frame, t), 1, state.dmin));
  const SbaFOSResults mappedFos = host.fosResults(mappedRoll);
  std::vector<SbaBalance> expected;
  for (const AnalysisImage &frame : frames) {
    auto one = host.algData(oem_scp_apply(frame, t), 1, state.dmin);
    expected.push_back(host.pass2(*one, mappedFos));
  }
  EXPECT_EQ(whole.balance, asFloats(expected));
}

TEST(SbaStage, TheRollPassNeedsMffFramesAndTablesNeedTheirSwitch) {
  // mff = 3 puts the threshold between the two rolls below, of two and three frames.
  SbaFolder folder(parameterFile(3, 2));
  const std::vector<AnalysisImage> frames = {testFrame(6), testFrame(7)};
  SbaOptions scp;
  scp.modify_dmin = true;  // without use_scp_lut: no tables, dmin unmapped
  const std::array<std::int64_t, 3> dmin = {300, 200, 100};
  SbaSession session = oem_sba_run(KORVEL_IMAU_TEST_DLL, folder.dir.path(), "test.dpi");
  const SbaRollState few = oem_sba_roll_pass(session, frames, dmin, scp);
  EXPECT_FALSE(few.fos_results.has_value());
  EXPECT_FALSE(few.scp_tables.has_value());
  EXPECT_EQ(few.dmin, dmin);
  const std::vector<AnalysisImage> enough = {testFrame(6), testFrame(7), testFrame(8)};
  // The same session serves a second pass, and the earlier short roll does not keep this one from
  // getting its statistics. Reaching mff alone still builds no tables.
  const SbaRollState state = oem_sba_roll_pass(session, enough, dmin, scp);
  EXPECT_TRUE(state.fos_results.has_value());
  EXPECT_FALSE(state.scp_tables.has_value());
  EXPECT_EQ(state.dmin, dmin);
}

}  // namespace
}  // namespace korvel
