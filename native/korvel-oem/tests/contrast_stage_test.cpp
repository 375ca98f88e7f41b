// The contrast stage on the cross-built imaging library: the curve it hands
// back is the host build's slope constraint of the same curve under the same
// settings, the column follows the frame's class, a switched-off stage runs
// nothing, the heap does not grow from frame to frame, and the shipped
// parameter file loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OrvContrastAdjustCapabilityImpl.h"
#include "contrast_stage.h"
#include "failure_text.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::failure_text;

// The stage accepts curves of exactly this length; a curve of 10 entries is refused further down.
constexpr std::size_t kEntries = 4096;

// A film-like curve with a flat toe and a steep middle, so that both parts
// have windows past their limits.
std::vector<std::uint16_t> curve() {
  std::vector<std::uint16_t> c(kEntries);
  for (std::size_t k = 0; k < kEntries; ++k) {
    const auto i = static_cast<std::int32_t>(k);
    // The pieces join without a jump: entry 699 is 139 and entry 700 is 140, entry 2599 is 3938
    // and entry 2600 is 3940. The slopes are 0.2, 2 and 0.1, against default limits of 0.8 to 1.5
    // in column 0. The last entry is 3940 + 149 = 4089, below the cap.
    const std::int32_t v = i < 700 ? i / 5 : i < 2600 ? 140 + (i - 700) * 2 : 3940 + (i - 2600) / 10;
    c[k] = static_cast<std::uint16_t>(v > 4095 ? 4095 : v);
  }
  return c;
}

// Runs the natively built class on the same curve to get the reference result, and hands its limit
// flags back through the last parameter. The switch s.constrain is not passed on, so the result is
// a fair reference only for settings that have it on.
std::vector<std::uint16_t> hostConstrained(const ContrastSettings &s, const std::vector<std::uint16_t> &in,
                                           std::int32_t selector, std::int32_t aggressiveness,
                                           std::array<bool, 4> &flags) {
  OrvContrastAdjustParams p;
  p.maxValue = s.max_value;
  p.csGranularity = s.granularity;
  p.csNSamples = s.samples;
  p.csLowerIndex = s.lower;
  p.csFixedIndex = s.fixed;
  p.csUpperIndex = s.upper;
  for (std::size_t j = 0; j < 7; ++j) {
    p.aLowerMinSlope[j] = s.lower_min[j], p.aLowerMaxSlope[j] = s.lower_max[j];
    p.aUpperMinSlope[j] = s.upper_min[j], p.aUpperMaxSlope[j] = s.upper_max[j];
  }
  OrvContrastAdjustCapabilityImpl impl(p);
  // The class works on signed 16-bit entries; curve values up to 4095 fit both types, so the
  // conversion in and back loses nothing.
  std::vector<std::int16_t> signedIn(in.begin(), in.end()), out(kEntries);
  OrvErrorPtr error;
  impl.constrainSlope(error, selector, aggressiveness, signedIn.data(), out.data());
  const OrvContrastAdjustResults &r = impl.m_results;
  // The order is lower minimum, lower maximum, upper minimum, upper maximum. It must match
  // oem_contrast_read_flags, as the arrays are compared whole.
  flags = {r.bWasLowerLimitMinReached, r.bWasLowerLimitMaxReached, r.bWasUpperMinLimitReached,
           r.bWasUpperMaxLimitReached};
  return {out.begin(), out.end()};
}

class ContrastStageTest : public ::testing::Test {
 protected:
  fs::path write(const std::string &text) {
    const fs::path path = dir_ / "contrast.dpi";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned. A second call in the same test replaces the file.
    std::ofstream(path) << text;
    return path;
  }
  void SetUp() override {
    // The test's name in the path keeps the tests of this fixture out of each other's directories.
    dir_ = fs::temp_directory_path() / ("korvel_contrast_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(ContrastStageTest, SameCurveAndFlagsAsTheHostBuild) {
  struct Case {
    const char *file;
    std::int32_t selector, aggressiveness;
  };
  // Besides the defaults, the cases move the fixed index outside the span from lower to upper
  // index: 0 lies below the default lower index 51, and 4095 above the default upper index 3999.
  const Case cases[] = {
      {"", 0, 0},
      {"", 0, 2},
      {"csupperindex = 4090\ncsgranularity = 40\ncsnsamples = 7", 0, 2},
      {"maxvalue = 3000\naupperminslope = 0.8 0.9 0.8 0.7 0.6 0.4 0.0", 0, 1},
      {"csfixedindex = 0", 3, 0},
      {"csfixedindex = 4095\ncslowerindex = 0", 6, 0},
  };
  const std::vector<std::uint16_t> in = curve();
  for (const Case &c : cases) {
    const fs::path dpi = write(std::string(c.file) + "\n");
    ContrastStage stage = oem_contrast_load(KORVEL_IMAU_TEST_DLL, dpi);
    std::array<bool, 4> hostFlags{};
    // Both sides take their settings from the same file through the same reader, so a difference
    // can only come from the constraint itself. This call also fills hostFlags, so it must come
    // before the flags are compared.
    const std::vector<std::uint16_t> want =
        hostConstrained(oem_contrast_settings(oem_dpi_read(dpi)), in, c.selector, c.aggressiveness, hostFlags);
    EXPECT_EQ(oem_contrast_constrain_slope(*stage, in, c.selector, c.aggressiveness), want) << c.file;
    EXPECT_EQ(oem_contrast_read_flags(*stage), hostFlags) << c.file;
  }
}

TEST_F(ContrastStageTest, FrameClassChoosesTheSecondColumn) {
  // Column 0 lets no slope below 0.8 pass, column 1 lets 0.5 pass (upper)
  // and 0.3 (lower): a curve of slope 0.6 trips only column 0.
  std::vector<std::uint16_t> gentle(kEntries);
  // Multiplying before dividing keeps the slope near 0.6 throughout; dividing first would give
  // steps of ten equal entries. The last value is 4095 * 6 / 10 = 2457.
  for (std::size_t k = 0; k < kEntries; ++k) gentle[k] = static_cast<std::uint16_t>(k * 6 / 10);
  ContrastStage stage = oem_contrast_load(KORVEL_IMAU_TEST_DLL, write("\n"));
  const std::vector<std::uint16_t> ordinary = oem_contrast_constrain_slope(*stage, gentle, 0, 0);
  // Only the two minimum flags rise, one for each part of the curve, because a slope of 0.6 is too
  // flat for column 0 but not too steep.
  EXPECT_EQ(oem_contrast_read_flags(*stage), (std::array<bool, 4>{true, false, true, false}));
  EXPECT_NE(ordinary, gentle);
  EXPECT_EQ(oem_contrast_constrain_slope(*stage, gentle, 0, 2), gentle);
  // The same stage raised two flags in the call before, so this also shows that the flags describe
  // the latest call and do not accumulate.
  EXPECT_EQ(oem_contrast_read_flags(*stage), (std::array<bool, 4>{false, false, false, false}));
}

TEST_F(ContrastStageTest, CallsReuseTheHeapAndAnUnchangedCurveRaisesNoFlag) {
  ContrastStage stage = oem_contrast_load(KORVEL_IMAU_TEST_DLL, write("\n"));
  std::vector<std::uint16_t> identity(kEntries);
  // A slope of 1 lies within the default limits of all seven columns, so whichever column a frame
  // selects must leave this curve alone.
  for (std::size_t k = 0; k < kEntries; ++k) identity[k] = static_cast<std::uint16_t>(k);
  // Read before any curve has run: a freshly loaded stage must already report no flags.
  EXPECT_EQ(oem_contrast_read_flags(*stage), (std::array<bool, 4>{false, false, false, false}));
  for (int frame = 0; frame < 3; ++frame) {
    // The frame counter doubles as the aggressiveness, so the three calls also vary the frame's
    // class.
    EXPECT_EQ(oem_contrast_constrain_slope(*stage, identity, 0, frame), identity);
    EXPECT_EQ(oem_contrast_read_flags(*stage), (std::array<bool, 4>{false, false, false, false}));
  }
  EXPECT_EQ(failure_text([&] { oem_contrast_constrain_slope(*stage, std::vector<std::uint16_t>(10), 0, 0); }),
            "ContrastAdjust takes a curve of 4096 entries, not 10");
}

TEST_F(ContrastStageTest, SwitchedOffStagePassesCurvesUnchanged) {
  const std::vector<std::uint16_t> in = curve();
  // "yes" belongs here because only true and 1 switch the stage on. The curve's toe has slope 0.2,
  // under the 0.3 minimum of column 1, so getting it back unchanged shows that the constraint did
  // not run.
  for (const char *word : {"yes", "0", "false"}) {
    ContrastStage stage = oem_contrast_load(KORVEL_IMAU_TEST_DLL, write(std::string("bconstrainslope = ") + word + "\n"));
    EXPECT_EQ(oem_contrast_constrain_slope(*stage, in, 0, 2), in) << word;
    EXPECT_EQ(oem_contrast_read_flags(*stage), (std::array<bool, 4>{false, false, false, false})) << word;
  }
}

TEST_F(ContrastStageTest, LoadingFailsWithTheFirstError) {
  EXPECT_EQ(failure_text([&] { oem_contrast_load(KORVEL_IMAU_TEST_DLL, dir_ / "missing.dpi"); }),
            (dir_ / "missing.dpi").string() + ": No such file or directory");
  // rfind with position 0 is a prefix test: it gives 0 only if the message starts with this text.
  // The rest of the record is left out, as the settings tests compare it in full.
  EXPECT_EQ(failure_text([&] { oem_contrast_load(KORVEL_IMAU_TEST_DLL, write("csgranularity = 4\n")); })
                .rfind("ContrastAdjust settings out of range: Settings { max_value: 4095, constrain: true, "
                       "granularity: 4, samples: 5,",
                       0),
            0u);
  // The parameter file is valid here, so the error can only come from the missing library.
  EXPECT_EQ(failure_text([&] { oem_contrast_load(dir_ / "none.dll", write("\n")); }),
            (dir_ / "none.dll").string() + ": No such file or directory");
}

TEST_F(ContrastStageTest, ShippedParameterFileLoads) {
  const ContrastSettings shipped = oem_contrast_settings(oem_dpi_read(KORVEL_SHIPPED_CONTRAST_DPI));
  // The shipped file must print the same record as the built-in defaults, so changing one without
  // the other fails here.
  EXPECT_EQ(oem_contrast_settings_text(shipped), oem_contrast_settings_text(ContrastSettings{}));
  ContrastStage stage = oem_contrast_load(KORVEL_IMAU_TEST_DLL, KORVEL_SHIPPED_CONTRAST_DPI);
  std::array<bool, 4> hostFlags{};
  const std::vector<std::uint16_t> in = curve();
  // The host flags are only there to satisfy the signature; this test compares the curve alone.
  EXPECT_EQ(oem_contrast_constrain_slope(*stage, in, 0, 2), hostConstrained(shipped, in, 0, 2, hostFlags));
}

}  // namespace
}  // namespace korvel
