// A rename that must not replace, or must exchange, where renameat2 or its
// flags are refused as a file system, a kernel or sandbox without the call,
// or a seccomp filter refuses them: the nearest plain calls come, and a
// refusal that is the rename's own answer is told, never worked around.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "common/flagged_rename.h"
#include "failing_file_calls.h"
#include "test_env.h"

using namespace korvel;
using korvel::testing::FailingFileCalls;
using korvel::testing::entryNames;
using korvel::testing::readFile;
using korvel::testing::writeFile;

namespace {

// A folder of the test's, open for the calls.
struct Folder {
  QTemporaryDir dir;
  int fd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ~Folder() { ::close(fd); }
  QString operator/(const char *name) const { return dir.path() + '/' + name; }
};

// The errors by which renameat2's flags are refused: a file system without
// them, a kernel or sandbox without the call, a seccomp filter, an
// access-control module, and any other error that does not answer the
// rename itself.
constexpr int kRefusals[] = {0, EINVAL, ENOSYS, EPERM, EACCES, EOPNOTSUPP, EBADMSG};

TEST(FlaggedRename, NotReplacingHoldsWhereverTheFlagIsRefused) {
  struct Case {
    const char *what;
    bool folder;  // the renamed entry is a folder (no hard link to it)
    bool taken;   // the new name is taken already: by an empty folder for a folder
    bool renamed;
  } cases[] = {
      {"a file to a free name", false, false, true},
      {"a file to a taken name", false, true, false},
      {"a folder to a free name", true, false, true},
      {"a folder to an empty folder's name", true, true, false},
  };
  for (const int refusal : kRefusals)
    for (const Case &c : cases) {
      const std::string what = std::string(c.what) + ", refused with " + std::strerror(refusal);
      Folder dir;
      if (c.folder) ASSERT_TRUE(QDir().mkpath(dir / "from"));
      else writeFile(dir / "from", "moved");
      if (c.taken && c.folder) ASSERT_TRUE(QDir().mkpath(dir / "to"));
      else if (c.taken) writeFile(dir / "to", "there before");
      FailingFileCalls calls(refusal ? "flagged renameat" : "", refusal);
      errno = 0;
      const Renamed renamed = flaggedRename(dir.fd, "from", "to", RENAME_NOREPLACE);
      const int error = errno;
      EXPECT_EQ(renamed, c.renamed ? Renamed::done : Renamed::failed) << what;
      if (!c.renamed) {
        EXPECT_EQ(error, EEXIST) << what;
      }
      EXPECT_EQ(entryNames(dir.dir.path()), c.renamed ? "to" : "from to") << what;
      if (!c.folder) {
        EXPECT_EQ(readFile(dir / "to"), c.renamed ? "moved" : "there before") << what;
      }
    }
}

// Where the flag is refused and the hard link too (a share that refuses
// links with EACCES, a file system that cannot link across its own parts,
// a sandbox), the plain rename is tried after the caller's check and a look
// at the name: it never replaces, and it is not given up for the link's
// sake. Only a taken name answers the link as it answers the rename.
TEST(FlaggedRename, NotReplacingFallsBackOnAPlainRenameWhateverTheLinkAnswers) {
  struct Case {
    const char *what;
    bool taken;
    bool mayReplace;
    Renamed renamed;
    const char *names;
  } cases[] = {
      {"to a free name", false, true, Renamed::done, "to"},
      {"to a taken name", true, true, Renamed::failed, "from to"},
      {"refused by the check", false, false, Renamed::refused, "from"},
  };
  for (const int linkError : {EACCES, EXDEV, EPERM, EOPNOTSUPP, ENOSYS, EMLINK, EIO, EROFS})
    for (const Case &c : cases) {
      const std::string what = std::string(c.what) + ", link refused with " + std::strerror(linkError);
      Folder dir;
      writeFile(dir / "from", "moved");
      if (c.taken) writeFile(dir / "to", "there before");
      FailingFileCalls calls("flagged renameat", EINVAL);
      calls.refuseLinks(linkError);
      errno = 0;
      const Renamed renamed = flaggedRename(dir.fd, "from", "to", RENAME_NOREPLACE, [&] { return c.mayReplace; });
      const int error = errno;
      EXPECT_EQ(renamed, c.renamed) << what;
      if (c.renamed == Renamed::failed) {
        EXPECT_EQ(error, EEXIST) << what;
      }
      EXPECT_EQ(entryNames(dir.dir.path()), c.names) << what;
      EXPECT_EQ(readFile(dir / "to"), c.taken ? "there before" : c.renamed == Renamed::done ? "moved" : "") << what;
    }
}

TEST(FlaggedRename, AnExchangeRefusedIsAPlainRenameOnlyAfterTheCheckAgain) {
  for (const int refusal : kRefusals)
    for (const bool mayReplace : {true, false}) {
      const std::string what = std::string(std::strerror(refusal)) + (mayReplace ? ", may replace" : ", changed");
      Folder dir;
      writeFile(dir / "part", "new");
      writeFile(dir / "file", "old");
      FailingFileCalls calls(refusal ? "flagged renameat" : "", refusal);
      int checks = 0;
      const Renamed renamed = flaggedRename(dir.fd, "part", "file", RENAME_EXCHANGE, [&] {
        ++checks;
        return mayReplace;
      });
      if (!refusal) {
        // Exchanged: the check is the caller's, after the exchange.
        EXPECT_EQ(renamed, Renamed::done) << what;
        EXPECT_EQ(checks, 0) << what;
        EXPECT_EQ(readFile(dir / "part"), "old") << what;
        EXPECT_EQ(readFile(dir / "file"), "new") << what;
        continue;
      }
      EXPECT_EQ(checks, 1) << what;
      EXPECT_EQ(renamed, mayReplace ? Renamed::replaced : Renamed::refused) << what;
      EXPECT_EQ(entryNames(dir.dir.path()), mayReplace ? "file" : "file part") << what;
      EXPECT_EQ(readFile(dir / "file"), mayReplace ? "new" : "old") << what;
    }
}

// What the disk or the folder answers the rename itself comes back as it
// is, and nothing else is tried: a plain rename in its place would replace
// what the flag keeps, or fail again.
TEST(FlaggedRename, TheRenamesOwnAnswerIsToldAndNotWorkedAround) {
  for (const int answer : {EEXIST, ENOENT, ENOSPC, EDQUOT, EROFS, EXDEV, EIO, EBUSY})
    for (const unsigned flags : {RENAME_NOREPLACE, RENAME_EXCHANGE}) {
      Folder dir;
      writeFile(dir / "from", "moved");
      writeFile(dir / "to", "there before");
      FailingFileCalls calls("flagged renameat", answer);
      bool checked = false;
      errno = 0;
      const Renamed renamed = flaggedRename(dir.fd, "from", "to", flags, [&] { return checked = true; });
      const int error = errno;
      EXPECT_TRUE(answersTheRename(answer)) << std::strerror(answer);
      EXPECT_EQ(renamed, Renamed::failed) << std::strerror(answer);
      EXPECT_EQ(error, answer) << std::strerror(answer);
      EXPECT_FALSE(checked) << std::strerror(answer);
      EXPECT_EQ(calls.log(), std::vector<std::string>{"rename from to to"}) << std::strerror(answer);
      EXPECT_EQ(readFile(dir / "to"), "there before") << std::strerror(answer);
    }
  for (const int refusal : kRefusals) EXPECT_FALSE(answersTheRename(refusal)) << std::strerror(refusal);
}

// EACCES refuses the flags alone where an access-control module answers
// the call so; where the folder itself cannot be written, the plain rename
// tried in its place is refused with it too, and that is told.
TEST(FlaggedRename, EaccesFromAFolderThatCannotBeWrittenIsToldAfterThePlainTry) {
  for (const bool folder : {false, true}) {
    const unsigned flags = folder ? RENAME_NOREPLACE : RENAME_EXCHANGE;
    Folder dir;
    if (folder) ASSERT_TRUE(QDir().mkpath(dir / "from"));
    else writeFile(dir / "from", "moved");
    if (!folder) writeFile(dir / "to", "there before");
    // Every rename refused, as a folder that cannot be written refuses it.
    std::vector<unsigned> tried;
    FileCalls refusing = systemFileCalls();
    refusing.renameat = [&](int, const char *, const char *, unsigned asked) {
      tried.push_back(asked);
      errno = EACCES;
      return -1;
    };
    setFileCalls(refusing);
    int checks = 0;
    errno = 0;
    const Renamed renamed = flaggedRename(dir.fd, "from", "to", flags, [&] { return ++checks > 0; });
    const int error = errno;
    setFileCalls(std::nullopt);
    EXPECT_EQ(renamed, Renamed::failed) << folder;
    EXPECT_EQ(error, EACCES) << folder;
    EXPECT_EQ(tried, (std::vector<unsigned>{flags, 0})) << folder;
    EXPECT_EQ(checks, 1) << folder;  // asked before the plain rename
    EXPECT_EQ(entryNames(dir.dir.path()), folder ? "from" : "from to") << folder;
  }
}

}  // namespace
