/*
 * Exercises the cleaning of the work folder and the small calculations behind an export: path
 * containment, memory size, image turn and worker count. The cleaning tests fill a temporary
 * folder, run work_dir_clean and look at what is left. Their central rule is that folder_holds
 * must veto the cleaning before a file is deleted, since a name match alone cannot tell a work
 * file from a user's file.
 */
#include "work_folder.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(WorkFolder, CleansLeftoversOrEveryWorkFile) {
  const char *leftovers[] = {"frame_1.jpg", "thumb_", "contact_sheet.jpg", "export_a.zip"};
  const char *work_files[] = {"ribbon.npy", "preview.jpg", "ir_ribbon.npy", "ir_noise.npy",
                              "scan_000.npy", "scan_042.jpg", "scan_1000.npy", "ribbon.npy.4242-1.part"};
  // Not ours: they stay even when everything is cleaned.
  const char *foreign[] = {"frame", "export_a.tif", "contact_sheet.jpeg", "IMG_0001.CR2", "notes.txt",
                           "scan_01.npy", "scan_abc.jpg", "scan_000.tif", "ribbon.npy.bak", "Preview.jpg"};
  TempDir dir;
  for (const char *name : leftovers) dir.write(name);
  for (const char *name : work_files) dir.write(name);
  for (const char *name : foreign) dir.write(name);
  // Directories stay even under a matching name such as scan_001.npy, because the cleaner removes
  // regular files only.
  fs::create_directory(dir / "frame_dir");
  fs::create_directory(dir / "scan_001.npy");
  RollSettings settings;
  settings.work_dir = dir.path();
  const fs::path roll = "/some/roll";

  work_dir_clean(settings, false, roll);
  for (const char *name : leftovers) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const char *name : work_files) EXPECT_TRUE(fs::exists(dir / name)) << name;
  for (const char *name : foreign) EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir / "frame_dir"));

  // The first pass removed these, so they are written again to show that a full clean takes
  // leftovers as well as work files.
  for (const char *name : leftovers) dir.write(name);
  work_dir_clean(settings, true, roll);
  for (const char *name : leftovers) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const char *name : work_files) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const char *name : foreign) EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir / "frame_dir"));
  EXPECT_TRUE(fs::is_directory(dir / "scan_001.npy"));

  // The directory iterator fails to open here and work_dir_clean returns without an error.
  settings.work_dir = dir / "missing";
  work_dir_clean(settings, true, roll);  // nothing to list: nothing happens
}

TEST(WorkFolder, NeverCleansTheRollFolderOrAFolderAboveIt) {
  TempDir dir;
  fs::path roll = dir / "photos/roll 1";
  dir.write("photos/roll 1/ribbon.npy");
  dir.write("photos/preview.jpg");
  dir.write("scan_000.jpg");
  fs::create_directory_symlink(dir / "photos", dir / "link");
  RollSettings settings;
  // Each path is the roll folder or a parent of it, some in disguise: the one with ".." and the
  // symlink both resolve to photos, so comparing the raw text would miss them.
  struct Case {
    fs::path work;
  } cases[] = {{roll}, {dir / "photos"}, {dir.path()}, {dir / "photos/roll 1/../../photos/"}, {dir / "link"}};
  for (const auto &c : cases) {
    settings.work_dir = c.work;
    ::testing::internal::CaptureStderr();
    work_dir_clean(settings, true, roll);
    std::string warning = ::testing::internal::GetCapturedStderr();
    // The warning quotes the folder as it was configured, not its resolved form.
    EXPECT_EQ(warning, "WARNING: not cleaning the work folder " + c.work.string() +
                           ": it is the roll folder or lies above it\n");
  }
  EXPECT_TRUE(fs::exists(roll / "ribbon.npy"));
  EXPECT_TRUE(fs::exists(dir / "photos/preview.jpg"));
  EXPECT_TRUE(fs::exists(dir / "scan_000.jpg"));

  // A work folder inside the roll folder, or beside it, is cleaned as usual.
  dir.write("photos/roll 1/cache/ribbon.npy");
  // The veto runs one way: the roll folder's path ends before "cache" is matched, so
  // folder_holds(work, roll) is false.
  settings.work_dir = roll / "cache";
  work_dir_clean(settings, true, roll);
  EXPECT_FALSE(fs::exists(roll / "cache/ribbon.npy"));
  EXPECT_TRUE(fs::exists(roll / "ribbon.npy"));
  dir.write("photos/roll 10/ribbon.npy");
  settings.work_dir = dir / "photos/roll 10";  // a name that only begins like the roll's
  work_dir_clean(settings, true, roll);
  EXPECT_FALSE(fs::exists(dir / "photos/roll 10/ribbon.npy"));
}

// The outer folder comes first. Paths are resolved and compared name by name, so "/a/b" does not
// hold "/a/bc", while "/a/x/../b" becomes "/a/b" and holds "/a/b/c".
TEST(WorkFolder, FolderHolds) {
  EXPECT_TRUE(folder_holds("/a/b", "/a/b"));
  EXPECT_TRUE(folder_holds("/a/b/", "/a/b/c"));
  EXPECT_TRUE(folder_holds("/", "/a"));
  EXPECT_TRUE(folder_holds("/a/x/../b", "/a/b/c"));
  EXPECT_FALSE(folder_holds("/a/b/c", "/a/b"));
  EXPECT_FALSE(folder_holds("/a/bc", "/a/b"));
  EXPECT_FALSE(folder_holds("/a/b", "/a/bc"));
}

TEST(WorkFolder, MemorySizeFromMeminfo) {
  // The kB figure is multiplied by 1024: 16384000 gives 16777216000, which needs more than 32
  // bits.
  EXPECT_EQ(meminfo_total("MemTotal:       16384000 kB\nMemFree: 1 kB\n"), 16777216000u);
  EXPECT_EQ(meminfo_total("MemFree: 5 kB\r\nMemTotal:\t2 kB\r\n"), 2048u);
  // The first line fails because a colon must follow MemTotal directly, the second because "many"
  // is no number.
  EXPECT_FALSE(meminfo_total("MemTotalX: 5 kB\nMemTotal: many kB\n"));
  EXPECT_FALSE(meminfo_total(""));
  auto size = memory_size();
  ASSERT_TRUE(size);
  EXPECT_GT(*size, 0u);
}

// A rotation is first brought into 0 to 359, so -90 acts as 270 and 450 as 90. Then 90 gives -90,
// returned as 270, and 270 gives 90. One flip reverses the sign, two cancel out, and 0 or 180
// gives no turn.
TEST(WorkFolder, ExportTurn) {
  struct Case {
    int rotation;
    bool h, v;
    int turn;
  } cases[] = {{0, false, false, 0},   {180, true, false, 0},  {90, false, false, 270}, {90, true, false, 90},
               {90, true, true, 270},  {270, false, false, 90}, {270, false, true, 270}, {-90, false, false, 90},
               {450, false, false, 270}};
  for (const auto &c : cases) EXPECT_EQ(export_turn_degrees(c.rotation, c.h, c.v), c.turn) << c.rotation;
}

// export_workers ignores its second argument; an explicit thread count is returned unchanged.
TEST(WorkFolder, ExportWorkersComeFromTheSettings) {
  RollSettings settings;
  settings.export_threads = 3;
  EXPECT_EQ(export_workers(settings, false), 3u);
}

}  // namespace
}  // namespace korvel
