// The session file's replacement against another window's save of the same
// file, made at each step of the first one's: neither takes the other's
// temporary part, and both end with their text in place. And against
// another program's change of the file made while the save's part is
// synced, or in the last moment before it is put in place: never replaced.
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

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

// How another program changes roll.json.
enum class Edit { inPlace, byRename };

void edit(const QString &dir, Edit how) {
  if (how == Edit::inPlace) {
    korvel::testing::writeFile(dir + "/roll.json", "the editor's, longer than the window's");
  } else {
    korvel::testing::writeFile(dir + "/editor.tmp", "the editor's, longer than the window's");
    ASSERT_EQ(
        ::rename(QFile::encodeName(dir + "/editor.tmp").constData(), QFile::encodeName(dir + "/roll.json").constData()),
        0);
  }
}

TEST(ReplaceFile, AChangeMadeWhileThePartIsWrittenIsNeverReplaced) {
  struct Case {
    const char *what;
    bool existed;       // roll.json was there when the window read it
    bool duringSync;    // the change comes during the sync; else after the last check
    Edit how;
    bool exchanges;     // the file system can exchange two names
    bool changes;       // another program changes the file; every change is refused
  } cases[] = {
      {"nothing changes", true, true, Edit::inPlace, true, false},
      {"nothing changes, no file yet", false, true, Edit::inPlace, true, false},
      {"nothing changes, no exchange", true, true, Edit::inPlace, false, false},
      {"written in place during the sync", true, true, Edit::inPlace, true, true},
      {"renamed over during the sync", true, true, Edit::byRename, true, true},
      {"made during the sync", false, true, Edit::byRename, true, true},
      {"written in place after the check", true, false, Edit::inPlace, true, true},
      {"renamed over after the check", true, false, Edit::byRename, true, true},
      {"made after the check", false, false, Edit::byRename, true, true},
      {"written in place during the sync, no exchange", true, true, Edit::inPlace, false, true},
      {"renamed over during the sync, no exchange", true, true, Edit::byRename, false, true},
      {"made during the sync, no exchange", false, true, Edit::byRename, false, true},
      {"nothing changes, no file yet, no exchange", false, true, Edit::inPlace, false, false},
      // While the refused call runs: the check is run again before the
      // plain rename.
      {"written in place after the check, no exchange", true, false, Edit::inPlace, false, true},
      {"renamed over after the check, no exchange", true, false, Edit::byRename, false, true},
      {"made after the check, no exchange", false, false, Edit::byRename, false, true},
  };
  // Where the flags are refused: a file system without them, a kernel or
  // sandbox without renameat2, a seccomp filter, an access-control module.
  for (const Case &c : cases)
  for (const int refusal : c.exchanges ? std::vector<int>{0} : std::vector<int>{EINVAL, ENOSYS, EPERM, EACCES}) {
    const std::string what = std::string(c.what) + (refusal ? std::string(", ") + std::strerror(refusal) : "");
    QTemporaryDir dir;
    const QString session = dir.path() + "/roll.json";
    if (c.existed) korvel::testing::writeFile(session, "as the window read it");
    const QByteArray read = korvel::testing::readFile(session);
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const FileCalls &system = systemFileCalls();
    FileCalls calls = system;
    bool edited = false;
    calls.fdatasync = [&](int fd) {
      const int synced = system.fdatasync(fd);
      if (c.changes && c.duringSync) edit(dir.path(), c.how);
      return synced;
    };
    calls.renameat = [&](int at, const char *from, const char *to, unsigned flags) {
      if (c.changes && !c.duringSync && !edited) {
        edited = true;
        edit(dir.path(), c.how);
      }
      if (flags != 0 && refusal) {
        errno = refusal;
        return -1;
      }
      return system.renameat(at, from, to, flags);
    };
    setFileCalls(calls);
    ReplaceOptions options;
    // As the session's check: the file the window read, or none.
    options.replaceable = [&] {
      return korvel::testing::readFile(session) == read && QFile::exists(session) == c.existed;
    };
    const std::optional<ReplaceFailure> failure = replaceFile(folder, "roll.json", "this window's", options);
    setFileCalls(std::nullopt);
    ::close(folder);
    EXPECT_EQ(failure ? failure->step.toStdString() : "", c.changes ? "changed" : "") << what;
    EXPECT_EQ(korvel::testing::readFile(session),
              c.changes ? "the editor's, longer than the window's" : "this window's")
        << what;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"roll.json"})
        << what;
  }
}

// A folder in the file's place stays where it is, with what it holds: the
// replace fails as a rename over a folder does.
TEST(ReplaceFile, AFolderInTheFilesPlaceStays) {
  QTemporaryDir dir;
  korvel::testing::writeFile(dir.path() + "/roll.json/inside", "the user's");
  const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  const std::optional<ReplaceFailure> failure = replaceFile(folder, "roll.json", "this window's");
  ::close(folder);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->step.toStdString(), "rename");
  EXPECT_EQ(korvel::testing::readFile(dir.path() + "/roll.json/inside"), "the user's");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"roll.json"});
}

}  // namespace
