// The work folder of a running instance: its own, made anew and held, and
// what a start removes of the folders around it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "native/instance_folder.h"
#include "native/korvel_error.h"
#include "test_env.h"

using korvel::native::InstanceFolder;
using korvel::testing::readFile;
using korvel::testing::writeFile;

namespace {

// The names in a folder, in order, one string for a readable failure.
std::string entries(const QString &folder) {
  return QDir(folder)
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
      .join(' ')
      .toStdString();
}

// A folder laid out as an instance's, with a scan in it, whose lock nobody
// holds: what an instance leaves when it is killed.
QString endedInstance(const QString &base, const QString &name) {
  writeFile(base + '/' + name + "/lock", "");
  writeFile(base + '/' + name + "/scan_000.npy", "scan");
  return base + '/' + name;
}

int lockOf(const QString &instance) {
  const int fd = ::open(QFile::encodeName(instance + "/lock").constData(), O_RDWR | O_CLOEXEC);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  return fd;
}

TEST(InstanceFolder, IsMadeAnewPrivateAndLockedUnderTheBase) {
  QTemporaryDir home;
  const QString base = home.path() + "/cache/korvel-invert/work";
  InstanceFolder first(base), second(base);
  EXPECT_NE(first.path(), second.path());
  for (const InstanceFolder *folder : {&first, &second}) {
    const QFileInfo info(folder->path());
    EXPECT_EQ(info.absolutePath(), base);
    EXPECT_TRUE(InstanceFolder::isInstanceName(info.fileName().toUtf8())) << info.fileName().toStdString();
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder->path()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(entries(folder->path()), "lock");
    // Held: another open of the lock cannot take it.
    const int other = ::open(QFile::encodeName(folder->path() + "/lock").constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
  }
  // An instance that ends in order takes its folder with it.
  { InstanceFolder third(base); }
  QStringList left = {QFileInfo(first.path()).fileName(), QFileInfo(second.path()).fileName(), "lock"};
  left.sort();
  EXPECT_EQ(entries(base), left.join(' ').toStdString());
}

TEST(InstanceFolder, NameFormIsTwelveLowerCaseLettersAndDigits) {
  struct Case {
    const char *name;
    bool instance;
  } cases[] = {{"0123456789ab", true},   {"abcdefghijkl", true}, {"0123456789a", false},
               {"0123456789abc", false}, {"0123456789aB", false}, {"0123456789a.", false},
               {"lock", false},          {"", false}};
  for (const Case &c : cases) EXPECT_EQ(InstanceFolder::isInstanceName(c.name), c.instance) << c.name;
}

// A start removes the folders of ended instances and nothing else: not a
// running instance's, not a folder it reaches through a link (nor what the
// link leads to), not one another user owns, not one without a lock file,
// and nothing under another name.
TEST(InstanceFolder, AStartRemovesEndedInstancesOnly) {
  QTemporaryDir home;
  const QString base = home.path() + "/work";
  InstanceFolder running(base);
  writeFile(running.path() + "/scan_000.npy", "running");
  const QString ended = endedInstance(base, "0123456789ab");
  writeFile(home.path() + "/elsewhere/keep.txt", "the user's");
  ASSERT_EQ(::symlink(QFile::encodeName(home.path() + "/elsewhere/keep.txt").constData(),
                      QFile::encodeName(ended + "/link").constData()),
            0);
  writeFile(ended + "/sub/ribbon.npy", "ribbon");
  const QString held = endedInstance(base, "heldbyanoth0");
  const int holder = lockOf(held);

  const QString linkedTo = endedInstance(home.path(), "target000000");
  ASSERT_EQ(::symlink(QFile::encodeName(linkedTo).constData(), QFile::encodeName(base + "/linked000000").constData()),
            0);
  writeFile(base + "/nolockfile00/scan_000.npy", "unknown");
  endedInstance(base, "other.name");
  writeFile(base + "/aregularfile", "a file");
  const QString others = endedInstance(base, "otheruser000");
  const bool chowned = ::chown(QFile::encodeName(others).constData(), 4242, 4242) == 0;

  InstanceFolder next(base);
  ::close(holder);

  QStringList expected = {"aregularfile", "heldbyanoth0", "linked000000", "lock", "nolockfile00", "other.name",
                          QFileInfo(running.path()).fileName(), QFileInfo(next.path()).fileName()};
  if (chowned) expected << "otheruser000";
  expected.sort();
  EXPECT_EQ(entries(base), expected.join(' ').toStdString());
  EXPECT_EQ(readFile(running.path() + "/scan_000.npy"), "running");
  EXPECT_EQ(readFile(held + "/scan_000.npy"), "scan");
  EXPECT_EQ(readFile(linkedTo + "/scan_000.npy"), "scan");
  EXPECT_EQ(readFile(base + "/nolockfile00/scan_000.npy"), "unknown");
  EXPECT_EQ(readFile(home.path() + "/elsewhere/keep.txt"), "the user's");
  if (!chowned) GTEST_SKIP() << "another user's folder could not be made (no right to chown): only that case is untested";
  EXPECT_EQ(readFile(others + "/scan_000.npy"), "scan");
}

// A folder that cannot be made is told with its path and the system's
// reason; a link in the place of the base's lock is not followed.
TEST(InstanceFolder, AFolderThatCannotBeMadeIsToldByName) {
  QTemporaryDir home;
  writeFile(home.path() + "/file", "a file");
  writeFile(home.path() + "/elsewhere", "the user's");
  QDir().mkpath(home.path() + "/linked");
  ASSERT_EQ(::symlink(QFile::encodeName(home.path() + "/elsewhere").constData(),
                      QFile::encodeName(home.path() + "/linked/lock").constData()),
            0);
  struct Case {
    QString base;
    QString message;
  } cases[] = {{home.path() + "/file/work", home.path() + "/file/work: " + QString::fromLocal8Bit(std::strerror(ENOTDIR))},
               {home.path() + "/linked", home.path() + "/linked/lock: " + QString::fromLocal8Bit(std::strerror(ELOOP))}};
  for (const Case &c : cases) {
    QString message = "(no failure)";
    try {
      InstanceFolder folder(c.base);
    } catch (const korvel::KorvelError &e) {
      message = e.message();
    }
    EXPECT_EQ(message.toStdString(), c.message.toStdString());
  }
  EXPECT_EQ(readFile(home.path() + "/elsewhere"), "the user's");
}

// The start's emptying of the running instance's own folder: its files go,
// its lock and its folders stay.
TEST(InstanceFolder, EmptyingKeepsTheLockAndFolders) {
  QTemporaryDir home;
  InstanceFolder folder(home.path() + "/work");
  writeFile(folder.path() + "/a.tmp", "a");
  writeFile(folder.path() + "/.b", "b");
  writeFile(folder.path() + "/sub/c.tmp", "c");
  folder.empty();
  EXPECT_EQ(entries(folder.path()), "lock sub");
  EXPECT_TRUE(QFile::exists(folder.path() + "/sub/c.tmp"));
}

}  // namespace
