// pf_open on folders of raws written at test time, through the C interface.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dng.h"
#include "json_writer.h"
#include "korvel_invert.h"
#include "last_error.h"
#include "npy.h"
#include "open_state.h"
#include "scripted_roll.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using testing::roll_is_open;
using testing::TempDir;

std::mutex progress_lock;
std::vector<std::pair<std::string, double>> progress_seen;

std::atomic<int> files_read{0};

void on_progress(const char *step, double fraction) {
  ++files_read;
  std::lock_guard guard(progress_lock);
  progress_seen.emplace_back(step, fraction);
  pf_free_string(const_cast<char *>(step));
}

Json open_json(const fs::path &work, const fs::path &folder) {
  char *reply = pf_open("/resources", work.c_str(), folder.c_str(), on_progress);
  Json json = Json::parse(reply);
  pf_free_string(reply);
  return json;
}

std::string expect_error(const Json &reply) {
  EXPECT_EQ(reply.size(), 2u) << reply.dump();
  EXPECT_EQ(reply.value("ok", true), false);
  return reply.value("error", std::string("(no error)"));
}

class OpenRollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::lock_guard guard(progress_lock);
    progress_seen.clear();
  }
  void TearDown() override { pf_close(); }

  // Two camera raws, a linear DNG and one whose name is not UTF-8, plus
  // entries that are not raws of the roll.
  void write_roll(const fs::path &folder) {
    fs::create_directories(folder);
    syn::write_file(folder / "b.dng", syn::cfa_dng(syn::standard_strip(600, 400)));
    syn::write_file(folder / "A.DNG", syn::cfa_dng(syn::standard_strip(480, 320)));
    syn::write_file(folder / "c.dng", syn::linear_dng(syn::standard_strip(300, 200)));
    syn::write_file(folder / "\xFF.dng", syn::cfa_dng(syn::standard_strip(240, 160)));
    syn::write_file(folder / ".hidden.dng", syn::cfa_dng(syn::standard_strip(240, 160)));
    fs::create_directories(folder / "sub.dng");
    syn::write_file(folder / "sub.dng" / "d.dng", syn::cfa_dng(syn::standard_strip(240, 160)));
    std::ofstream(folder / "notes.txt") << "not a raw";
  }

  TempDir root_;
};

TEST_F(OpenRollTest, OpensAFolderOfRaws) {
  const fs::path roll = root_ / "roll", work = root_ / "cache/work";
  write_roll(roll);
  root_.write("roll/IMG_3.X3F", "a Sigma raw");
  Json reply = open_json(work, roll);
  ASSERT_EQ(reply.value("ok", false), true) << reply.dump();
  // The file left out for its name is told; hidden files and folders are
  // not; a raw the decoder is built without a reader for is told apart.
  EXPECT_EQ(reply["left_out"], Json::array({"notes.txt"}));
  EXPECT_EQ(reply["no_reader"], Json::array({"IMG_3.X3F"}));
  const Json &scans = reply["scans"];
  ASSERT_EQ(scans.size(), 4u);

  struct Expected {
    const char *name;
    int w, h;
    bool camera;
  } expected[] = {{"A.DNG", 480, 320, true}, {"b.dng", 600, 400, true}, {"c.dng", 300, 200, false},
                  {"\xEF\xBF\xBD.dng", 240, 160, true}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Json &scan = scans[i];
    EXPECT_EQ(scan["name"], expected[i].name);
    EXPECT_EQ(scan["w"], expected[i].w);
    EXPECT_EQ(scan["h"], expected[i].h);
    EXPECT_EQ(scan["camera"], expected[i].camera);
    ASSERT_EQ(scan["box"].size(), 5u);
    ASSERT_EQ(scan["base"].size(), 3u);
    EXPECT_TRUE(fs::is_regular_file(work / ("scan_00" + std::to_string(i) + ".npy")));
    EXPECT_TRUE(fs::is_regular_file(work / ("scan_00" + std::to_string(i) + ".jpg")));
  }
  // The box is the frame, in fractions, on a camera raw and on a linear DNG
  // that shows the film around it alike.
  for (const std::size_t i : {1u, 2u}) {
    SCOPED_TRACE(i);
    const Json &b = scans[i]["box"];
    EXPECT_NEAR(b[0].get<double>(), 0.15, 0.03);
    EXPECT_NEAR(b[1].get<double>(), 0.12, 0.03);
    EXPECT_NEAR(b[2].get<double>(), 0.85, 0.03);
    EXPECT_NEAR(b[3].get<double>(), 0.88, 0.03);
    EXPECT_NEAR(scans[i]["base"][0].get<double>(), 0.80 * 65535, 40);
  }
  // The skew search is coarse on raws this small, and more so on the smaller one.
  EXPECT_NEAR(scans[1]["box"][4].get<double>(), 0.0, 0.5);
  // Nothing beyond the four raws: hidden files and sub-folders are skipped.
  EXPECT_FALSE(fs::exists(work / "scan_004.npy"));

  {
    std::lock_guard guard(progress_lock);
    auto seen = progress_seen;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, double>>{
                        {"Read 1/4", 0.25}, {"Read 2/4", 0.5}, {"Read 3/4", 0.75}, {"Read 4/4", 1.0}}));
  }

  // The roll stays open, with its settings adjusted for a folder of raws.
  {
    std::lock_guard guard(roll_lock());
    const auto &open = open_roll_record();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->scans.size(), 4u);
    EXPECT_EQ(open->folder, roll);
    EXPECT_EQ(open->settings.work_dir, work);
    EXPECT_TRUE(open->settings.raw_folder);
    EXPECT_FALSE(open->settings.eeprom_archive);
    EXPECT_FALSE(open->settings.ebp_noise || open->settings.falloff || open->settings.flesh || open->settings.nra);
    EXPECT_FALSE(open->frames);
  }
  std::size_t len = 1;
  EXPECT_EQ(pf_preview(0, "null", 800, &len), nullptr);
  EXPECT_EQ(last_error(), "the frames are not placed yet");
}

// The open reads the scanner data's reports while it chooses the settings;
// a FIFO in a report's place must not hold it.
TEST_F(OpenRollTest, AFifoInTheScannerDataDoesNotHoldTheOpen) {
  const fs::path roll = root_ / "roll", unit = root_ / "data/eeprom/unit";
  fs::create_directories(roll);
  syn::write_file(roll / "a.dng", syn::cfa_dng(syn::standard_strip(240, 160)));
  root_.write("data/eeprom/unit/eeprom_0x52_sectionA_primary.bin", "x");
  ASSERT_EQ(mkfifo((unit / "report.json").c_str(), 0600), 0);
  testing::ScopedEnv data("KORVEL_DATA", (root_ / "data").c_str()), dir("KORVEL_EEPROM_DIR", nullptr);
  Json reply = open_json(root_ / "work", roll);
  ASSERT_EQ(reply.value("ok", false), true) << reply.dump();
  EXPECT_EQ(reply["scans"].size(), 1u);
}

TEST_F(OpenRollTest, OpeningCleansOnlyTheLibrarysWorkFiles) {
  const fs::path roll = root_ / "roll", work = root_ / "work";
  fs::create_directories(roll);
  syn::write_file(roll / "a.dng", syn::cfa_dng(syn::standard_strip(240, 160)));
  root_.write("work/ribbon.npy", "old");
  root_.write("work/scan_007.jpg", "old");
  root_.write("work/holiday.jpg", "the user's");
  Json reply = open_json(work, roll);
  ASSERT_EQ(reply.value("ok", false), true) << reply.dump();
  EXPECT_FALSE(fs::exists(work / "ribbon.npy"));
  EXPECT_FALSE(fs::exists(work / "scan_007.jpg"));
  EXPECT_TRUE(fs::exists(work / "holiday.jpg"));
  EXPECT_TRUE(fs::exists(work / "scan_000.npy"));
  pf_close();
  EXPECT_FALSE(fs::exists(work / "scan_000.npy"));
  EXPECT_TRUE(fs::exists(work / "holiday.jpg"));
}

TEST_F(OpenRollTest, OneBadRawFailsTheOpenAndLeavesNoRoll) {
  const fs::path roll = root_ / "roll", work = root_ / "work";
  write_roll(roll);
  ASSERT_EQ(open_json(work, roll).value("ok", false), true);
  root_.write("roll/B.txt.dng", "a text file with a raw's name, long enough to be read as one");
  std::string error = expect_error(open_json(work, roll));
  EXPECT_TRUE(error.starts_with((roll / "B.txt.dng").string() + ": ")) << error;
  EXPECT_FALSE(roll_is_open());

  syn::write_file(roll / "B.txt.dng", syn::mono_dng(syn::standard_strip(240, 160)));
  EXPECT_EQ(expect_error(open_json(work, roll)), (roll / "B.txt.dng").string() + ": not an RGB raw");
}

TEST_F(OpenRollTest, BadFoldersKeepTheOpenRoll) {
  const fs::path roll = root_ / "roll", work = root_ / "work";
  write_roll(roll);
  ASSERT_EQ(open_json(work, roll).value("ok", false), true);

  const fs::path missing = root_ / "no such folder";
  EXPECT_EQ(expect_error(open_json(work, missing)), "no raw files (DNG, NEF, ARW, CR2, ...) in " + missing.string());
  EXPECT_TRUE(roll_is_open());

  // A folder of files none of whose names is a raw's says what it holds:
  // the first few named, the rest counted (where only one would be counted,
  // it is named instead); hidden files are not among them.
  const struct {
    int files;
    std::string holds;
  } folders[] = {
      {0, ""},
      {1, ": it holds 1 file of another name (shot_0.jpg)"},
      {2, ": it holds 2 files of other names (shot_0.jpg and shot_1.jpg)"},
      {6, ": it holds 6 files of other names (shot_0.jpg, shot_1.jpg, shot_2.jpg, shot_3.jpg, shot_4.jpg and "
          "shot_5.jpg)"},
      {7, ": it holds 7 files of other names (shot_0.jpg, shot_1.jpg, shot_2.jpg, shot_3.jpg, shot_4.jpg and 2 "
          "more)"}};
  for (const auto &[files, holds] : folders) {
    SCOPED_TRACE(files);
    const fs::path others = root_ / ("others_" + std::to_string(files));
    fs::create_directories(others / "sub.dng");
    std::ofstream(others / ".hidden.dng") << "hidden";
    for (int i = 0; i < files; ++i) std::ofstream(others / ("shot_" + std::to_string(i) + ".jpg")) << "not a raw";
    EXPECT_EQ(expect_error(open_json(work, others)),
              "no raw files (DNG, NEF, ARW, CR2, ...) in " + others.string() + holds);
    EXPECT_TRUE(roll_is_open());
  }
  // Raws the decoder cannot read are told as such.
  const fs::path sigma = root_ / "sigma";
  fs::create_directories(sigma);
  std::ofstream(sigma / "a.x3f") << "a Sigma raw";
  std::ofstream(sigma / "b.jpg") << "not a raw";
  EXPECT_EQ(expect_error(open_json(work, sigma)),
            "no raw files (DNG, NEF, ARW, CR2, ...) in " + sigma.string() +
                ": it holds 1 raw of a kind this program cannot read (a.x3f) and 1 file of another name (b.jpg)");
  EXPECT_TRUE(roll_is_open());

  root_.write("a file");
  const fs::path bad_work = root_ / "a file/work";
  EXPECT_EQ(expect_error(open_json(bad_work, roll)), bad_work.string() + ": Not a directory");
  EXPECT_TRUE(roll_is_open());
  EXPECT_TRUE(fs::exists(work / "scan_000.npy"));
}

// A roll of good raws beside files of names the roll lists that it cannot
// serve opens, those files left out and told: an ARRI clip's frame, which
// this decoder has no reader of (told as such), and files named ".raw" whose camera the
// decoder does not know by a header (a disk image, a text of exactly the
// size of a raw of its table of headerless raws), which it would refuse or
// open as noise.
TEST_F(OpenRollTest, FilesOfARawsNameTheRollCannotServeAreLeftOutAndTold) {
  const fs::path roll = root_ / "roll", work = root_ / "work";
  fs::create_directories(roll);
  for (const char *name : {"1.dng", "2.dng", "3.dng"})
    syn::write_file(roll / name, syn::cfa_dng(syn::standard_strip(240, 160)));
  std::string disk(2 << 20, '\0');
  for (std::size_t i = 0; i < disk.size(); ++i) disk[i] = static_cast<char>(i * 2654435761u >> 24);
  root_.write("roll/disk.raw", disk);
  std::string notes;
  while (notes.size() < 640 * 480) notes += "Roll 12: pushed a stop. ";
  notes.resize(640 * 480);
  root_.write("roll/notes.raw", notes);
  root_.write("roll/clip.ari", std::string("ARRI\x12\x34\x56\x78", 8) + std::string(4096, '\0'));
  Json reply = open_json(work, roll);
  ASSERT_EQ(reply.value("ok", false), true) << reply.dump();
  EXPECT_EQ(reply["left_out"], Json::array({"disk.raw", "notes.raw"}));
  EXPECT_EQ(reply["no_reader"], Json::array({"clip.ari"}));
  ASSERT_EQ(reply["scans"].size(), 3u);
}

TEST_F(OpenRollTest, AWorkFolderHoldingTheRollIsNeverCleaned) {
  const fs::path roll = root_ / "photos/roll";
  fs::create_directories(roll);
  syn::write_file(roll / "a.dng", syn::cfa_dng(syn::standard_strip(240, 160)));
  root_.write("photos/roll/preview.jpg", "the user's own");
  root_.write("photos/ribbon.npy", "the user's own");
  // The roll's files left out for their names are told in the reply: the
  // user's preview, then also the cache files the first open left in the roll.
  const struct {
    fs::path work;
    Json left_out;
  } cases[] = {{roll, Json::array({"preview.jpg"})},
               {root_ / "photos", Json::array({"preview.jpg", "scan_000.jpg", "scan_000.npy"})}};
  for (const auto &[work, left_out] : cases) {
    SCOPED_TRACE(work.string());
    ::testing::internal::CaptureStderr();
    Json reply = open_json(work, roll);
    std::string warnings = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(reply.value("ok", false), true) << reply.dump();
    EXPECT_EQ(reply["left_out"], left_out);
    const std::string warning =
        "WARNING: not cleaning the work folder " + work.string() + ": it is the roll folder or lies above it\n";
    EXPECT_EQ(warnings, warning);
    ::testing::internal::CaptureStderr();
    pf_close();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), warning);
    EXPECT_TRUE(fs::exists(roll / "a.dng"));
    EXPECT_TRUE(fs::exists(roll / "preview.jpg"));
    EXPECT_TRUE(fs::exists(root_ / "photos/ribbon.npy"));
  }
}

TEST_F(OpenRollTest, ConcurrentOpensNeverInstallAnotherOpensCacheFiles) {
  // Two rolls of different raw sizes opened at once into one work folder: the
  // roll left open must describe exactly the cache files in the folder.
  const fs::path work = root_ / "work";
  const fs::path big = root_ / "big", small = root_ / "small";
  fs::create_directories(big);
  fs::create_directories(small);
  for (int i = 0; i < 3; ++i) {
    syn::write_file(big / ("b" + std::to_string(i) + ".dng"), syn::cfa_dng(syn::standard_strip(600, 400)));
    syn::write_file(small / ("s" + std::to_string(i) + ".dng"), syn::cfa_dng(syn::standard_strip(240, 160)));
  }
  for (int round = 0; round < 3; ++round) {
    // The second open starts once the first has written its first cache
    // files, while it still reads its larger raws.
    files_read = 0;
    std::thread a([&] { EXPECT_EQ(open_json(work, big).value("ok", false), true); });
    while (files_read == 0) std::this_thread::yield();
    std::thread b([&] { EXPECT_EQ(open_json(work, small).value("ok", false), true); });
    a.join();
    b.join();
    std::vector<Scan> scans;
    {
      std::lock_guard guard(roll_lock());
      ASSERT_TRUE(open_roll_record().has_value());
      scans = open_roll_record()->scans;
    }
    ASSERT_EQ(scans.size(), 3u);
    for (const Scan &scan : scans) {
      NpyArray sample = read_npy(scan.npy_path);
      EXPECT_EQ(sample.shape, (std::vector<std::uint64_t>{(scan.h + 7) / 8, (scan.w + 7) / 8, 3}))
          << scan.path << " in round " << round;
    }
  }
}

}  // namespace
}  // namespace korvel
