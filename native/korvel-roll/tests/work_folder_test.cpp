#include "work_folder.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(WorkFolder, CleansLeftoversOrEverything) {
  const char *leftovers[] = {"frame_1.jpg", "thumb_", "contact_sheet.jpg", "export_a.zip"};
  const char *kept[] = {"frame", "export_a.tif", "contact_sheet.jpeg", "ribbon.npy", "scan_000.npy"};
  TempDir dir;
  for (const char *name : leftovers) dir.write(name);
  for (const char *name : kept) dir.write(name);
  fs::create_directory(dir / "frame_dir");
  RollSettings settings;
  settings.work_dir = dir.path();

  work_dir_clean(settings, false);
  for (const char *name : leftovers) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const char *name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir / "frame_dir"));

  work_dir_clean(settings, true);
  for (const char *name : kept) EXPECT_FALSE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir / "frame_dir"));

  settings.work_dir = dir / "missing";
  work_dir_clean(settings, true);  // nothing to list: nothing happens
}

TEST(WorkFolder, MemorySizeFromMeminfo) {
  EXPECT_EQ(meminfo_total("MemTotal:       16384000 kB\nMemFree: 1 kB\n"), 16777216000u);
  EXPECT_EQ(meminfo_total("MemFree: 5 kB\r\nMemTotal:\t2 kB\r\n"), 2048u);
  EXPECT_FALSE(meminfo_total("MemTotalX: 5 kB\nMemTotal: many kB\n"));
  EXPECT_FALSE(meminfo_total(""));
  auto size = memory_size();
  ASSERT_TRUE(size);
  EXPECT_GT(*size, 0u);
}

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

TEST(WorkFolder, ExportWorkersComeFromTheSettings) {
  RollSettings settings;
  settings.export_threads = 3;
  EXPECT_EQ(export_workers(settings, false), 3u);
}

}  // namespace
}  // namespace korvel
