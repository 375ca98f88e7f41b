// The colour-engine stage sequence over a roll, run against scripted stages
// so that every switch, failure and report line can be checked.
#include "roll_stages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "builtin_cubes.h"
#include "cut_roll.h"
#include "engines.h"
#include "failure.h"
#include "looks.h"
#include "temp_dir.h"

namespace korvel {

// The scripted stages keep their own default contexts, which hold no
// session.
namespace {

using testing::TempDir;

// What the scripted stages do and what they were asked.
struct Script {
  // Makes sba_load throw. Unlike the failures of the three scene balance calls below it, this one
  // does not cost the roll its analysis: the run goes on with no options and no tables.
  bool scp_fails = false;
  bool map_fails = false;
  bool open_fails = false;
  bool sba_fails = false;
  // Asks the scripted scene balance for lookup tables as well. While it is false the result
  // carries balances alone, even when SCP options were passed in.
  bool build_scp = false;
  std::vector<std::array<std::int16_t, 3>> flesh_shifts;  // per frame; empty: none
  bool flesh_load_fails = false;
  // Counted from 0 against flesh_frame, so the default of -1 matches no frame. The other
  // fail_frame fields use -1 the same way.
  int flesh_fail_frame = -1;
  bool cna_load_fails = false;
  int cna_fail_frame = -1;
  std::vector<bool> low_flags;                        // per frame
  std::vector<std::vector<std::uint32_t>> histograms;  // per frame; empty: two bins far apart
  bool dra_load_fails = false;
  int dra_fail_frame = -1;
  bool contrast_load_fails = false;
  int contrast_fail_frame = -1;
  // Indexed by the count of contrast_constrain_slope calls since the script was reset, not by
  // frame number. A pass that is run again reads on from where the broken one stopped.
  std::vector<bool> held;  // per frame

  // Each call adds its name before it can throw, so a failed call is listed too.
  std::vector<std::string> calls;
  std::vector<PackedBalance> flesh_balances;
  std::vector<PackedBalance> cna_balances;
  // One entry for each constrain call, failed ones included. Its length also tells
  // contrast_read_flags which entry of held to use.
  std::vector<std::int32_t> contrast_aggressiveness;
  std::vector<std::uint16_t> first_samples;  // first sample of each image the flesh stage saw
  std::vector<AnalysisImage> flesh_images;
  std::vector<AnalysisImage> cna_images;
  std::optional<SbaOptions> scp_seen;
  std::optional<SbaMap> map_seen;
  std::size_t size_bound = 0;
  // Moved on by cna_read_flag, the last of a frame's three CNA calls, so that analyze, result and
  // flag of one frame all see the same number.
  int cna_frame = 0;
  // Moved on by flesh_analyze itself, before its failure check.
  int flesh_frame = 0;
};

// The scripted calls capture nothing and reach their orders and records through this one object. A
// test that runs several cases must reset it between them, or counters and recorded calls carry
// over.
Script script;

// Three tables end to end, one for each channel: the first leaves a value alone, the second halves
// it, the third multiplies it by 1.5. At 2048 they give 2048, 1024 and 3072, hence the gains 1.0,
// 0.5 and 1.5 in the report.
std::vector<std::uint16_t> scripted_tables() {
  std::vector<std::uint16_t> tables(3 * kScpTableLength);
  for (std::size_t i = 0; i < kScpTableLength; ++i) {
    tables[i] = static_cast<std::uint16_t>(i);
    tables[kScpTableLength + i] = static_cast<std::uint16_t>(i / 2);
    // The cap is reached at i = 2730, where 2730 * 3 / 2 is 4095; beyond that the table stays
    // flat.
    tables[2 * kScpTableLength + i] = static_cast<std::uint16_t>(std::min<std::size_t>(i * 3 / 2, 4095));
  }
  return tables;
}

// The balance the scripted scene balance gives frame i.
std::array<float, 3> scripted_balance(std::size_t i) {
  // Frame 0 gets (0.5, -20, 30.4) and frame 1 (10.5, -20, 30.4). The roll's lean changes these
  // before a later stage sees them, so tests compare with leaned_balances() and not with these
  // numbers.
  return {10.0f * static_cast<float>(i) + 0.5f, -20.0f, 30.4f};
}

// Builds the full set of calls the stage sequence needs, each answering from `script`. The frame's
// number travels inside the data (curve[0], the luminance and the edges), which lets the DRA and
// contrast calls tell which frame they were given without a counter of their own.
OemStageCalls scripted_calls() {
  OemStageCalls calls{};
  calls.sba_load = [](const std::filesystem::path &path) {
    script.calls.push_back("sba_load");
    if (script.scp_fails) throw Failure(path.string() + ": No such file or directory");
    SbaOptions options;
    options.use_scp_lut = true;
    return options;
  };
  calls.sba_map_load = [](const std::filesystem::path &, std::optional<std::int32_t>, std::optional<std::int32_t>,
                          std::int32_t) -> SbaMap {
    script.calls.push_back("sba_map_load");
    if (script.map_fails) throw Failure("sba.map: No such file or directory");
    return "sba-CN-default.dpi";
  };
  calls.sba_open = [](const std::filesystem::path &, const std::filesystem::path &, const SbaMap &map) {
    script.calls.push_back("sba_open");
    // Kept before the failure check, so a test can see which map arrived, whether it was loaded or
    // handed in by the caller.
    script.map_seen = map;
    if (script.open_fails) throw Failure("KorvelIMAu.dll: its start-up failed");
    return SbaSession{};
  };
  calls.sba_analyze_roll = [](SbaSession &, std::span<const AnalysisImage> frames, std::span<const AnalysisImage>,
                              const SbaRollOptions &, const std::optional<SbaOptions> &scp) {
    script.calls.push_back("sba_analyze_roll");
    script.scp_seen = scp;
    if (script.sba_fails) throw Failure("Sba failed, return code 0x5");
    SbaRollResult result;
    // One balance for each frame, in frame order; the later stages index the balances by frame.
    for (std::size_t i = 0; i < frames.size(); ++i) result.balance.push_back(scripted_balance(i));
    if (script.build_scp) result.scp_tables = scripted_tables();
    return result;
  };
  calls.flesh_load = [](const std::filesystem::path &, const std::filesystem::path &, std::size_t bound) {
    script.calls.push_back("flesh_load");
    // Recorded so that a test can check the bound against the size of the analysis image.
    script.size_bound = bound;
    if (script.flesh_load_fails) throw Failure("OEM flesh called an unhandled import: GetTickCount");
    return FleshStage(new FleshContext);
  };
  calls.flesh_analyze = [](FleshContext &, const AnalysisImage &image, const PackedBalance &balance) {
    script.calls.push_back("flesh_analyze");
    script.flesh_balances.push_back(balance);
    // Index 1 is the second channel, whose scripted table halves. Index 0 would pass through the
    // identity table and could not show whether the tables had been applied.
    script.first_samples.push_back(image.samples[1]);
    script.flesh_images.push_back(image);
    // The records above are made first, so a frame that fails below still leaves its balance and
    // image behind.
    int frame = script.flesh_frame++;
    if (frame == script.flesh_fail_frame) throw Failure("emulated heap exhausted");
    // Frames past the end of flesh_shifts get a shift of zero, so an empty list means that no
    // frame moves.
    if (static_cast<std::size_t>(frame) < script.flesh_shifts.size()) return script.flesh_shifts[frame];
    return std::array<std::int16_t, 3>{};
  };
  calls.cna_load = [](const std::filesystem::path &, const std::filesystem::path &, std::size_t) {
    script.calls.push_back("cna_load");
    if (script.cna_load_fails) throw Failure("cna: 3 values, want 7");
    return CnaStage(new CnaContext);
  };
  calls.cna_analyze = [](CnaContext &, const AnalysisImage &image, const PackedBalance &balance) {
    script.calls.push_back("cna_analyze");
    script.cna_images.push_back(image);
    script.cna_balances.push_back(balance);
    if (script.cna_frame == script.cna_fail_frame) throw Failure("CNA analysis returned an error");
    // All zeros on purpose of contrast with cna_result, whose identity curve is the one that shows
    // up in the expected tone values.
    return std::vector<std::uint16_t>(kCurveLength);
  };
  calls.cna_result = [](CnaContext &) {
    script.calls.push_back("cna_result");
    const int frame = script.cna_frame;
    CnaRecord record;
    record.curve.resize(kCurveLength);
    // An identity curve: without DRA and contrast a level of 1000 comes out as 1000, so any other
    // value in a result shows which later stages ran.
    for (std::size_t j = 0; j < kCurveLength; ++j) record.curve[j] = static_cast<std::uint16_t>(j);
    record.curve[0] = static_cast<std::uint16_t>(frame);  // marks the frame for the later stages
    // An empty entry, or none for this frame, falls back to the default histogram, which lets a
    // test script one frame and leave the others alone.
    if (static_cast<std::size_t>(frame) < script.histograms.size() && !script.histograms[frame].empty()) {
      record.histogram = script.histograms[frame];
    } else {
      record.histogram.assign(kCurveLength, 0);
      // Equal counts in bins 100 and 3000 have a mean of 1550 and a deviation of 1450, far more
      // than aggressiveness 2 needs. A frame with this histogram is low only when its flag says
      // so.
      record.histogram[100] = 50;
      record.histogram[3000] = 50;
    }
    // The luminance carries the frame number and the edges the same number plus 100, so
    // dra_generate_lut can check that both come from the same record, in the right order.
    record.analysis.luminance = {static_cast<std::uint32_t>(frame)};
    record.analysis.edges = {static_cast<std::uint32_t>(frame) + 100};
    return record;
  };
  calls.cna_read_flag = [](CnaContext &) {
    script.calls.push_back("cna_read_flag");
    // Steps to the next frame after the flag has been looked up. Reading the flag before the
    // result would give cna_result the following frame's number.
    const int frame = script.cna_frame++;
    return static_cast<std::size_t>(frame) < script.low_flags.size() && script.low_flags[frame];
  };
  calls.dra_load = [](const std::filesystem::path &, const std::filesystem::path &) {
    script.calls.push_back("dra_load");
    if (script.dra_load_fails) throw Failure("DRA load failed");
    return DraStage(new DraContext);
  };
  calls.dra_generate_lut = [](DraContext &, std::span<const std::uint32_t> luminance,
                              std::span<const std::uint32_t> edges, std::span<const std::uint16_t> curve) {
    script.calls.push_back("dra_generate_lut");
    // Both histograms of the frame's CNA record arrive.
    EXPECT_EQ(edges[0], luminance[0] + 100);
    // The luminance holds the frame number, so the same frame fails in whichever pass it is
    // reached.
    if (static_cast<int>(luminance[0]) == script.dra_fail_frame) throw Failure("DRA generateLut returned an error");
    std::vector<std::uint16_t> out(curve.begin(), curve.end());
    // Starts at 1 to keep the frame's mark in entry 0 for the contrast call. The values come from
    // the index and not from the incoming curve: 1000 gives 2000, and 2200 is capped at 4095.
    for (std::size_t j = 1; j < out.size(); ++j) out[j] = static_cast<std::uint16_t>(std::min<std::size_t>(2 * j, 4095));
    return out;
  };
  calls.dra_read_range = [](DraContext &) {
    script.calls.push_back("dra_read_range");
    return std::array<std::uint16_t, 2>{12, 3900};
  };
  calls.contrast_load = [](const std::filesystem::path &, const std::filesystem::path &) {
    script.calls.push_back("contrast_load");
    if (script.contrast_load_fails) throw Failure("ContrastAdjust settings out of range: 9");
    return ContrastStage(new ContrastContext);
  };
  calls.contrast_constrain_slope = [](ContrastContext &, std::span<const std::uint16_t> curve, std::int32_t zero,
                                      std::int32_t aggressiveness) {
    script.calls.push_back("contrast_constrain_slope");
    EXPECT_EQ(zero, 0);
    // Added before the failure check, so a call that throws also moves the index into held.
    script.contrast_aggressiveness.push_back(aggressiveness);
    // Entry 0 is the frame mark set by cna_result, which the DRA call passes through unchanged.
    if (curve[0] == script.contrast_fail_frame) throw Failure("ContrastAdjust constrainSlope returned an error");
    std::vector<std::uint16_t> out(curve.begin(), curve.end());
    // Halves and adds one, leaving the mark in entry 0. On the plain CNA curve 1000 gives 501;
    // after DRA it gives 2000 / 2 + 1 = 1001. The two stages thus leave different values, and
    // their combination a third.
    for (std::size_t j = 1; j < out.size(); ++j) out[j] = static_cast<std::uint16_t>(out[j] / 2 + 1);
    return out;
  };
  calls.contrast_read_flags = [](ContrastContext &) {
    script.calls.push_back("contrast_read_flags");
    // The frame whose curve was constrained last.
    std::size_t frame = script.contrast_aggressiveness.size() - 1;
    bool held = frame < script.held.size() && script.held[frame];
    return std::array<bool, 4>{false, false, held, false};
  };
  return calls;
}

// A roll's log after its first line, which must be the roll's neutral: every
// roll, however short, leans its balances to the film's neutral.
std::string after_roll_neutral(const std::string &text) {
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // text begins with the prefix.
  EXPECT_EQ(text.rfind("OEM roll neutral: layer gains [", 0), 0u) << text;
  const std::size_t end = text.find('\n');
  // Text without a line break comes back whole, so a comparison with the expected stage lines
  // fails visibly instead of passing on an empty string.
  return end == std::string::npos ? text : text.substr(end + 1);
}

// A roll of frames on a ribbon of known samples, with the files that make
// the scene balance available.
class StageSequenceTest : public ::testing::Test {
 protected:
  // Gives every test a fresh script, a two-byte library file and an empty scene balance folder.
  // The scripted stages read neither, but without the folder the sequence returns nothing and
  // calls no stage. The settings keep their default switches, which have SCP and flesh on and CNA
  // off.
  void SetUp() override {
    script = Script{};
    resources_.write("oem/KorvelIMAu.dll", "MZ");
    std::filesystem::create_directories(resources_ / "oem/orvane/sba");
    settings_.resources_dir = resources_.path();
    colour_.density = density_table();
    colour_.polynomial = quorix24_polynomial();
    colour_.cube = unpack_cube_bytes(kOutputCubePoints, quorix3_output_cube_bytes());
  }

  // `count` frames of 200 rows by 300 columns, each a flat grey of its own.
  void make_frames(std::size_t count) {
    const std::size_t rows = 200 * count, columns = 300;
    ribbon_.assign(rows * columns * 3, 0);
    // With 900 samples to a row, dividing by 900 gives the row and by 200 more the frame. Frame 1
    // holds 8000, 8700 and 9400 in its three channels. The highest value stays within 16 bits for
    // up to twenty frames, whose last reaches 63400.
    for (std::size_t i = 0; i < ribbon_.size(); ++i)
      ribbon_[i] = static_cast<std::uint16_t>(5000 + 3000 * ((i / (columns * 3)) / 200) + 700 * (i % 3));
    // The view points into ribbon_. Changing samples in place afterwards is seen through it, but
    // assigning ribbon_ anew means that view_ and frames_ must be made again.
    view_ = RibbonView::row_major(ribbon_.data(), rows, columns, 3);
    std::vector<std::int64_t> centres;
    // The middle row of each frame: 100, 300 and 500 for three frames of 200 rows.
    for (std::size_t i = 0; i < count; ++i) centres.push_back(static_cast<std::int64_t>(200 * i + 100));
    frames_ = frame_boxes(view_, roll_windows(centres, std::nullopt, 200, static_cast<std::int64_t>(rows)));
  }

  // One frame of `rows` by `columns` whose samples change from one to the
  // next, so that reading part of a grid cell differs from reading all of it.
  void make_textured_frame(std::size_t rows, std::size_t columns) {
    ribbon_.assign(rows * columns * 3, 0);
    for (std::size_t i = 0; i < ribbon_.size(); ++i) {
      const std::size_t y = i / (columns * 3), x = (i / 3) % columns;
      // Neighbouring columns step by 7 modulo 11, so row 0 starts 6000, 8800, 7200 in the first
      // channel. The largest sample is 6000 + 4000 + 1400 = 11400, well inside 16 bits.
      ribbon_[i] = static_cast<std::uint16_t>(6000 + 400 * ((x * 7 + y * 3) % 11) + 700 * (i % 3));
    }
    view_ = RibbonView::row_major(ribbon_.data(), rows, columns, 3);
    const std::int64_t centre[] = {static_cast<std::int64_t>(rows / 2)};
    frames_ = frame_boxes(view_, roll_windows(centre, std::nullopt, static_cast<std::int64_t>(rows),
                                              static_cast<std::int64_t>(rows)));
  }

  // Runs the sequence with the scripted stages on the current frames. It empties the log first, so
  // log() speaks of the last run alone, but it leaves `script` as it is: counters and recorded
  // calls add up until a test resets it.
  std::optional<RollAnalysis> run(const RollSettings &settings, const std::optional<SbaMap> &map = std::nullopt) {
    log_.str("");
    return roll_run_oem_stages(settings, colour_, view_, frames_, {}, map, SbaRollOptions{}, scripted_calls(), log_);
  }

  std::string log() const { return log_.str(); }

  // The log after the roll's neutral, which comes first.
  std::string stages_log() const { return after_roll_neutral(log()); }

  // The balances the roll's lean makes of the scripted ones, with no stage
  // after it.
  std::vector<std::array<float, 3>> leaned_balances() {
    RollSettings settings = settings_;
    // DRA and contrast work on the CNA's curves, so switching off flesh and CNA leaves the scene
    // balance and the roll's lean.
    settings.flesh = false;
    settings.cna = false;
    // The extra run would otherwise leave its calls in the record the test is about to check.
    const Script kept = script;
    std::optional<RollAnalysis> analysis = run(settings);
    script = kept;
    EXPECT_TRUE(analysis.has_value());
    // A run without analysis gives an empty list, which callers catch by checking the size before
    // they index it.
    return analysis ? analysis->balance : std::vector<std::array<float, 3>>{};
  }

  TempDir resources_;
  RollSettings settings_;
  ColourSetup colour_;
  // Storage behind view_ and behind the views inside frames_.
  std::vector<std::uint16_t> ribbon_;
  RibbonView view_;
  std::vector<FrameBox> frames_;
  std::ostringstream log_;
};

// Looks through the calls made since `script` was last reset, whether they succeeded or threw.
bool called(const std::string &name) {
  return std::find(script.calls.begin(), script.calls.end(), name) != script.calls.end();
}

// Goes through all 32 combinations of the five switches and checks the calls made, the parts of
// the analysis and the report lines. Mask 12, for example, is CNA and DRA alone, where level 1000
// must come out as 2000.
TEST_F(StageSequenceTest, EverySwitchDecidesItsStageAlone) {
  make_frames(2);
  for (int mask = 0; mask < 32; ++mask) {
    SCOPED_TRACE("switch mask " + std::to_string(mask));
    script = Script{};
    RollSettings settings = settings_;
    settings.scp = mask & 1;
    // Converting to bool turns 2, 4, 8 or 16 into true, so the comparisons below can set a switch
    // directly against a yes or no.
    settings.flesh = mask & 2;
    settings.cna = mask & 4;
    settings.dra = mask & 8;
    settings.contrast = mask & 16;
    auto analysis = run(settings);
    ASSERT_TRUE(analysis.has_value());
    EXPECT_EQ(called("sba_load"), settings.scp);
    EXPECT_EQ(script.scp_seen.has_value(), settings.scp);
    EXPECT_TRUE(called("sba_analyze_roll"));
    EXPECT_EQ(called("flesh_load"), settings.flesh);
    EXPECT_EQ(called("cna_load"), settings.cna);
    // DRA and contrast need the CNA's curves to work on, so their own switches count for nothing
    // while CNA is off.
    EXPECT_EQ(called("dra_load"), settings.cna && settings.dra);
    EXPECT_EQ(called("contrast_load"), settings.cna && settings.contrast);
    EXPECT_EQ(analysis->frame_curves.has_value(), settings.cna);
    EXPECT_EQ(analysis->frame_tone.has_value(), settings.cna);
    const std::string text = log();
    EXPECT_EQ(text.find("OEM flesh:") != std::string::npos, settings.flesh);
    EXPECT_EQ(text.find("OEM AutoTone:") != std::string::npos, settings.cna);
    EXPECT_EQ(text.find("OEM CNA mean tone scale:") != std::string::npos, settings.cna);
    EXPECT_EQ(text.find("OEM DRA ranges:") != std::string::npos, settings.cna && settings.dra);
    // A stage that is off is skipped without a word: nothing warns here.
    EXPECT_EQ(text.find("WARNING"), std::string::npos);
    if (settings.cna) {
      // Level 1000 shows which stages touched the curve: 1000 from CNA alone, 501 with contrast,
      // 2000 with DRA, and 2000 / 2 + 1 = 1001 with both in that order. Contrast before DRA would
      // give 2000, as the scripted DRA ignores the values it receives.
      const float expected = settings.dra ? (settings.contrast ? 1001.0f : 2000.0f)
                                          : (settings.contrast ? 501.0f : 1000.0f);
      EXPECT_EQ((*analysis->frame_curves)[1][1000], expected);
    }
  }
}

TEST_F(StageSequenceTest, CallsTheStagesInOrder) {
  make_frames(2);
  RollSettings settings = settings_;
  settings.cna = true;
  ASSERT_TRUE(run(settings).has_value());
  // Flesh and CNA each finish the whole roll before the next stage loads. DRA and contrast are
  // both loaded first and then take turns frame by frame, each reading back its range or flags
  // straight after its own call, before the next frame replaces them.
  const std::vector<std::string> expected = {
      "sba_load", "sba_map_load", "sba_open", "sba_analyze_roll", "flesh_load", "flesh_analyze", "flesh_analyze", "cna_load",
      "cna_analyze", "cna_result", "cna_read_flag", "cna_analyze", "cna_result", "cna_read_flag", "dra_load",
      "contrast_load", "dra_generate_lut", "dra_read_range", "contrast_constrain_slope", "contrast_read_flags",
      "dra_generate_lut", "dra_read_range", "contrast_constrain_slope", "contrast_read_flags"};
  EXPECT_EQ(script.calls, expected);
  EXPECT_EQ(script.size_bound, kSbaImageRows * kSbaImageColumns);
  // The tone line has passed through both later stages: 1550 becomes 3100 and then 1551, while
  // 2200 is capped at 4095 and then becomes 2048.
  EXPECT_EQ(stages_log(),
            "OEM flesh: 0 of 2 frames shifted ()\n"
            "OEM DRA ranges: (12, 3900) (12, 3900)\n"
            "OEM AutoTone: 0 of 2 frames low aggressiveness (); ContrastAdjust held 0\n"
            "OEM CNA mean tone scale: 1000 -> 1001.0, 1550 -> 1551.0, 2200 -> 2048.0\n");
}

TEST_F(StageSequenceTest, FleshShiftsOnlyTheFramesItNames) {
  make_frames(3);
  // Taken before the shifts are scripted, as the balance each frame has when the flesh stage
  // begins.
  const std::vector<std::array<float, 3>> leaned = leaned_balances();
  ASSERT_EQ(leaned.size(), 3u);
  script.flesh_shifts = {{0, 0, 0}, {3, -2, 1}, {0, 0, 0}};
  auto analysis = run(settings_);
  ASSERT_TRUE(analysis.has_value());
  // The report counts frames from 1, so index 1 appears as 2.
  EXPECT_EQ(stages_log(), "OEM flesh: 1 of 3 frames shifted (2)\n");
  for (std::size_t i = 0; i < 3; ++i) {
    std::array<float, 3> expected = leaned[i];
    // The shift is added to the leaned balance with its fraction, not to the rounded copy the
    // stage was given.
    if (i == 1) expected = {expected[0] + 3, expected[1] - 2, expected[2] + 1};
    EXPECT_EQ(analysis->balance[i], expected) << "frame " << i;
    // The stage reads the leaned balance, packed.
    EXPECT_EQ(script.flesh_balances[i], pack_balance(leaned[i])) << "frame " << i;
  }
}

TEST(PackBalance, RoundsHalvesAwayFromZeroAndSaturates) {
  // Rounding halves to the even neighbour would give 0 here.
  EXPECT_EQ(pack_balance({0.5f, -20.0f, 30.4f}), (PackedBalance{1, -20, 30}));
  // The negative half must go to -1 and 20.5 to 21, which tells this rounding both from adding a
  // half and cutting down, and from rounding to even.
  EXPECT_EQ(pack_balance({-0.5f, 20.5f, -30.6f}), (PackedBalance{-1, 21, -31}));
}

// Breaks one stage at a time after a good scene balance. The run must still give an analysis, name
// the lost stage in a warning, and let the stages that do not depend on it carry on.
TEST_F(StageSequenceTest, FailingStagesWarnAndTheRollGoesOn) {
  struct Case {
    const char *name;
    void (*setup)(Script &);
    const char *expected_log;
    bool balance_shifted;
    bool has_curves;
  } cases[] = {
      {"flesh load", [](Script &s) { s.flesh_load_fails = true; },
       "WARNING: OEM flesh off (OEM flesh called an unhandled import: GetTickCount)\n"
       "OEM DRA ranges: (12, 3900) (12, 3900)\n"
       "OEM AutoTone: 0 of 2 frames low aggressiveness (); ContrastAdjust held 0\n"
       "OEM CNA mean tone scale: 1000 -> 1001.0, 1550 -> 1551.0, 2200 -> 2048.0\n",
       false, true},
      {"flesh on the second frame", [](Script &s) { s.flesh_shifts = {{5, 5, 5}, {1, 1, 1}}; s.flesh_fail_frame = 1; },
       "WARNING: OEM flesh off (emulated heap exhausted)\n"
       "OEM DRA ranges: (12, 3900) (12, 3900)\n"
       "OEM AutoTone: 0 of 2 frames low aggressiveness (); ContrastAdjust held 0\n"
       "OEM CNA mean tone scale: 1000 -> 1001.0, 1550 -> 1551.0, 2200 -> 2048.0\n",
       false, true},
      {"cna load", [](Script &s) { s.cna_load_fails = true; },
       "OEM flesh: 0 of 2 frames shifted ()\nWARNING: OEM CNA off (cna: 3 values, want 7)\n", false, false},
      {"cna on a frame", [](Script &s) { s.cna_fail_frame = 1; },
       "OEM flesh: 0 of 2 frames shifted ()\nWARNING: OEM CNA off (CNA analysis returned an error)\n", false, false},
      {"dra load", [](Script &s) { s.dra_load_fails = true; },
       "OEM flesh: 0 of 2 frames shifted ()\n"
       "WARNING: OEM DRA off (DRA load failed)\n"
       "OEM AutoTone: 0 of 2 frames low aggressiveness (); ContrastAdjust held 0\n"
       "OEM CNA mean tone scale: 1000 -> 501.0, 1550 -> 776.0, 2200 -> 1101.0\n",
       false, true},
      {"contrast load", [](Script &s) { s.contrast_load_fails = true; },
       "OEM flesh: 0 of 2 frames shifted ()\n"
       "WARNING: OEM ContrastAdjust off (ContrastAdjust settings out of range: 9)\n"
       "OEM DRA ranges: (12, 3900) (12, 3900)\n"
       "OEM AutoTone: 0 of 2 frames low aggressiveness (); ContrastAdjust held 0\n"
       "OEM CNA mean tone scale: 1000 -> 2000.0, 1550 -> 3100.0, 2200 -> 4095.0\n",
       false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    make_frames(2);
    script = Script{};
    // Measured before the case's failure is set up. The script comes back as it was, so the
    // failing run starts counting at frame 0.
    const std::vector<std::array<float, 3>> leaned = leaned_balances();
    ASSERT_EQ(leaned.size(), 2u);
    c.setup(script);
    RollSettings settings = settings_;
    settings.cna = true;
    auto analysis = run(settings);
    ASSERT_TRUE(analysis.has_value());
    // The tone line shows what was left running. Without DRA, 1550 gives 1550 / 2 + 1 = 776;
    // without contrast it gives 3100, and 2200 stays at the cap of 4095.
    EXPECT_EQ(stages_log(), c.expected_log);
    // In the case that fails on the second frame, the first had already been given a shift of 5.
    // That shift must be dropped too: the stage applies to the whole roll or not at all.
    EXPECT_EQ(analysis->balance[0], leaned[0]);
    // A CNA failure on one frame likewise takes the curves and tones from every frame, while
    // losing DRA or contrast keeps them.
    EXPECT_EQ(analysis->frame_curves.has_value(), c.has_curves);
    EXPECT_EQ(analysis->frame_tone.has_value(), c.has_curves);
  }
}

TEST_F(StageSequenceTest, DraFailingOnTheLastFrameRunsThePassAgainWithoutIt) {
  make_frames(3);
  script.dra_fail_frame = 2;
  // Indexed by constrain call. The first pass makes calls 0 and 1 before DRA throws on frame 2;
  // the second makes calls 2, 3 and 4, which read true, true and false. The report must say 2
  // held, counting nothing from the broken pass.
  script.held = {true, false, true, true, false, true};
  RollSettings settings = settings_;
  settings.cna = true;
  auto analysis = run(settings);
  ASSERT_TRUE(analysis.has_value());
  EXPECT_EQ(stages_log(),
            "OEM flesh: 0 of 3 frames shifted ()\n"
            "WARNING: OEM DRA off (DRA generateLut returned an error)\n"
            "OEM AutoTone: 0 of 3 frames low aggressiveness (); ContrastAdjust held 2\n"
            "OEM CNA mean tone scale: 1000 -> 501.0, 1550 -> 776.0, 2200 -> 1101.0\n");
  // Every curve comes from CNA and ContrastAdjust alone: 1000 / 2 + 1.
  for (const ToneCurve &curve : *analysis->frame_curves) EXPECT_EQ(curve[1000], 501.0f);
  // All three belong to the first pass, the last being the one that threw. The second pass does
  // not try DRA again.
  EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "dra_generate_lut"), 3);
}

TEST_F(StageSequenceTest, ContrastFailingMidwayRunsThePassAgainWithoutIt) {
  make_frames(3);
  script.contrast_fail_frame = 1;
  RollSettings settings = settings_;
  settings.cna = true;
  auto analysis = run(settings);
  ASSERT_TRUE(analysis.has_value());
  // The broken pass had already read ranges for two frames. Exactly three ranges in the line,
  // after the warning, show that those were thrown away and not added to.
  EXPECT_NE(log().find("WARNING: OEM ContrastAdjust off (ContrastAdjust constrainSlope returned an error)\n"
                       "OEM DRA ranges: (12, 3900) (12, 3900) (12, 3900)\n"),
            std::string::npos)
      << log();
  // Frame 0 had been constrained to 1001 in the first pass; 2000 shows that its curve was made
  // again from the CNA's.
  for (const ToneCurve &curve : *analysis->frame_curves) EXPECT_EQ(curve[1000], 2000.0f);
}

// A frame is low when either sign says so. Frame 1 has the flag and a wide histogram, frame 2 has
// no flag but all its counts in one bin, and frame 0 has neither.
TEST_F(StageSequenceTest, LowAggressivenessFromTheFlagOrTheHistogram) {
  make_frames(3);
  std::vector<std::uint32_t> one_bin(kCurveLength, 0);
  one_bin[2000] = 100000;
  script.low_flags = {false, true, false};
  script.histograms = {{}, {}, one_bin};
  RollSettings settings = settings_;
  settings.cna = true;
  auto analysis = run(settings);
  ASSERT_TRUE(analysis.has_value());
  EXPECT_NE(log().find("OEM AutoTone: 2 of 3 frames low aggressiveness (2, 3); ContrastAdjust held 0\n"),
            std::string::npos);
  EXPECT_EQ((*analysis->frame_tone)[0].aggressiveness, 2);
  EXPECT_EQ((*analysis->frame_tone)[1].aggressiveness, 1);
  EXPECT_EQ((*analysis->frame_tone)[2].aggressiveness, 1);
  // The contrast stage is handed the same levels as are kept in the analysis, once for each frame
  // and in frame order.
  EXPECT_EQ(script.contrast_aggressiveness, (std::vector<std::int32_t>{2, 1, 1}));
}

TEST(Aggressiveness, FromTheHistogramSpread) {
  // The one histogram is changed step by step, so counts set earlier stay in place until they are
  // overwritten.
  std::vector<std::uint32_t> h(kCurveLength, 0);
  EXPECT_EQ(aggressiveness_from_histogram(h), 1);  // no counts
  h[7] = 1;
  EXPECT_EQ(aggressiveness_from_histogram(h), 1);  // one count
  h[7] = 500;
  EXPECT_EQ(aggressiveness_from_histogram(h), 1);  // all in one bin: no spread
  h[8] = 500;
  EXPECT_EQ(aggressiveness_from_histogram(h), 1);  // neighbours: deviation about 0.5
  // Cleared so that just bins 7 and 10 hold counts. Their mean is 8.5 and each lies 1.5 from it,
  // against 0.5 for neighbouring bins, so the limit between levels 1 and 2 falls somewhere between
  // those two deviations.
  h[8] = 0;
  h[10] = 500;
  EXPECT_EQ(aggressiveness_from_histogram(h), 2);  // three bins apart: deviation 1.5
}

// The scene balance is the one stage the sequence cannot do without: wherever it fails, there is
// no analysis, one line says why, and no later stage is loaded even with its switch on.
TEST_F(StageSequenceTest, SceneBalanceFailureGivesNoAnalysis) {
  struct Case {
    const char *name;
    void (*setup)(Script &);
    const char *expected_log;
  } cases[] = {
      {"key map", [](Script &s) { s.map_fails = true; },
       "OEM SBA failed, using the roll balance: sba.map: No such file or directory\n"},
      {"library start-up", [](Script &s) { s.open_fails = true; },
       "OEM SBA failed, using the roll balance: KorvelIMAu.dll: its start-up failed\n"},
      {"roll analysis", [](Script &s) { s.sba_fails = true; },
       "OEM SBA failed, using the roll balance: Sba failed, return code 0x5\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    make_frames(2);
    script = Script{};
    c.setup(script);
    RollSettings settings = settings_;
    settings.cna = true;
    EXPECT_FALSE(run(settings).has_value());
    // Compares the whole log, because the roll's neutral is not reported when there are no
    // balances to lean.
    EXPECT_EQ(log(), c.expected_log);
    EXPECT_FALSE(called("flesh_load"));
    EXPECT_FALSE(called("cna_load"));
  }
}

// Having nothing to run is not a failure: a switch that is off, a missing folder, a plain file in
// its place or an empty roll each give no analysis and no message.
TEST_F(StageSequenceTest, WithoutItsFilesOrSwitchTheAnalysisIsSilent) {
  make_frames(2);
  {
    RollSettings settings = settings_;
    settings.sba = false;
    EXPECT_FALSE(run(settings).has_value());
  }
  std::filesystem::remove_all(resources_ / "oem/orvane/sba");
  EXPECT_FALSE(run(settings_).has_value());
  resources_.write("oem/orvane/sba", "");  // a file, not a folder
  EXPECT_FALSE(run(settings_).has_value());
  EXPECT_EQ(log(), "");
  // The script is not reset between the runs above, so this covers all three of them, whereas the
  // log holds the last one alone.
  EXPECT_TRUE(script.calls.empty());
  // No frames: nothing either.
  std::filesystem::remove(resources_ / "oem/orvane/sba");
  // The plain file written above had to be removed first, since a directory cannot be created over
  // it.
  std::filesystem::create_directories(resources_ / "oem/orvane/sba");
  frames_.clear();
  EXPECT_FALSE(run(settings_).has_value());
  EXPECT_EQ(log(), "");
}

// The tables are optional: a failed load is reported and the scene balance then runs with no SCP
// options at all.
TEST_F(StageSequenceTest, ScpFailureGoesOnWithoutTables) {
  make_frames(2);
  script.scp_fails = true;
  ASSERT_TRUE(run(settings_).has_value());
  EXPECT_FALSE(script.scp_seen.has_value());
  // Checked at the start of the whole log, as this message comes before the roll's neutral.
  EXPECT_EQ(log().rfind("OEM SCP stage off: ", 0), 0u) << log();
}

// A key map given by the caller replaces the loading step, and the same map must reach sba_open.
TEST_F(StageSequenceTest, KeptKeyMapIsUsedWithoutLoading) {
  make_frames(1);
  ASSERT_TRUE(run(settings_, SbaMap("sba-kept.dpi")).has_value());
  EXPECT_FALSE(called("sba_map_load"));
  EXPECT_EQ(script.map_seen, SbaMap("sba-kept.dpi"));
}

TEST_F(StageSequenceTest, ScpTablesReachTheLaterStagesAndTheReport) {
  make_frames(2);
  script.build_scp = true;
  auto analysis = run(settings_);
  ASSERT_TRUE(analysis.has_value());
  ASSERT_TRUE(analysis->scp_luts.has_value());
  // Each figure is a table's value at 2048 divided by 2048: 2048, 1024 and 3072 give 1.0, 0.5 and
  // 1.5.
  EXPECT_NE(log().find("OEM SCP gains at RPD 2048: [1.0, 0.5, 1.5]\n"), std::string::npos) << log();
  // The flesh stage sees the analysis image through the tables: green halved.
  AnalysisImage plain = oem_sba_frame_image(frames_[0].view, colour_.polynomial, colour_.density, kSbaImageRows,
                                            kSbaImageColumns);
  // Whole-number division rounds down just as the scripted table's i / 2 does, so the match is
  // exact for odd samples too.
  EXPECT_EQ(script.first_samples[0], plain.samples[1] / 2);
}

// Needs the textured frame: on the flat frames of make_frames a patch and a whole cell would
// average to the same value, and a mix-up between the stages would go unseen.
TEST_F(StageSequenceTest, CnaReadsAPatchOfEveryCellAndTheOtherStagesWholeCells) {
  // Cells of 5 × 5 samples: the CNA's patch of 2 × 2 is part of each.
  make_textured_frame(5 * kSbaImageRows, 5 * kSbaImageColumns);
  for (const bool scp : {false, true}) {
    SCOPED_TRACE(scp ? "with SCP tables" : "without SCP tables");
    // Without the reset the images of the first round would still be there and the size checks
    // below would find two.
    script = Script{};
    script.build_scp = scp;
    RollSettings settings = settings_;
    settings.scp = settings.flesh = settings.cna = true;
    ASSERT_TRUE(run(settings).has_value());
    const AnalysisImage whole = oem_sba_frame_image(frames_[0].view, colour_.polynomial, colour_.density,
                                                    kSbaImageRows, kSbaImageColumns);
    const AnalysisImage patch = oem_sba_frame_image(frames_[0].view, colour_.polynomial, colour_.density,
                                                    kSbaImageRows, kSbaImageColumns, kCnaSampleWindow);
    // Makes sure that the two ways of sampling really differ on this frame, without which the
    // comparisons below would prove nothing.
    ASSERT_NE(whole.samples, patch.samples);
    ASSERT_EQ(script.cna_images.size(), 1u);
    ASSERT_EQ(script.flesh_images.size(), 1u);
    // Puts the expected image through the same tables as the stages' input, so both rounds can
    // share the comparisons.
    const auto tables = [&](const AnalysisImage &image) {
      return scp ? oem_scp_apply(image, scripted_tables()) : image;
    };
    EXPECT_EQ(script.cna_images[0].samples, tables(patch).samples);
    EXPECT_EQ(script.flesh_images[0].samples, tables(whole).samples);
  }
}

// Calls the sequence without scripted stages or a log, so the real stages run and their messages
// go to standard error.
TEST_F(StageSequenceTest, RealStagesFailWithTheirOwnErrors) {
  make_frames(2);
  // Without the scene-balance parameter folder the key map cannot be read.
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(roll_run_oem_stages(settings_, colour_, view_, frames_, {}, std::nullopt, SbaRollOptions{}).has_value());
  std::string text = ::testing::internal::GetCapturedStderr();
  const std::string sba = (resources_ / "oem/orvane/sba").string();
  // Two failures in one run: the missing SCP table is reported and passed over, then the missing
  // key map ends the analysis.
  EXPECT_EQ(text, "OEM SCP stage off: " + (resources_ / "oem/orvane/sba/SCPLut").string() +
                      "/SCPLut-scanner-prod-gen-default-default-default.dpi: No such file or directory\n"
                      "OEM SBA failed, using the roll balance: " + sba + "/SbaDPI: No such file or directory\n");

  // With the key map there, the emulated scene balance fails on the library
  // it must run, which this fixture's resource folder holds only as a stub.
  resources_.write("oem/orvane/sba/SbaDPI/sba.map", "mapping\n");
  RollSettings settings = settings_;
  // Leaves the scene balance failure as the only message to compare.
  settings.scp = false;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(roll_run_oem_stages(settings, colour_, view_, frames_, {}, std::nullopt, SbaRollOptions{}).has_value());
  // The fixture's library holds just the two bytes "MZ", so the file ends before offset 0x3c,
  // where a PE file keeps the position of its header.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "OEM SBA failed, using the roll balance: " +
                                                          (resources_ / "oem/KorvelIMAu.dll").string() +
                                                          ": PE truncated at 0x3c\n");
}

// The real stages on the shipped scene-balance folder: an imaging library
// whose balance routine never returns is stopped at the call limit and the
// roll goes on with its own balance and the stage's warning; the imaging
// library of the build balances every frame without one.
TEST_F(StageSequenceTest, TheShippedSceneBalanceRunsAndAHungRoutineIsStopped) {
  make_frames(2);
  namespace fs = std::filesystem;
  // The fixture has already created this folder, so the copy goes into an existing one.
  fs::copy(KORVEL_SHIPPED_SBA, resources_ / "oem/orvane/sba",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  RollSettings settings = settings_;
  // Leaves the lean as the only step after the scene balance, so the text captured below is not
  // mixed with other stages' reports.
  settings.flesh = false;
  settings.cna = false;
  const char *old = std::getenv("KORVEL_EMU_TIMEOUT");
  // Copied at once, because the pointer from getenv may no longer hold the old value after setenv.
  const std::string kept = old == nullptr ? "" : old;
  ::setenv("KORVEL_EMU_TIMEOUT", "0.05", 1);

  fs::copy_file(KORVEL_SBA_LOOP_DLL, resources_ / "oem/KorvelIMAu.dll", fs::copy_options::overwrite_existing);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(roll_run_oem_stages(settings, colour_, view_, frames_, {}, std::nullopt, SbaRollOptions{}).has_value());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "OEM SBA failed, using the roll balance: emulated Sba ran past its limit of 0.05 s (KORVEL_EMU_TIMEOUT)\n");

  // A variable that was not set is removed again rather than set to an empty string. This has to
  // come before the second run, which would otherwise work under the limit of 0.05 s.
  if (old == nullptr) {
    ::unsetenv("KORVEL_EMU_TIMEOUT");
  } else {
    ::setenv("KORVEL_EMU_TIMEOUT", kept.c_str(), 1);
  }
  fs::copy_file(KORVEL_IMAU_DLL, resources_ / "oem/KorvelIMAu.dll", fs::copy_options::overwrite_existing);
  ::testing::internal::CaptureStderr();
  const std::optional<RollAnalysis> analysis =
      roll_run_oem_stages(settings, colour_, view_, frames_, {}, std::nullopt, SbaRollOptions{});
  // Nothing after the roll's neutral means that no stage gave a warning.
  EXPECT_EQ(after_roll_neutral(::testing::internal::GetCapturedStderr()), "");
  ASSERT_TRUE(analysis.has_value());
  ASSERT_EQ(analysis->balance.size(), 2u);
  // The two frames are flat greys of different density: each gets its own.
  EXPECT_NE(analysis->balance[0], analysis->balance[1]);
  EXPECT_FALSE(analysis->scp_luts.has_value());
}

// The real CNA and DRA stages on the shipped folders and the imaging
// library of the build: every frame gets its table and its range, and
// neither stage is switched off.
TEST_F(StageSequenceTest, TheShippedCnaAndDraRunOnEveryFrame) {
  make_frames(3);
  namespace fs = std::filesystem;
  for (const char *folder : {"sba", "cna", "dra"})
    fs::copy(fs::path(KORVEL_SHIPPED_ORVANE) / folder, resources_ / "oem/orvane" / folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy_file(KORVEL_IMAU_DLL, resources_ / "oem/KorvelIMAu.dll", fs::copy_options::overwrite_existing);
  RollSettings settings = settings_;
  // Flesh and contrast are left out, so their parameter folders need not be copied.
  settings.flesh = false;
  settings.contrast = false;
  settings.cna = true;
  settings.dra = true;
  ::testing::internal::CaptureStderr();
  const std::optional<RollAnalysis> analysis =
      roll_run_oem_stages(settings, colour_, view_, frames_, {}, std::nullopt, SbaRollOptions{});
  const std::string text = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(analysis.has_value());
  EXPECT_EQ(text.find("WARNING: OEM CNA"), std::string::npos) << text;
  EXPECT_EQ(text.find("WARNING: OEM DRA"), std::string::npos) << text;
  const std::size_t ranges = text.find("OEM DRA ranges: ");
  ASSERT_NE(ranges, std::string::npos) << text;
  const std::string line = text.substr(ranges, text.find('\n', ranges) - ranges);
  // The report writes one bracketed pair for each frame and its heading has no bracket, so
  // counting opening brackets counts the frames that got a range.
  EXPECT_EQ(std::count(line.begin(), line.end(), '('), 3) << line;
  ASSERT_TRUE(analysis->frame_curves.has_value());
  EXPECT_EQ(analysis->frame_curves->size(), 3u);
}

// The real flesh stage on the shipped folders and the imaging library of
// the build: of three frames the one with a patch of other colour, whose
// balanced surround reads as skin, is shifted, the same in every channel,
// and the flat ones keep the scene balance; a flesh folder the stage cannot
// run gives its warning and the scene balance alone.
TEST_F(StageSequenceTest, TheShippedFleshStageShiftsTheFrameWithSkin) {
  make_frames(3);
  // Rows 260 to 339 lie inside the second frame, which covers rows 200 to 399. The patch holds
  // 6000, 8000 and 10000 against the frame's own 8000, 8700 and 9400. It is written straight into
  // ribbon_, where the existing views pick it up.
  for (std::size_t y = 260; y < 340; ++y)
    for (std::size_t x = 100; x < 200; ++x)
      for (std::size_t c = 0; c < 3; ++c) ribbon_[(y * 300 + x) * 3 + c] = static_cast<std::uint16_t>(6000 + 2000 * c);
  namespace fs = std::filesystem;
  for (const char *folder : {"sba", "flesh"})
    fs::copy(fs::path(KORVEL_SHIPPED_ORVANE) / folder, resources_ / "oem/orvane" / folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy_file(KORVEL_IMAU_DLL, resources_ / "oem/KorvelIMAu.dll", fs::copy_options::overwrite_existing);
  RollSettings settings = settings_;
  settings.cna = false;
  settings.dra = false;
  settings.contrast = false;
  // Runs the real stages with a log of its own in place of standard error. It changes the shared
  // settings, so the flesh switch is set anew on each call.
  const auto run_real = [&](bool flesh, std::string &text) {
    settings.flesh = flesh;
    std::ostringstream log;
    const std::optional<RollAnalysis> analysis = roll_run_oem_stages(
        settings, colour_, view_, frames_, {}, std::nullopt, SbaRollOptions{}, oem_stage_calls(), log);
    text = log.str();
    return analysis;
  };
  std::string text;
  // The baseline, with the flesh stage off: scene balance and lean alone, from the same samples.
  const std::optional<RollAnalysis> plain = run_real(false, text);
  ASSERT_TRUE(plain.has_value());
  const std::optional<RollAnalysis> shifted = run_real(true, text);
  ASSERT_TRUE(shifted.has_value());
  EXPECT_EQ(after_roll_neutral(text), "OEM flesh: 1 of 3 frames shifted (2)\n");
  EXPECT_EQ(shifted->balance[0], plain->balance[0]);
  EXPECT_EQ(shifted->balance[2], plain->balance[2]);
  const float shift = shifted->balance[1][0] - plain->balance[1][0];
  EXPECT_NE(shift, 0.0f);
  // The flesh stage returns whole numbers, so the difference it makes to a balance must have no
  // fraction.
  EXPECT_EQ(shift, std::trunc(shift));
  for (std::size_t k = 1; k < 3; ++k) EXPECT_EQ(shifted->balance[1][k] - plain->balance[1][k], shift) << k;

  resources_.write("oem/orvane/flesh/FleshDPI/flesh-srcType-metric-default-default.dpi",
                   "useAdvanced = 1\noneDTable = 1\n");
  const std::optional<RollAnalysis> refused = run_real(true, text);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(after_roll_neutral(text).rfind("WARNING: OEM flesh off (", 0), 0u) << text;
  // Compares all three frames: a refused stage must leave no trace in any balance.
  EXPECT_EQ(refused->balance, plain->balance);
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

// The engines run the same sequence; the premium one always with CNA.
TEST_F(StageSequenceTest, PremiumRunsCnaWhateverTheSwitch) {
  make_frames(2);
  // Must outlive its use by the engines, since replace_oem_stage_calls is given its address.
  const OemStageCalls calls = scripted_calls();
  const OemStageCalls *previous = replace_oem_stage_calls(&calls);
  RollInput input;
  for (EngineKind kind : {EngineKind::quorix3, EngineKind::quorix3premium}) {
    script = Script{};
    RollSettings settings = settings_;
    // Set off for both engines, so that curves can come only from the premium engine's own choice.
    settings.cna = false;
    ::testing::internal::CaptureStderr();
    auto analysis = engine_for(kind)->analyse_roll(settings, colour_, view_, frames_, {}, input);
    const std::string text = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(analysis.has_value());
    const bool premium = kind == EngineKind::quorix3premium;
    EXPECT_EQ(called("cna_load"), premium);
    // DRA and contrast are on by default, so they follow the CNA: both run in the premium engine
    // and neither in the other.
    EXPECT_EQ(called("dra_load"), premium);
    EXPECT_EQ(called("contrast_load"), premium);
    EXPECT_EQ(analysis->frame_curves.has_value(), premium);
    EXPECT_EQ(text.find("OEM AutoTone") != std::string::npos, premium) << text;
  }
  // `calls` ends with this test, so the pointer kept by the sequence has to be put back before it
  // goes.
  replace_oem_stage_calls(previous);
}

}  // namespace
}  // namespace korvel
