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

#include "failing_file_calls.h"
#include "native/instance_folder.h"
#include "native/korvel_error.h"
#include "owner_record.h"
#include "test_env.h"

using korvel::native::InstanceFolder;
using korvel::native::InstanceSeams;
using korvel::testing::FailingFileCalls;
using korvel::testing::entryNames;
using korvel::testing::readFile;
using korvel::testing::writeFile;

namespace {

// A folder laid out as an instance's, with a scan in it, whose lock nobody
// holds: what an instance leaves when it is killed.
QString endedInstance(const QString &base, const QString &name) {
  writeFile(base + '/' + name + "/lock", "");
  writeFile(base + '/' + name + "/scan_000.npy", "scan");
  return base + '/' + name;
}

// As on a file system without locks.
InstanceSeams withoutLocks() {
  return {[](int, int) {
            errno = ENOLCK;
            return -1;
          },
          {}};
}

// Owner records: this process's, and ones of processes that have ended.
struct Records {
  std::string own = korvel::owner_record();
  std::string boot = own.substr(0, own.find(' '));
  // This process's id with another start time: a later process given the id.
  std::string reused = boot + ' ' + std::to_string(::getpid()) + " 1\n";
  // An id no process can have.
  std::string gone = boot + ' ' + readFile("/proc/sys/kernel/pid_max").trimmed().toStdString() + " 1\n";
  // A reboot of this machine.
  std::string otherBoot = "00000000-0000-0000-0000-000000000000" + own.substr(own.find(' '));
  // Another machine on a shared cache, in this boot id's or another; and an
  // older version's record (no machine) of another boot.
  std::string otherMachine = own.substr(0, own.rfind(' ')) + " 0123456789abcdef0123456789abcdef@elsewhere\n";
  std::string otherMachineOtherBoot =
      "00000000-0000-0000-0000-000000000000" + otherMachine.substr(otherMachine.find(' '));
  std::string olderOtherBoot = otherBoot.substr(0, otherBoot.rfind(' ')) + '\n';
};

// A folder name as a start gives it while it makes it, for `record`.
QString makingName(const QString &letters, const std::string &record) {
  QString name = '.' + letters + ".making." + QString::fromStdString(record).trimmed();
  return name.replace(' ', '.');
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
    EXPECT_EQ(entryNames(folder->path()), "lock");
    EXPECT_EQ(readFile(folder->path() + "/lock").toStdString(), korvel::owner_record());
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
  EXPECT_EQ(entryNames(base), left.join(' ').toStdString());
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
  EXPECT_EQ(entryNames(base), expected.join(' ').toStdString());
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

// A lock call that fails other than for a file system without locks is a
// failure of the start, told with the lock file and its reason: the base's
// (which keeps two starts from one folder) and the folder's own.
TEST(InstanceFolder, ALockCallThatFailsIsToldByItsFile) {
  for (const bool baseFails : {true, false}) {
    QTemporaryDir home;
    const QString base = home.path() + "/work";
    int calls = 0;
    InstanceSeams seams{[&](int, int) {
                          errno = ++calls == (baseFails ? 1 : 2) ? EIO : 0;
                          return errno ? -1 : 0;
                        },
                        {}};
    QString message = "(no failure)";
    try {
      InstanceFolder folder(base, seams);
    } catch (const korvel::KorvelError &e) {
      message = e.message();
    }
    const QString ending = "/lock: " + QString::fromLocal8Bit(std::strerror(EIO));
    if (baseFails) {
      EXPECT_EQ(message.toStdString(), (base + ending).toStdString());
    } else {
      EXPECT_TRUE(message.startsWith(base + "/.") && message.endsWith(ending)) << message.toStdString();
    }
    EXPECT_EQ(entryNames(base), "lock") << baseFails;
  }
}

// Where renameat2's flags are refused (a file system without them, a kernel
// or sandbox without the call, a seccomp filter, an access-control module),
// the folder still gets its name; a refusal that is the rename's own answer
// is told as the folder's.
TEST(InstanceFolder, IsNamedWhereTheRenamesFlagsAreRefused) {
  for (const int refusal : {EINVAL, ENOSYS, EPERM, EACCES}) {
    QTemporaryDir home;
    const QString base = home.path() + "/work";
    FailingFileCalls calls("flagged renameat", refusal);
    InstanceFolder folder(base);
    EXPECT_TRUE(InstanceFolder::isInstanceName(QFileInfo(folder.path()).fileName().toUtf8())) << refusal;
    QStringList expected = {QFileInfo(folder.path()).fileName(), "lock"};
    expected.sort();
    EXPECT_EQ(entryNames(base), expected.join(' ').toStdString()) << refusal;
    EXPECT_EQ(readFile(folder.path() + "/lock").toStdString(), korvel::owner_record()) << refusal;
  }
  QTemporaryDir home;
  const QString base = home.path() + "/work";
  FailingFileCalls calls("flagged renameat", EROFS);
  QString message = "(no failure)";
  try {
    InstanceFolder folder(base);
  } catch (const korvel::KorvelError &e) {
    message = e.message();
  }
  EXPECT_TRUE(message.startsWith(base + "/.")) << message.toStdString();
  EXPECT_TRUE(message.endsWith(".making." + QString::fromStdString(korvel::owner_record()).trimmed().replace(' ', '.') +
                               ": " + QString::fromLocal8Bit(std::strerror(EROFS))))
      << message.toStdString();
  EXPECT_EQ(entryNames(base), "lock");
}

// The listing of the end finds what the start's emptying left, however many
// listings came before: the folder goes, with all that is in it.
TEST(InstanceFolder, AnEndAfterTheEmptyingRemovesTheFolder) {
  QTemporaryDir home;
  const QString base = home.path() + "/work";
  QString path;
  {
    InstanceFolder folder(base);
    path = folder.path();
    folder.empty();
    writeFile(path + "/scan_000.npy", "scan");
    writeFile(path + "/sub/ribbon.npy", "ribbon");
    folder.empty();
  }
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_EQ(entryNames(base), "lock");
}

// Where the file system has no locks, the record in an instance's lock file
// tells whether it ended; where it has them, the lock alone does.
TEST(InstanceFolder, WithoutLocksTheRecordedOwnerTellsAnEndedInstance) {
  const Records records;
  ASSERT_FALSE(records.own.empty()) << "no /proc to tell a process by";
  struct Case {
    const char *what;
    std::string record;
    bool locks;
    bool removed;
  } cases[] = {
      {"a running owner", records.own, false, false},
      {"an id given to a later process", records.reused, false, true},
      {"an id no process has", records.gone, false, true},
      {"another boot of this machine", records.otherBoot, false, true},
      {"another machine's", records.otherMachine, false, false},
      {"another machine's of another boot", records.otherMachineOtherBoot, false, false},
      {"an older version's of another boot", records.olderOtherBoot, false, false},
      {"no record (an older version's)", "", false, false},
      {"a record that does not read", "not a record\n", false, false},
      {"a running owner's, but its lock is free", records.own, true, true},
  };
  for (const Case &c : cases) {
    QTemporaryDir home;
    const QString base = home.path() + "/work";
    const QString instance = endedInstance(base, "0123456789ab");
    writeFile(instance + "/lock", QByteArray::fromStdString(c.record));
    InstanceFolder next(base, c.locks ? InstanceSeams{} : withoutLocks());
    EXPECT_EQ(QFileInfo::exists(instance), !c.removed) << c.what;
    // And its own folder holds its own record.
    EXPECT_EQ(readFile(next.path() + "/lock").toStdString(), records.own) << c.what;
  }
}

// What a start killed while it made its folder left: taken for ended when
// no start can be making one (the base lock is held), or, without locks,
// when its maker no longer runs.
TEST(InstanceFolder, AStartRemovesHalfMadeFoldersOfEndedStartsOnly) {
  const Records records;
  ASSERT_FALSE(records.own.empty()) << "no /proc to tell a process by";
  struct Case {
    const char *what;
    QString name;
    bool locks;
    bool removed;
  } cases[] = {
      {"a running maker's, base locked", makingName("abcdefghijkl", records.own), true, true},
      {"a running maker's, without locks", makingName("abcdefghijkl", records.own), false, false},
      {"an ended maker's, without locks", makingName("abcdefghijkl", records.gone), false, true},
      {"a reused id's, without locks", makingName("abcdefghijkl", records.reused), false, true},
      {"a maker's of another boot, without locks", makingName("abcdefghijkl", records.otherBoot), false, true},
      {"another machine's maker's, without locks", makingName("abcdefghijkl", records.otherMachineOtherBoot), false,
       false},
      {"a maker without a record, base locked", ".abcdefghijkl.making.", true, true},
      {"a maker without a record, without locks", ".abcdefghijkl.making.", false, false},
      {"another name", ".abcdefghijk.making." + QString::number(::getpid()), true, false},
  };
  for (const Case &c : cases) {
    QTemporaryDir home;
    const QString base = home.path() + "/work";
    writeFile(base + '/' + c.name + "/scan_000.npy", "scan");
    InstanceFolder next(base, c.locks ? InstanceSeams{} : withoutLocks());
    EXPECT_EQ(QFileInfo::exists(base + '/' + c.name), !c.removed) << c.what;
  }
}

// Older versions wrote their work files into the base itself: a start
// removes those, the user's own regular files named as the library names
// its work files, and nothing else.
TEST(InstanceFolder, AStartRemovesTheWorkFilesOlderVersionsLeftInTheBase) {
  QTemporaryDir home;
  const QString base = home.path() + "/work";
  for (const char *name : {"scan_000.npy", "scan_012.jpg", "ribbon.npy", "preview.jpg", "frame_1.jpg",
                           "contact_sheet.jpg", "export_a.zip", "ribbon.npy.x.part", "notes.txt", "scan_0.npy",
                           "ribbon.npy.bak", "ir_ribbon.npy/inside"})
    writeFile(base + '/' + name, "written");
  writeFile(home.path() + "/elsewhere/keep.npy", "the user's");
  ASSERT_EQ(::symlink(QFile::encodeName(home.path() + "/elsewhere/keep.npy").constData(),
                      QFile::encodeName(base + "/ir_noise.npy").constData()),
            0);
  writeFile(base + "/scan_001.npy", "another user's");
  const bool chowned = ::chown(QFile::encodeName(base + "/scan_001.npy").constData(), 4242, 4242) == 0;

  InstanceFolder next(base);
  QStringList expected = {"ir_noise.npy", "ir_ribbon.npy", "lock", "notes.txt", "ribbon.npy.bak", "scan_0.npy",
                          QFileInfo(next.path()).fileName()};
  if (chowned) expected << "scan_001.npy";
  expected.sort();
  EXPECT_EQ(entryNames(base), expected.join(' ').toStdString());
  EXPECT_EQ(readFile(home.path() + "/elsewhere/keep.npy"), "the user's");
  if (!chowned) GTEST_SKIP() << "another user's file could not be made (no right to chown): only that case is untested";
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
  EXPECT_EQ(entryNames(folder.path()), "lock sub");
  EXPECT_TRUE(QFile::exists(folder.path() + "/sub/c.tmp"));
}

}  // namespace
