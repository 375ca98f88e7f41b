// The session file's replacement against another window's save of the same
// file, made at each step of the first one's: neither takes the other's
// temporary part, and both end with their text in place.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/file_calls.h"
#include "common/replace_file.h"
#include "test_env.h"

using namespace korvel;

namespace {

TEST(ReplaceFile, AnotherSaveAtAnyStepNeverTakesThisSavesPart) {
  for (const char *step : {"openat", "link", "write"}) {
    QTemporaryDir dir;
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    bool other = false;
    std::optional<ReplaceFailure> others;
    auto saveOnce = [&](const char *now) {
      if (other || std::string(now) != step) return;
      other = true;
      others = replaceFile(folder, "roll.json", "the other window's");
    };
    const FileCalls &system = systemFileCalls();
    FileCalls calls = system;
    calls.openat = [&](int at, const char *name, int flags, mode_t mode) {
      const int fd = system.openat(at, name, flags, mode);
      saveOnce("openat");
      return fd;
    };
    calls.link = [&](int fd, int at, const char *name) {
      const int linked = system.link(fd, at, name);
      saveOnce("link");
      return linked;
    };
    calls.write = [&](int fd, const void *bytes, size_t size) {
      saveOnce("write");
      return system.write(fd, bytes, size);
    };
    setFileCalls(calls);
    const std::optional<ReplaceFailure> mine = replaceFile(folder, "roll.json", "this window's");
    setFileCalls(std::nullopt);
    ::close(folder);
    EXPECT_TRUE(other) << step;
    EXPECT_FALSE(others.has_value()) << step << " " << (others ? others->error : 0);
    EXPECT_FALSE(mine.has_value()) << step << " " << (mine ? mine->error : 0);
    EXPECT_EQ(korvel::testing::readFile(dir.path() + "/roll.json"), "this window's") << step;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"roll.json"})
        << step;
  }
}

}  // namespace
