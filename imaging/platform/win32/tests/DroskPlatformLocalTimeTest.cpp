// The local calendar and folders by wide name.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "DroskPlatform.h"
#include "temp_dir.h"

namespace drosk_platform_local_time_test {

namespace fs = std::filesystem;
using namespace drosk_platform;

// Year to minute as one number, so that readings compare in order.
long long minuteKey(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour, std::int64_t minute) {
  return (((year * 100 + month) * 100 + day) * 100 + hour) * 100 + minute;
}

long long minuteKey(std::time_t seconds) {
  std::tm parts{};
  localtime_r(&seconds, &parts);
  return minuteKey(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min);
}

TEST(LocalTimeTest, TheFieldsAreTheLocalCalendarsNow) {
  const std::time_t before = std::time(nullptr);
  const LocalTime now = localTimeNow();
  const std::time_t after = std::time(nullptr);
  // Between the two readings: a minute may turn between them.
  const long long key = minuteKey(now.year, now.month, now.day, now.hour, now.minute);
  EXPECT_GE(key, minuteKey(before));
  EXPECT_LE(key, minuteKey(after));
}

TEST(FolderTest, AFolderIsMadeOnceAndFoundReadWritable) {
  korvel::testing::TempDir dir;
  const std::u16string folder = (dir.path() / "exif").u16string();
  EXPECT_FALSE(folderReadWritable(folder));
  EXPECT_TRUE(makeDirectoryWide(folder));
  EXPECT_TRUE(fs::is_directory(dir / "exif"));
  EXPECT_TRUE(folderReadWritable(folder));
  EXPECT_FALSE(makeDirectoryWide(folder));  // already there
  // A file is no folder, and a folder inside a missing one is not made.
  dir.write("plain", "x");
  EXPECT_FALSE(folderReadWritable((dir.path() / "plain").u16string()));
  EXPECT_FALSE(makeDirectoryWide((dir.path() / "missing" / "exif").u16string()));
  // Separators written the Windows way name the same folder.
  EXPECT_TRUE(folderReadWritable(dir.path().u16string() + u"\\exif"));
}

}  // namespace drosk_platform_local_time_test
