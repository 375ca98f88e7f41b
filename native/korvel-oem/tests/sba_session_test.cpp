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
#include "sba_stage_fixture.h"
#include "failure_text.h"
#include "sba_stage.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using sba_testing::Words;
using testing::failure_text;
using testing::kSbaCommand;
using testing::kSfsDefinition;
using testing::parameterFile;
using testing::SbaFolder;
using testing::testFrame;

// The same calls through the host build.
class HostStage {
 public:
  explicit HostStage(const std::string &dpi) : values(oem_dpi_parse(dpi)), block(oem_sba_param_block(values)) {
    const Words words = sba_testing::balancePcode();
    EXPECT_EQ(SbaDecodePcode(words.data(), static_cast<std::int32_t>(2 * words.size()), &pcode), 0);
    EXPECT_EQ(Makesfs(kSfsDefinition, sectors.data()), 0);
    std::memcpy(&order, oem_sba_order_params(block).data(), sizeof order);
    std::memcpy(&prefs, oem_sba_prefs_record(block, 0).data(), sizeof prefs);
    std::memcpy(switches, kSbaCommand, sizeof switches);
  }
  ~HostStage() { SbaFreePcode(pcode); }

  struct Frame {
    std::vector<std::int16_t> sampled = std::vector<std::int16_t>(6 * 864);
    std::int16_t minimum[3] = {};
    SbaFrameStats work{};
    SbaExposureRecord exposure{};
  };

  std::unique_ptr<Frame> algData(const AnalysisImage &image, std::int32_t mode,
                                 const std::optional<std::array<std::int64_t, 3>> &dmin) {
    auto frame = std::make_unique<Frame>();
    const std::size_t n = image.rows * image.columns;
    std::vector<std::uint16_t> planes(3 * n);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t k = 0; k < 3; ++k) planes[k * n + i] = image.samples[3 * i + k];
    const SbaImage sbaImage{0, planes.data(), planes.data() + n, planes.data() + 2 * n};
    std::int16_t *base = frame->sampled.data();
    SbaChannelStats stats{};
    SbaSampleGrid grid{static_cast<std::int32_t>(image.rows), static_cast<std::int32_t>(image.columns), 99999, 99999,
                       99999, 99999, 24, 36, 99999, 99999, 0};
    std::int16_t target[4] = {}, reference[32] = {}, offsets[3] = {};
    const std::array<std::int64_t, 3> mindmin = oem_sba_mindmin(values);
    const std::int16_t floor[4] = {static_cast<std::int16_t>(mindmin[0]), static_cast<std::int16_t>(mindmin[1]),
                                   static_cast<std::int16_t>(mindmin[2]), 0};
    const SbaAdjust adjust{0, target, 0, nullptr};
    EXPECT_EQ(createAlgData(&sbaImage, &base, 0, 0, &stats, &grid, &adjust, reference, offsets, 0, 0, floor), 0);
    for (std::size_t k = 0; k < 3; ++k) {
      std::int64_t limit = dmin && (*dmin)[k] > mindmin[k] ? (*dmin)[k] : 4095;
      frame->minimum[k] = static_cast<std::int16_t>(std::min<std::int64_t>(stats.minimum[k], limit));
    }
    SbaFOSResults empty{};
    EXPECT_EQ(Sba(frame->sampled.data(), frame->minimum, switches, mode, 0, &order, pcode, sectors.data(), 0, 0,
                  &empty, &frame->work, &frame->exposure),
              0);
    return frame;
  }

  SbaBalance preference(Frame &frame, const SbaFOSResults *fos) {
    SbaPreferenceRecord record{};
    EXPECT_EQ(Preference(&frame.exposure, fos, &record, &prefs, 0), 0);
    SbaBalance balance;
    std::memcpy(balance.data(), reinterpret_cast<const std::uint8_t *>(&record) + 8, 6);
    return balance;
  }

  SbaBalance pass2(Frame &frame, const SbaFOSResults &fos) {
    std::int16_t roll[3];
    std::memcpy(roll, reinterpret_cast<const std::uint8_t *>(&fos) + 12, 6);
    for (int k = 0; k < 3; ++k) frame.minimum[k] = std::min(frame.minimum[k], roll[k]);
    EXPECT_EQ(Sba(frame.sampled.data(), frame.minimum, switches, 2, 0, &order, pcode, sectors.data(), 0, 0, &fos,
                  &frame.work, &frame.exposure),
              0);
    return preference(frame, &fos);
  }

  SbaFOSResults fosResults(const std::vector<std::unique_ptr<Frame>> &frames) {
    std::int16_t aim[19] = {block.slot(30), block.slot(32), block.slot(34)};
    std::vector<const std::int16_t *> planes;
    std::vector<const std::int8_t *> commands;
    std::vector<const SbaFrameStats *> works;
    for (const auto &f : frames) {
      planes.push_back(f->sampled.data());
      commands.push_back(switches);
      works.push_back(&f->work);
    }
    SbaFOSResults fos{};
    EXPECT_EQ(SbaCalcFosResults(static_cast<std::int32_t>(frames.size()), 0, aim, pcode, 0, 0, planes.data(),
                                commands.data(), works.data(), &fos),
              0);
    return fos;
  }

  DpiValues values;
  SbaParamBlock block;
  SbaPcode *pcode = nullptr;
  std::array<std::uint8_t, 50 * 83> sectors{};
  SbaFOSParams order{};
  SbaPrefsRecord prefs{};
  std::int8_t switches[20] = {};
};

std::vector<std::array<float, 3>> asFloats(const std::vector<SbaBalance> &balances) {
  std::vector<std::array<float, 3>> out;
  for (const SbaBalance &b : balances)
    out.push_back({static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2])});
  return out;
}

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
  for (std::size_t i = 0; i < 2; ++i) roll.push_back(host.algData(frames[i], 1, std::nullopt));
  const SbaFOSResults fos = host.fosResults(roll);
  std::vector<SbaBalance> expected;
  for (const AnalysisImage &frame : frames) {
    auto f = host.algData(frame, 1, std::nullopt);
    expected.push_back(host.pass2(*f, fos));
  }
  EXPECT_EQ(result.balance, asFloats(expected));
}

TEST(SbaStage, FailuresGiveTheRoutinesStatusText) {
  const std::vector<AnalysisImage> frames = {testFrame(0)};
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
  const std::array<std::int64_t, 3> dmin = {5000, -3, 100};
  SbaSession session = oem_sba_run(KORVEL_IMAU_TEST_DLL, folder.dir.path(), "test.dpi");
  const SbaRollState state = oem_sba_roll_pass(session, frames, dmin, scp);
  ASSERT_TRUE(state.scp_tables.has_value());
  ASSERT_TRUE(state.fos_results.has_value());

  HostStage host(dpi);
  std::vector<std::unique_ptr<HostStage::Frame>> roll;
  for (const AnalysisImage &frame : frames) roll.push_back(host.algData(frame, 1, dmin));
  const SbaFOSResults fos = host.fosResults(roll);
  std::int16_t f[18];
  std::memcpy(f, &fos, sizeof fos);
  const SbaSCPSettings settings{1, 0, 0, 0.8, 0.5};
  double result[9];
  std::vector<std::int16_t> tables(3 * kScpTableLength);
  ASSERT_EQ(SbaBuildSCPLuts(4096, f[9], f[10], f[11], f[12], f[6], f[7], f[8], &settings, result, tables.data(),
                            tables.data() + 4096, tables.data() + 8192),
            0);
  EXPECT_EQ(*state.scp_tables, ScpTables(tables.begin(), tables.end()));
  const ScpTables &t = *state.scp_tables;
  EXPECT_EQ(state.dmin, (std::array<std::int64_t, 3>{t[4095], t[4096], t[8192 + 100]}));

  // The whole roll: the mapped frames and dmin give the second statistics
  // and every frame's balance.
  const SbaRollResult whole = oem_sba_analyze_roll(KORVEL_IMAU_TEST_DLL, folder.dir.path(), frames, "test.dpi", {},
                                                   {true, dmin}, scp);
  EXPECT_EQ(whole.scp_tables, state.scp_tables);
  std::vector<std::unique_ptr<HostStage::Frame>> mappedRoll;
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
  const SbaRollState state = oem_sba_roll_pass(session, enough, dmin, scp);
  EXPECT_TRUE(state.fos_results.has_value());
  EXPECT_FALSE(state.scp_tables.has_value());
  EXPECT_EQ(state.dmin, dmin);
}

}  // namespace
}  // namespace korvel
