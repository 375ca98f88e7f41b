/*
 * Checks the record of the one open roll and the C calls that read or change it. Most tests put a
 * roll of made-up scans straight into the record, so no raw is decoded, then make C calls and
 * compare the JSON replies or `last_error()` word for word. Where a reply cannot show the effect,
 * the record is read under `roll_lock()` or the work folder is looked at. The record outlives a
 * single test, so the fixture closes the roll after each one. The `FramePlacement` tests need no
 * roll: they check how engine names and frame boxes are converted.
 */
#include "open_state.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "c_strings.h"
#include "frame_placement.h"
#include "korvel_invert.h"
#include "last_error.h"
#include "scripted_roll.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using testing::roll_is_open;
using testing::TempDir;

// Copies the reply before freeing it, since the text belongs to the library until
// `pf_free_string`. `reply` must not be null: a `std::string` cannot be built from a null pointer.
std::string take(char *reply) {
  std::string text = reply;
  pf_free_string(reply);
  return text;
}

// The side edges are fixed at 400 and 3600 while the bottom follows `h`, so a width of 4000 gives
// the round fractions 0.1 and 0.9 and a full height of 0 to 1. A `w` below 3600 would put the
// right edge outside the scan.
Scan make_scan(const std::string &name, std::uint64_t w, std::uint64_t h) {
  Scan scan;
  scan.path = "/rolls/" + name;
  scan.w = w;
  scan.h = h;
  scan.left = 400;
  scan.right = 3600;
  scan.top = 0;
  scan.bottom = h;
  scan.angle = 1.25f;
  scan.base = {0.1f, 2.0f, 3.5f};
  scan.camera = true;
  return scan;
}

// Installs an open roll directly, as a finished `pf_open` would.
void install_roll(const std::filesystem::path &work, std::vector<Scan> scans) {
  // `frames` is left unset, which is the state the calls answer with "the frames are not placed
  // yet".
  OpenRoll roll;
  roll.settings.work_dir = work;
  roll.scans = std::move(scans);
  testing::install_open_roll(std::move(roll));
}

class OpenStateTest : public ::testing::Test {
 protected:
  // Runs before the temporary folders are destroyed, so the close still finds its work folder, and
  // no roll leaks into the next test.
  void TearDown() override { pf_close(); }
  TempDir work_;
  TempDir empty_;
};

TEST_F(OpenStateTest, ScanReplyCarriesFractionsOfTheScan) {
  // The box is left, top, right, bottom and angle: 400/4000, 0/3000, 3600/4000, 3000/3000 and
  // 1.25. The base's 0.1 is a float widened to double, hence the long decimal; 2.0 and 3.5 are
  // exact in both.
  EXPECT_EQ(write_json(scan_reply(make_scan("IMG_1.CR2", 4000, 3000))),
            R"({"base":[0.10000000149011612,2.0,3.5],"box":[0.1,0.0,0.9,1.0,1.25],"camera":true,)"
            R"("h":3000,"name":"IMG_1.CR2","w":4000})");
  Scan odd = make_scan("x", 4000, 3000);
  // The byte FF cannot occur in UTF-8, so the name carries U+FFFD (EF BF BD) in its place; JSON
  // text must be valid UTF-8.
  odd.path = std::string("/rolls/bad\xFF.dng");
  EXPECT_EQ(scan_reply(odd)["name"], "bad\xEF\xBF\xBD.dng");
  // A path that is just the root has no file name, which is told as null and not as an empty
  // string.
  odd.path = "/";
  EXPECT_TRUE(scan_reply(odd)["name"].is_null());
}

TEST_F(OpenStateTest, OpeningAFolderWithoutRawsKeepsTheOpenRoll) {
  install_roll(work_.path(), {make_scan("a.dng", 4000, 3000)});
  // A name that closing the roll removes, as the next test shows, so its survival proves that the
  // refused open cleaned nothing.
  work_.write("ribbon.npy", "data");
  empty_.write("notes.txt");
  std::string reply = take(pf_open("/res", work_.path().c_str(), empty_.path().c_str(), nullptr));
  EXPECT_EQ(reply, "{\"error\":\"no raw files (DNG, NEF, ARW, CR2, ...) in " + empty_.path().string() +
                       ": it holds 1 file of another name (notes.txt)\",\"ok\":false}");
  EXPECT_TRUE(roll_is_open());
  EXPECT_TRUE(std::filesystem::exists(work_ / "ribbon.npy"));
}

TEST_F(OpenStateTest, CloseDropsTheRollAndCleansTheWorkFolder) {
  install_roll(work_.path(), {make_scan("a.dng", 4000, 3000)});
  work_.write("ribbon.npy", "data");
  work_.write("sub/keep.txt", "x");
  pf_close();
  EXPECT_FALSE(roll_is_open());
  EXPECT_FALSE(std::filesystem::exists(work_ / "ribbon.npy"));
  EXPECT_TRUE(std::filesystem::exists(work_ / "sub/keep.txt"));
  // With no roll open it does nothing, and touches no folder.
  work_.write("ribbon.npy", "data");
  pf_close();
  EXPECT_TRUE(std::filesystem::exists(work_ / "ribbon.npy"));
}

TEST_F(OpenStateTest, CallsAnswerByTheRollsState) {
  std::size_t len = 1;
  EXPECT_EQ(pf_preview(0, "null", 1600, &len), nullptr);
  EXPECT_EQ(last_error(), "no roll open");

  install_roll(work_.path(), {make_scan("a.dng", 4000, 3000), make_scan("b.dng", 4000, 3000)});
  EXPECT_EQ(pf_preview(0, "null", 1600, &len), nullptr);
  EXPECT_EQ(last_error(), "the frames are not placed yet");
  // Indices count from 0 and messages from 1: with two scans, index 2 is the first out of range
  // and is told as scan 3.
  EXPECT_EQ(pf_scan_preview(2, 800, &len), nullptr);
  EXPECT_EQ(last_error(), "no scan 3");
  EXPECT_EQ(pf_scan_preview(UINT64_MAX, 800, &len), nullptr);
  EXPECT_EQ(last_error(), "no scan 18446744073709551616");  // no wrap-around to "no scan 0"
  EXPECT_EQ(take(pf_export(R"({"out":"/tmp/x"})", nullptr)),
            R"({"error":"the frames are not placed yet","ok":false})");
  EXPECT_EQ(take(pf_pick_neutral(0, "{}", 0.5, 0.5)), R"({"error":"the frames are not placed yet","ok":false})");
  EXPECT_EQ(take(pf_set_engine("quorix24", nullptr)), R"({"error":"the frames are not placed yet","ok":false})");

  // Unlike the calls above, the lock can be set before the frames are placed; the reply's colour
  // is then null.
  EXPECT_EQ(take(pf_set_colour_lock(true)), R"({"colour":null,"ok":true,"on":true})");
  {
    std::lock_guard guard(roll_lock());
    EXPECT_TRUE(open_roll_record()->colour_lock);
  }

  pf_close();
  EXPECT_EQ(pf_preview(0, "null", 1600, &len), nullptr);
  EXPECT_EQ(last_error(), "no roll open");
}

TEST_F(OpenStateTest, FollowingAMovedFolderNamesItsRawsThereAndKeepsTheRest) {
  EXPECT_EQ(take(pf_follow("/moved/roll")), R"({"error":"no roll open","ok":false})");
  install_roll(work_.path(), {make_scan("a.dng", 4000, 3000), make_scan("b.CR2", 4000, 3000)});
  {
    std::lock_guard guard(roll_lock());
    // `make_scan` puts its raws under /rolls, so the folder is set to match before it is moved.
    open_roll_record()->folder = "/rolls";
    open_roll_record()->colour_lock = true;
  }
  EXPECT_EQ(take(pf_follow("/moved/roll")), R"({"ok":true})");
  // Held to the end of the body, and released before `TearDown` closes the roll.
  std::lock_guard guard(roll_lock());
  const OpenRoll &roll = *open_roll_record();
  EXPECT_EQ(roll.folder, "/moved/roll");
  ASSERT_EQ(roll.scans.size(), 2u);
  EXPECT_EQ(roll.scans[0].path, "/moved/roll/a.dng");
  EXPECT_EQ(roll.scans[1].path, "/moved/roll/b.CR2");
  EXPECT_EQ(roll.scans[1].w, 4000u);
  EXPECT_TRUE(roll.colour_lock);
}

TEST_F(OpenStateTest, FrameChecksTheBoxCountAndLeavesFramesNotPlaced) {
  install_roll(work_.path(), {make_scan("a.dng", 4000, 3000)});
  // Too few and too many boxes are both refused, and the refusal must leave `frames` empty, not
  // half filled.
  EXPECT_EQ(take(pf_frame("[]", "quorix3", nullptr)), R"({"error":"0 boxes for 1 scans","ok":false})");
  EXPECT_EQ(take(pf_frame("[[0,0,1,1],[0,0,1,1],[0,0,1,1]]", "fast", nullptr)),
            R"({"error":"3 boxes for 1 scans","ok":false})");
  std::lock_guard guard(roll_lock());
  EXPECT_FALSE(open_roll_record()->frames.has_value());
}

TEST(FramePlacement, EngineIds) {
  struct Case {
    const char *text;
    // Names match by exact case, and an unknown or empty one falls back to `quorix3` without an
    // error.
    EngineId engine;
  } cases[] = {{"quorix3", EngineId::quorix3},   {"quorix3premium", EngineId::quorix3premium},
               {"quorix24", EngineId::quorix24}, {"QUORIX24", EngineId::quorix3},
               {"fast", EngineId::quorix3},      {"", EngineId::quorix3}};
  for (const auto &c : cases) EXPECT_EQ(parse_engine_id(c.text), c.engine) << c.text;
  EXPECT_STREQ(engine_id_text(EngineId::quorix3premium), "quorix3premium");
}

TEST(FramePlacement, BoxesBecomeCrops) {
  struct Case {
    // Fractions in the order left, top, right, bottom, then the angle. For {0.3, 0.4} the right
    // and bottom are 0, so the edges are swapped: 0 to 0.3 × 6000 = 1800 across and 0 to 0.4 ×
    // 4000 = 1600 down.
    std::vector<double> box;
    std::uint64_t left, top, right, bottom;
    float angle;
  } cases[] = {
      {{0.9, 0.8, 0.1, 0.2}, 600, 800, 5400, 3200, 0.0f},   // reordered
      {{-0.5, 0, 1.5, 1}, 0, 0, 6000, 4000, 0.0f},          // clamped
      {{0.3, 0.4}, 0, 0, 1800, 1600, 0.0f},                 // missing values are 0
      {{0.25, 0, 1, 1, 2.5, 99}, 1500, 0, 6000, 4000, 2.5f},  // extra values ignored
      {{0.00025, 0, 1, 1}, 2, 0, 6000, 4000, 0.0f},         // 1.5 rounds away from zero
  };
  for (const auto &c : cases) {
    // The height comes before the width here.
    Crop crop = box_to_crop(c.box, 4000, 6000);
    EXPECT_EQ(crop.left, c.left);
    EXPECT_EQ(crop.top, c.top);
    EXPECT_EQ(crop.right, c.right);
    EXPECT_EQ(crop.bottom, c.bottom);
    EXPECT_EQ(crop.angle, c.angle);
    // `w` is the width of the whole scan, not of the crop: the first case is 4800 wide and still
    // has 6000.
    EXPECT_EQ(crop.w, 6000u);
  }
}

TEST_F(OpenStateTest, ConcurrentCallsSeeAConsistentRecord) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The four even threads install rolls; the four odd ones close on every third pass and set the
    // colour lock on the others.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        if (t % 2 == 0) {
          install_roll(work_.path(), {make_scan("a.dng", 4000, 3000)});
        } else if (i % 3 == 0) {
          pf_close();
        } else {
          std::string reply = take(pf_set_colour_lock(i % 2 == 0));
          // Either reply is right, depending on whether a close or an install came last. The
          // prefix stops before "on", whose value changes with `i`.
          EXPECT_TRUE(reply == R"({"error":"no roll open","ok":false})" ||
                      reply.starts_with(R"({"colour":null,"ok":true,)"))
              << reply;
        }
      }
    });
  }
  // Every thread must be joined before the vector goes, as destroying a joinable `std::thread`
  // ends the program; they also use the fixture's `work_`.
  for (auto &t : threads) t.join();
}

}  // namespace
}  // namespace korvel
