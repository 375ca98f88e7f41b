// `pf_frame`: boxes to crops, the cut, the assembly with the chosen engine,
// the reply and the installed placement. The cut writes a small ribbon of
// known samples so that the assembly runs on a real mapped file.
#include "frame_placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "c_strings.h"
#include "json_reader.h"
#include "korvel_invert.h"
#include "open_state.h"
#include "roll_fixtures.h"
#include "scripted_roll.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using testing::TempDir;

const std::filesystem::path kAssets = KORVEL_ASSETS_DIR;

// Copies the reply into a string before handing it back to pf_free_string, so the pointer passed
// in must not be used afterwards. Each call takes over one reply.
std::string take(char *reply) {
  std::string text = reply;
  pf_free_string(reply);
  return text;
}

// The progress callback is a plain function with no context argument, so the steps go into one
// list shared by every test. SetUp empties it, and a test that wants only part of a run clears it
// again.
std::vector<std::pair<std::string, double>> &progress_steps() {
  static std::vector<std::pair<std::string, double>> steps;
  return steps;
}

// The receiver owns the step text: it is copied into the list first and freed second, and the cast
// is needed because the callback gets it as const. Swapping the two lines would read freed memory.
void record_progress(const char *step, double fraction) {
  progress_steps().emplace_back(step, fraction);
  pf_free_string(const_cast<char *>(step));
}

// Sets the right and bottom edges to the full size and leaves the other fields at their defaults.
// The path need not exist, because the scripted cut only uses the number of scans.
Scan make_scan(const std::string &name, std::uint64_t w, std::uint64_t h) {
  Scan scan;
  scan.path = "/rolls/" + name;
  scan.w = w;
  scan.h = h;
  scan.right = w;
  scan.bottom = h;
  return scan;
}

// What the scripted cut saw.
struct CutLog {
  std::vector<Crop> crops;
  int calls = 0;
};
// Global because the cutter is a free function. It outlives a test, so SetUp resets it, and a test
// that counts calls over several requests resets it before each one.
CutLog cut_log;

// Writes a ribbon of one 200-row frame per scan, 300 columns wide, and
// reports the way the real cut does.
FrameCut scripted_cut(const RollSettings &settings, const std::vector<Scan> &scans, const std::vector<Crop> &crops,
                      const Progress &progress, const std::filesystem::path &) {
  cut_log.crops = crops;
  ++cut_log.calls;
  // These fractions are on the cut's own scale of 0 to 1. The caller squeezes them into the first
  // part of the whole run, so the recorded values differ from the ones given here.
  progress.report("Framing 2/2", 0.0);
  progress.report("Rendering preview", 0.5);
  // Sample i is made of a slow ramp plus an offset of 2000 per position within a group of three:
  // sample 4 gives 4000 + 1 + 2000 = 6001. The largest value is 12999, well inside 16 bits. The
  // second function gives even frames rotation 0 and odd ones 270, which the replies must repeat.
  FrameCut cut = testing::ribbon_cut(
      settings.work_dir, scans.size(), 200, 300,
      [](std::size_t i) { return static_cast<std::uint16_t>(4000 + (i / 3) % 5000 + 2000 * (i % 3)); },
      [](std::size_t i) { return i % 2 == 0 ? 0 : 270; });
  progress.report("Done", 1.0);
  return cut;
}

FrameCut failing_cut(const RollSettings &, const std::vector<Scan> &, const std::vector<Crop> &, const Progress &,
                     const std::filesystem::path &) {
  throw Failure("/rolls/b.dng: changed since the folder was opened");
}

// Every test starts with an open roll of two scans, not yet placed, and with its own copy of the
// profiles, so a test may delete one without touching the shared assets.
class FramePlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cut_log = CutLog{};
    progress_steps().clear();
    std::filesystem::create_directories(resources_ / "profiles");
    std::filesystem::copy_file(kAssets / "profiles/rpd.pf", resources_ / "profiles/rpd.pf");
    std::filesystem::copy_file(kAssets / "profiles/rpd_24.pf", resources_ / "profiles/rpd_24.pf");
    // One scan lies wide and the other stands tall, so crop edges computed with width and height
    // swapped, or against the wrong scan, come out different.
    install_roll({make_scan("a.dng", 6000, 4000), make_scan("b.dng", 4000, 6000)});
  }
  // The open roll belongs to the process, not to the fixture. It is closed here because TearDown
  // runs before the temporary folders, which are members, are destroyed.
  void TearDown() override { pf_close(); }

  void install_roll(std::vector<Scan> scans, bool colour_lock = false) {
    OpenRoll roll = testing::scripted_open_roll(resources_.path(), work_.path());
    roll.scans = std::move(scans);
    roll.colour_lock = colour_lock;
    testing::install_open_roll(std::move(roll));
  }

  Json place(const char *boxes, const char *engine, const FrameCutter &cut = scripted_cut) {
    return place_frames_with(boxes, engine, Progress(record_progress), cut);
  }

  // Turns a Failure into text so that refusals and replies can be compared alike. Other exception
  // types pass through and fail the test.
  std::string place_text(const char *boxes, const char *engine, const FrameCutter &cut = scripted_cut) {
    try {
      return write_json(place(boxes, engine, cut));
    } catch (const Failure &failure) {
      return std::string("failure: ") + failure.what();
    }
  }

  TempDir resources_;
  TempDir work_;
};

// Compared as text with the serialised reply, so the order of the keys and of the engines matters
// as well as the values.
const char *kEngines =
    R"([{"about":"Scene balance per frame. Same as Trelion with Color Correction and Scene Balance on.","adjustable":true,"id":"quorix3","name":"Quorix 3"},)"
    R"({"about":"Contrast and range fitted to each frame.","adjustable":true,"id":"quorix3premium","name":"Quorix 3 Premium"},)"
    R"({"about":"Better for non traditional rolls like Phoenix or expired film.","adjustable":true,"id":"quorix24","name":"Quorix 2.4"}])";

TEST_F(FramePlacementTest, RepliesWithRotationsAndEnginesAndInstallsThePlacement) {
  EXPECT_EQ(place_text("[[0.9, 0.8, 0.1, 0.2, 1.5], [-0.5, 0, 1.5, 1]]", "quorix3premium"),
            std::string(R"({"adjustable":true,"engine":"quorix3premium","engines":)") + kEngines +
                R"(,"frames":[{"rotate":0},{"rotate":270}],"ok":true})");
  ASSERT_EQ(cut_log.crops.size(), 2u);
  const Crop &first = cut_log.crops[0];
  // The box gives its edges as left, top, right, bottom, here in reverse order, and they come out
  // sorted: 0.1 and 0.9 of 6000 are 600 and 5400, 0.2 and 0.8 of 4000 are 800 and 3200.
  EXPECT_EQ(first.left, 600u);
  EXPECT_EQ(first.right, 5400u);
  EXPECT_EQ(first.top, 800u);
  EXPECT_EQ(first.bottom, 3200u);
  EXPECT_EQ(first.angle, 1.5f);
  // The edges -0.5 and 1.5 lie outside the scan and are clamped to it, giving 0 and 4000.
  EXPECT_EQ(cut_log.crops[1].left, 0u);
  EXPECT_EQ(cut_log.crops[1].right, 4000u);

  RollSnapshot snapshot = snapshot_open_roll();
  EXPECT_EQ(snapshot.frames.engine, EngineId::quorix3premium);
  EXPECT_EQ(snapshot.frames.frame_widths, (std::vector<std::uint64_t>{200, 200}));
  ASSERT_NE(snapshot.frames.roll_input, nullptr);
  ASSERT_NE(snapshot.frames.cut_roll, nullptr);
  const CutRoll &roll = *snapshot.frames.cut_roll;
  EXPECT_EQ(roll.engine->kind(), EngineKind::quorix3premium);
  // Windows are counted in ribbon rows and the end is exclusive, so the second frame starts at 200
  // where the first one ends. The centres below are their midpoints, 100 and 300.
  EXPECT_EQ(roll.windows, (std::vector<FrameWindow>{{0, 200}, {200, 400}}));
  EXPECT_EQ(roll.input.frame_widths, (std::vector<std::uint64_t>{200, 200}));
  EXPECT_EQ(roll.input.prescan_centres, (std::vector<std::int64_t>{100, 300}));
  EXPECT_TRUE(roll.colour.has_value());
  EXPECT_FALSE(roll.colour_lock.load());

  // Every later assembly of this placement starts from the same roll input.
  std::vector<std::size_t> frames{1};
  // The engine passed in wins over the one the roll was placed with, and only the chosen frame's
  // centre is listed: index 1 gives 300.
  RollInput input = make_roll_input(snapshot, frames, EngineId::quorix24);
  EXPECT_EQ(input.frame_centres, (std::vector<std::int64_t>{300}));
  EXPECT_EQ(input.engine, EngineKind::quorix24);
}

TEST_F(FramePlacementTest, ProgressIsMappedOverCuttingAndAssembly) {
  place("[[0,0,1,1],[0,0,1,1]]", "quorix3");
  // The cut's fractions are multiplied by 0.8, so 0.5 becomes 0.4 and its closing 1.0 becomes 0.8.
  // Assembly fills the rest, which is why "Done" appears twice.
  const std::vector<std::pair<std::string, double>> expected = {
      {"Framing 2/2", 0.0}, {"Rendering preview", 0.4}, {"Done", 0.8}, {"Preparing the previews", 0.9}, {"Done", 1.0}};
  ASSERT_EQ(progress_steps().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(progress_steps()[i].first, expected[i].first);
    EXPECT_DOUBLE_EQ(progress_steps()[i].second, expected[i].second);
  }
}

TEST_F(FramePlacementTest, UnknownEngineIdsRunQuorix3) {
  // Ids are matched with regard to case, so "QUORIX24" is unknown too. An unknown id is no error:
  // the reply and the stored placement both name the engine that really ran.
  for (const char *id : {"fast", "QUORIX24", ""}) {
    Json reply = place("[[0,0,1,1],[0,0,1,1]]", id);
    EXPECT_EQ(reply["engine"], "quorix3") << id;
    EXPECT_EQ(snapshot_open_roll().frames.engine, EngineId::quorix3);
  }
}

TEST_F(FramePlacementTest, WithoutProfilesNothingIsAdjustable) {
  // Only rpd.pf is removed. The first two engines depend on it, while quorix24 stays adjustable
  // because rpd_24.pf is still there. Placing still succeeds, but the cut roll carries no colour.
  std::filesystem::remove(resources_ / "profiles/rpd.pf");
  Json reply = place("[[0,0,1,1],[0,0,1,1]]", "quorix3");
  EXPECT_EQ(reply["adjustable"], false);
  EXPECT_EQ(reply["engines"][0]["adjustable"], false);
  EXPECT_EQ(reply["engines"][1]["adjustable"], false);
  EXPECT_EQ(reply["engines"][2]["adjustable"], true);
  EXPECT_FALSE(snapshot_open_roll().frames.cut_roll->colour.has_value());
}

TEST_F(FramePlacementTest, FailuresLeaveTheFramesNotPlaced) {
  // Places the frames successfully first, so that the failures below have an existing placement to
  // take away.
  place("[[0,0,1,1],[0,0,1,1]]", "quorix3");
  struct Case {
    const char *boxes;
    FrameCutter cut;
    std::string expected;
  } cases[] = {
      {"[[0,0,1,1]]", scripted_cut, "failure: 1 boxes for 2 scans"},
      {"[[0,0,1,1],[0,0,1,1]]", failing_cut, "failure: /rolls/b.dng: changed since the folder was opened"},
      {"[[0,0,1,1],[0,\"a\"]]", scripted_cut, ""},
  };
  for (const Case &c : cases) {
    const std::string text = place_text(c.boxes, "quorix3", c.cut);
    if (c.expected.empty()) {
      // Searching from position 0 makes this a test of how the message begins, leaving the rest of
      // the parser's wording open.
      EXPECT_EQ(text.rfind("failure: invalid type: string \"a\", expected", 0), 0u) << text;
      continue;  // a request that cannot be read changes nothing
    }
    EXPECT_EQ(text, c.expected);
    // Used as a probe: this error shows that the roll is still open but the earlier placement is
    // gone.
    EXPECT_EQ(take(pf_pick_neutral(0, "null", 0.5, 0.5)), R"({"error":"the frames are not placed yet","ok":false})");
  }
}

// The second scan is 4000 pixels wide and 6000 high.
TEST_F(FramePlacementTest, BoxesThatAreNotFourEdgesAndAnAngleOnTheirScanAreRefused) {
  // Edges may lie between -1 and 2, so -1.01 and 2.5 are refused. 1e308 still fits a double and
  // reaches that check, whereas 1e400 already fails in the parser, at column 30, its last digit.
  struct Case {
    const char *box;
    const char *expected;
  } cases[] = {
      {"[0.3, 0.4]", "box 2 has 2 values, not 4 or 5"},
      {"[]", "box 2 has 0 values, not 4 or 5"},
      {"[0.5]", "box 2 has 1 value, not 4 or 5"},
      {"[0, 0, 1, 1, 2, 99]", "box 2 has 6 values, not 4 or 5"},
      {"[0, 0, 1e308, 1]", "box 2 reaches beyond its scan by more than the scan's size"},
      {"[-1.01, 0, 1, 1]", "box 2 reaches beyond its scan by more than the scan's size"},
      {"[0, 0, 1, 2.5, 0]", "box 2 reaches beyond its scan by more than the scan's size"},
      {"[0, 0, 1, 1, 1e308]", "box 2 is turned by more than 45 degrees"},
      {"[0, 0, 1, 1, -45.01]", "box 2 is turned by more than 45 degrees"},
      {"[0.5, 0, 0.5, 1]", "box 2 covers no pixel of its scan"},
      {"[1.2, 0.1, 1.9, 0.9, 3]", "box 2 covers no pixel of its scan"},  // wholly beside it
      {"[0.1, 0.5, 0.9, 0.50005]", "box 2 covers no pixel of its scan"},   // 0.3 of a pixel high
      {"[0, 0, 1, 1e400]", "number out of range at line 1 column 30"},
  };
  for (const Case &c : cases) {
    // Cleared for each box, so that a count of zero proves this request was refused before any
    // cutting began.
    cut_log = CutLog{};
    EXPECT_EQ(place_text((std::string("[[0, 0, 1, 1], ") + c.box + "]").c_str(), "quorix3"),
              std::string("failure: ") + c.expected);
    EXPECT_EQ(cut_log.calls, 0) << c.box;
  }
  // What the box editor makes: reaching beyond the scan, turned as far as it turns.
  EXPECT_EQ(place("[[-1, -0.2, 2, 1.1, -45], [0.4, 0.3, 0.9, 0.8, 45]]", "quorix3")["ok"], true);
  ASSERT_EQ(cut_log.crops.size(), 2u);
  EXPECT_EQ(cut_log.crops[0].left, 0u);
  EXPECT_EQ(cut_log.crops[0].right, 6000u);
  EXPECT_EQ(cut_log.crops[0].angle, -45.0f);
}

TEST_F(FramePlacementTest, NoRollOpen) {
  pf_close();
  EXPECT_EQ(place_text("[]", "quorix3"), "failure: no roll open");
  // The C entry point returns the same failure as a JSON reply instead of throwing, and is called
  // here without a progress callback.
  EXPECT_EQ(take(pf_frame("[]", "quorix3", nullptr)), R"({"error":"no roll open","ok":false})");
}

TEST_F(FramePlacementTest, ARollOpenedDuringTheCutIsNeverGivenItsFrames) {
  auto reopening_cut = [this](const RollSettings &settings, const std::vector<Scan> &scans,
                              const std::vector<Crop> &crops, const Progress &progress,
                              const std::filesystem::path &folder) {
    FrameCut cut = scripted_cut(settings, scans, crops, progress, folder);
    // Swaps the roll after the cut is finished but before it returns. The new roll also has two
    // scans, so a mere comparison of counts could not notice the change.
    install_roll({make_scan("c.dng", 3000, 2000), make_scan("d.dng", 3000, 2000)});
    return cut;
  };
  EXPECT_EQ(place_text("[[0,0,1,1],[0,0,1,1]]", "quorix3", reopening_cut), "failure: no roll open");
  // The record is read directly here, not through a snapshot, so the lock is held for the reads.
  // It is released when the test body ends, before TearDown closes the roll.
  std::lock_guard guard(roll_lock());
  ASSERT_TRUE(open_roll_record().has_value());
  EXPECT_EQ(open_roll_record()->scans[0].path, "/rolls/c.dng");
  EXPECT_FALSE(open_roll_record()->frames.has_value());
}

TEST_F(FramePlacementTest, TheColourLockCarriesOver) {
  // Replaces the roll from SetUp by one with a single scan and the lock on, hence the single box.
  // The first test covers the lock being off.
  install_roll({make_scan("a.dng", 6000, 4000)}, true);
  place("[[0,0,1,1]]", "quorix3");
  EXPECT_TRUE(snapshot_open_roll().frames.cut_roll->colour_lock.load());
}

// The whole road through the C interface: a folder of synthetic raws opened,
// then cut and assembled.
TEST_F(FramePlacementTest, CutsAFolderOfRawsEndToEnd) {
  pf_close();
  TempDir folder;
  namespace syn = korvel::synthetic;
  syn::write_mixed_roll(folder.path());
  const std::string work = (work_ / "cut").string();
  Json opened = parse_json(take(pf_open(resources_.path().c_str(), work.c_str(), folder.path().c_str(), nullptr)));
  ASSERT_EQ(opened["ok"], true) << opened.dump();
  Json boxes = Json::array();
  // The boxes found on opening are sent back unchanged, so this also checks that pf_frame accepts
  // what pf_open produces.
  for (const Json &scan : opened["scans"]) boxes.push_back(scan["box"]);
  ASSERT_EQ(boxes.size(), 3u);

  progress_steps().clear();
  Json reply = parse_json(take(pf_frame(boxes.dump().c_str(), "quorix24", record_progress)));
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_EQ(reply["engine"], "quorix24");
  EXPECT_EQ(reply["adjustable"], true);
  EXPECT_EQ(reply["engines"].dump(), kEngines);
  EXPECT_EQ(reply["frames"].dump(), R"([{"rotate":0},{"rotate":270},{"rotate":0}])");

  // Cutting reports below 0.8, assembling from 0.8 to 1.
  ASSERT_FALSE(progress_steps().empty());
  // The upper bound changes from 0.8 to 1 once the first assembly step is seen, and comparing with
  // the previous fraction makes sure that progress never runs backwards.
  bool assembling = false;
  double last = 0.0;
  for (const auto &[step, fraction] : progress_steps()) {
    if (step == "Preparing the previews") assembling = true;
    EXPECT_LE(fraction, assembling ? 1.0 : 0.8) << step;
    EXPECT_GE(fraction, last) << step;
    last = fraction;
  }
  EXPECT_TRUE(assembling);
  EXPECT_EQ(progress_steps().back(), (std::pair<std::string, double>{"Done", 1.0}));

  RollSnapshot snapshot = snapshot_open_roll();
  const CutRoll &roll = *snapshot.frames.cut_roll;
  ASSERT_EQ(roll.windows.size(), 3u);
  EXPECT_EQ(roll.windows[0].start, 0u);
  // With the first window starting at 0, this shows that the frames reach to the very end of the
  // ribbon.
  EXPECT_EQ(roll.windows[2].end, roll.ribbon_length);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(roll.windows[i].end - roll.windows[i].start, snapshot.frames.frame_widths[i]);
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(work) / "ribbon.npy"));
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(work) / "preview.jpg"));
  EXPECT_TRUE(roll.colour.has_value());
  EXPECT_TRUE(roll.input.auto_levels);
}

}  // namespace
}  // namespace korvel
