// The making of a part: held before another write's clean-up can reach it,
// with or without unnamed files.
#include "new_part.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "part_names.h"
#include "part_test_folder.h"
#include "stale_parts.h"

namespace korvel {
namespace {

using testing::PartTestFolder;

PartCalls system_calls() {
  return {[](int folder, const char *name, int flags, mode_t mode) { return ::openat(folder, name, flags, mode); },
          system_link};
}

// The system's calls, but as on a file system without unnamed files.
PartCalls without_unnamed_files() {
  PartCalls calls = system_calls();
  calls.openat = [](int folder, const char *name, int flags, mode_t mode) {
    if ((flags & O_TMPFILE) == O_TMPFILE) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return ::openat(folder, name, flags, mode);
  };
  return calls;
}

// Whether another descriptor of the file could take its lock now.
bool lockable(const std::filesystem::path &path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool taken = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (fd >= 0) ::close(fd);
  return taken;
}

bool still_the_part(const PartTestFolder &dir, const NewPart &part) {
  struct stat named {}, opened {};
  return ::fstatat(dir.fd(), part.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(part.fd, &opened) == 0 &&
         named.st_ino == opened.st_ino && named.st_dev == opened.st_dev;
}

TEST(NewPart, IsNamedAsOursAndHeldUntilItsLockIsLetGo) {
  for (const bool unnamed_files : {true, false}) {
    PartTestFolder dir;
    NewPart part;
    ASSERT_EQ(make_part(dir.fd(), "a.tif", unnamed_files ? system_calls() : without_unnamed_files(), part), 0);
    EXPECT_TRUE(is_part_of(part.name, "a.tif")) << part.name;
    EXPECT_EQ(dir.names(), std::vector<std::string>{part.name});
    EXPECT_TRUE(still_the_part(dir, part)) << unnamed_files;
    ASSERT_EQ(::write(part.fd, "bytes", 5), 5);
    EXPECT_FALSE(lockable(dir / part.name)) << unnamed_files;
    // Still held once the writer's descriptor is closed, until the lock goes.
    ::close(part.fd);
    EXPECT_FALSE(lockable(dir / part.name)) << unnamed_files;
    EXPECT_EQ(dir.read(part.name), "bytes");
    part.lock.release();
    EXPECT_TRUE(lockable(dir / part.name)) << unnamed_files;
  }
}

// Another write's clean-up of the same file, run once at a chosen step of
// the making: right after the file is made, or right after it is named. It
// never takes the part the making returns, which is still named and held
// when the making is done; on a file system without unnamed files, where
// the part has its name before its lock, a clean-up in between costs the
// making a new name, never its part.
TEST(NewPart, NoOtherCleanUpTakesItAtAnyStep) {
  struct Case {
    bool unnamed_files;
    const char *step;  // the call after which the other clean-up runs
  } cases[] = {{true, "openat"}, {true, "link"}, {false, "openat"}};
  for (const Case &c : cases) {
    PartTestFolder dir;
    bool cleaned = false;
    auto clean_once = [&](const char *step) {
      if (cleaned || std::string(step) != c.step) return;
      cleaned = true;
      remove_stale_parts(dir.fd(), {"a.tif"});
    };
    PartCalls calls = c.unnamed_files ? system_calls() : without_unnamed_files();
    PartCalls watched{[&](int folder, const char *name, int flags, mode_t mode) {
                        const int fd = calls.openat(folder, name, flags, mode);
                        if (fd >= 0) clean_once("openat");
                        return fd;
                      },
                      [&](int fd, int folder, const char *name) {
                        const int linked = calls.link(fd, folder, name);
                        if (linked == 0) clean_once("link");
                        return linked;
                      }};
    NewPart part;
    ASSERT_EQ(make_part(dir.fd(), "a.tif", watched, part), 0) << c.step;
    EXPECT_TRUE(cleaned) << c.step;
    EXPECT_TRUE(still_the_part(dir, part)) << c.unnamed_files << " " << c.step;
    remove_stale_parts(dir.fd(), {"a.tif"});
    EXPECT_TRUE(still_the_part(dir, part)) << c.unnamed_files << " " << c.step;
    EXPECT_EQ(dir.names(), std::vector<std::string>{part.name}) << c.step;
    ::close(part.fd);
  }
}

// Without /proc, and without the right to name a file by its descriptor, no
// unnamed file can be named: the part is made under its name instead.
TEST(NewPart, AnUnnamedFileThatCannotBeNamedGivesWayToANamedOne) {
  PartTestFolder dir;
  PartCalls calls = system_calls();
  calls.link = [](int, int, const char *) {
    errno = ENOENT;
    return -1;
  };
  NewPart part;
  ASSERT_EQ(make_part(dir.fd(), "a.tif", calls, part), 0);
  EXPECT_TRUE(still_the_part(dir, part));
  EXPECT_FALSE(lockable(dir / part.name));
  ::close(part.fd);
}

TEST(NewPart, AFailedMakingTellsTheSystemsReasonAndLeavesNothing) {
  for (const bool unnamed_files : {true, false}) {
    PartTestFolder dir;
    PartCalls calls = unnamed_files ? system_calls() : without_unnamed_files();
    const auto made = calls.openat;
    calls.openat = [&](int folder, const char *name, int flags, mode_t mode) {
      if ((flags & O_TMPFILE) != O_TMPFILE && !unnamed_files) {
        errno = ENOSPC;
        return -1;
      }
      if (unnamed_files) {
        errno = EDQUOT;
        return -1;
      }
      return made(folder, name, flags, mode);
    };
    NewPart part;
    EXPECT_EQ(make_part(dir.fd(), "a.tif", calls, part), unnamed_files ? EDQUOT : ENOSPC);
    EXPECT_EQ(part.fd, -1);
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace korvel
