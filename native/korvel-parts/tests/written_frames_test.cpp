// The lines by which an export records the frames it has put in place:
// appended to its record, one whole line a frame also from many threads,
// and read back strictly.
#include "written_frames.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "part_test_folder.h"

namespace korvel {
namespace {

using testing::PartTestFolder;

TEST(WrittenFrames, EachFrameIsOneLineAfterWhatTheRecordHeld) {
  PartTestFolder dir;
  const std::filesystem::path record = dir.write("record.json", "{\"roll\":\"/r\"}\n");
  std::atomic<std::size_t> synced{0};
  {
    // Each line is synced once it is whole: the record ends with a newline
    // at every sync.
    WrittenFrames frames(record.string(), [&](int fd) {
      if (dir.read("record.json").ends_with('\n')) ++synced;
      return ::fdatasync(fd);
    });
    std::vector<std::thread> workers;
    for (std::size_t worker = 0; worker < 4; ++worker)
      workers.emplace_back([&, worker] {
        for (std::size_t i = 0; i < 50; ++i) frames.note(worker * 50 + i);
      });
    for (std::thread &w : workers) w.join();
  }
  std::istringstream lines(dir.read("record.json"));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "{\"roll\":\"/r\"}");
  std::set<std::size_t> noted;
  while (std::getline(lines, line)) {
    const std::optional<std::size_t> frame = written_frame(line);
    ASSERT_TRUE(frame.has_value()) << line;
    noted.insert(*frame);
  }
  EXPECT_EQ(noted.size(), 200u);
  EXPECT_EQ(*noted.rbegin(), 199u);
  EXPECT_EQ(synced.load(), 200u);
}

// Without a record (none given, or one that is gone) the export records
// nothing and goes on.
TEST(WrittenFrames, WithoutARecordNothingIsWritten) {
  PartTestFolder dir;
  WrittenFrames none;
  none.note(3);
  WrittenFrames gone((dir / "gone.json").string());
  gone.note(3);
  EXPECT_TRUE(dir.names().empty());
}

TEST(WrittenFrames, LinesAreReadStrictly) {
  struct Case {
    std::string line;
    std::optional<std::size_t> frame;
  } cases[] = {
      {written_line(0), 0},
      {written_line(41), 41},
      {"{\"written\":7}", 7},
      {"{\"written\":}", std::nullopt},
      {"{\"written\":-1}", std::nullopt},
      {"{\"written\":7 }", std::nullopt},
      {"{\"written\":\"7\"}", std::nullopt},
      {"{\"written\":99999999999999999999999}", std::nullopt},
      {"{\"roll\":\"/r\"}", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case &c : cases) EXPECT_EQ(written_frame(c.line), c.frame) << c.line;
  EXPECT_EQ(written_line(12), "{\"written\":12}\n");
}

}  // namespace
}  // namespace korvel
