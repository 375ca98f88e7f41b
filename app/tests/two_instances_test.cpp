// Two running instances of the application on two rolls at once, each a
// process of its own as a second start on Linux is: neither changes the
// other's scans or exports, and a start clears only what ended instances
// left.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dng.h"
#include "test_env.h"

using namespace korvel::testing;

namespace {

// An instance driven by lines (instance_driver.cpp). Each call waits for
// the instance's answer, so the two instances act in exactly the order the
// test gives; the wait's bound is only a guard against a hang.
// How an instance starts: the driver's options, its own cache base (the
// test process's when empty), whether it runs as another user, and the
// first word it is to answer.
struct Start {
  QStringList arguments;
  QString cache;
  bool otherUser = false;
  QString answer = QStringLiteral("ready");
};

// A user id of no account, for the other user of a shared cache.
constexpr uid_t kOtherUser = 4242;

class Instance {
 public:
  explicit Instance(const Start &start = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KORVEL_RESOURCES"), QString::fromUtf8(KORVEL_BUILD_RESOURCES));
    if (!start.cache.isEmpty()) environment.insert(QStringLiteral("XDG_CACHE_HOME"), start.cache);
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (start.otherUser)
      process_.setChildProcessModifier([] {
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(127);
      });
    process_.start(QString::fromUtf8(KORVEL_INSTANCE_DRIVER), start.arguments);
    first_ = nextLine();
    EXPECT_TRUE(first_.startsWith(start.answer + ' ')) << first_.toStdString();
    if (first_.startsWith("ready ")) work_ = first_.mid(6);
  }
  ~Instance() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.write("quit\n");
    process_.closeWriteChannel();
    EXPECT_TRUE(process_.waitForFinished(120000));
  }

  std::string ask(const QString &command) {
    process_.write((command + '\n').toUtf8());
    return nextLine().toStdString();
  }
  // Ends the instance as a crash or a kill would: nothing of its own
  // clean-up runs.
  void kill() {
    process_.kill();
    process_.waitForFinished(120000);
  }
  // Ends it in order, as a quit does.
  void quit() {
    process_.write("quit\n");
    process_.closeWriteChannel();
    EXPECT_TRUE(process_.waitForFinished(120000));
  }
  // Its first answer: "ready <work folder>", "at <step>" or "failed <message>".
  std::string first() const { return first_.toStdString(); }
  QString work() const { return work_; }

 private:
  QString nextLine() {
    while (!process_.canReadLine())
      if (!process_.waitForReadyRead(300000)) return QStringLiteral("(no answer: %1)").arg(process_.errorString());
    return QString::fromUtf8(process_.readLine()).trimmed();
  }
  QProcess process_;
  QString first_;
  QString work_;
};

// The base entries expected beside the lock: the running instances' folders.
std::string runningOnly(const std::vector<const Instance *> &running, const QStringList &others = {}) {
  QStringList names = QStringList{"lock"} + others;
  for (const Instance *instance : running) names << QFileInfo(instance->work()).fileName();
  names.sort();
  return names.join(' ').toStdString();
}

// Every file below `folder`, by its path relative to it, with its bytes.
std::map<QString, QByteArray> filesBelow(const QString &folder) {
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[QDir(folder).relativeFilePath(path)] = readFile(path);
  }
  return files;
}

// The names of the files that differ between two sets, or that only one
// holds: none when they are the same, bit for bit.
std::vector<std::string> differences(const std::map<QString, QByteArray> &a, const std::map<QString, QByteArray> &b) {
  std::set<QString> names;
  for (const auto &[name, bytes] : a) names.insert(name);
  for (const auto &[name, bytes] : b) names.insert(name);
  std::vector<std::string> differing;
  for (const QString &name : names)
    if (!a.contains(name) || !b.contains(name) || a.at(name) != b.at(name)) differing.push_back(name.toStdString());
  return differing;
}

class TwoInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two rolls whose raws have the same names, so that their work files
    // (scan_000.npy, ...) have the same names too.
    korvel::synthetic::write_roll((dir_.path() + "/one").toStdString(), 3, 900, 600,
                                  korvel::synthetic::RawKind::camera, {0.0, 1.5, -2.0});
    korvel::synthetic::write_roll((dir_.path() + "/two").toStdString(), 3, 840, 560,
                                  korvel::synthetic::RawKind::linear, {-1.0, 0.5});
  }
  QString path(const QString &name) const { return dir_.path() + '/' + name; }
  // A cache base of the test's own, and the work folders' base in it.
  QString cache() const { return path("cache"); }
  QString base() const { return cache() + "/korvel-invert/work"; }

  // The roll's export by an instance that runs alone.
  std::map<QString, QByteArray> exportAlone(const QString &roll) {
    Instance alone({{}, cache()});
    EXPECT_EQ(alone.ask("open " + path(roll)), "opened 3");
    EXPECT_EQ(alone.ask("export " + path("alone-" + roll)), "exported 3");
    return filesBelow(path("alone-" + roll));
  }

  QTemporaryDir dir_;
};

TEST_F(TwoInstances, EachExportsItsOwnRollBitForBitWhileTheOtherWorks) {
  const std::map<QString, QByteArray> one = exportAlone("one"), two = exportAlone("two");
  ASSERT_EQ(one.size(), 6u);
  ASSERT_EQ(two.size(), 6u);
  // Else the comparisons below could not tell the rolls apart.
  ASSERT_EQ(differences(one, two).size(), 6u);

  Instance a;
  ASSERT_EQ(a.ask("open " + path("one")), "opened 3");
  // B starts and opens its roll after A's open and before A's cut.
  Instance b;
  EXPECT_NE(a.work(), b.work()) << a.work().toStdString();
  ASSERT_EQ(b.ask("open " + path("two")), "opened 3");
  EXPECT_EQ(a.ask("export " + path("out-one")), "exported 3");
  EXPECT_EQ(b.ask("export " + path("out-two")), "exported 3");
  EXPECT_EQ(differences(filesBelow(path("out-one")), one), std::vector<std::string>{});
  EXPECT_EQ(differences(filesBelow(path("out-two")), two), std::vector<std::string>{});
}

TEST_F(TwoInstances, AStartClearsWhatAnEndedInstanceLeftAndNotARunningOnes) {
  Instance running;
  ASSERT_EQ(running.ask("open " + path("one")), "opened 3");
  Instance ended;
  ASSERT_EQ(ended.ask("open " + path("two")), "opened 3");
  const std::map<QString, QByteArray> runningFiles = filesBelow(running.work());
  ASSERT_GT(runningFiles.size(), 1u);  // its scans and its lock
  ASSERT_GT(filesBelow(ended.work()).size(), 1u);
  ended.kill();
  ASSERT_TRUE(QFileInfo(ended.work()).isDir());  // nothing removed it yet

  Instance next;
  EXPECT_FALSE(QFileInfo::exists(ended.work()));
  EXPECT_EQ(differences(filesBelow(running.work()), runningFiles), std::vector<std::string>{});
  EXPECT_TRUE(QFileInfo(next.work()).isDir());
  EXPECT_EQ(running.ask("export " + path("out-one")), "exported 3");
}

// An instance that ends in order takes its work folder with it, after an
// open and an export as after nothing.
TEST_F(TwoInstances, ANormalEndRemovesTheWorkFolder) {
  for (bool work : {false, true}) {
    QString folder;
    {
      Instance instance({{}, cache()});
      ASSERT_TRUE(instance.first().starts_with("ready ")) << instance.first();
      folder = instance.work();
      if (work) {
        ASSERT_EQ(instance.ask("open " + path("one")), "opened 3");
        ASSERT_EQ(instance.ask("export " + path("out")), "exported 3");
        ASSERT_GT(filesBelow(folder).size(), 1u);
      }
    }
    EXPECT_FALSE(QFileInfo::exists(folder)) << work;
    EXPECT_EQ(entryNames(base()), "lock") << work;
  }
}

// A start killed at any step of the making of its folder leaves nothing
// that the next start does not remove, and the next start leaves a running
// instance's folder as it is.
TEST_F(TwoInstances, AStartKilledAtAnyStepLeavesNothingAfterTheNextStart) {
  Instance running({{}, cache()});
  ASSERT_EQ(running.ask("open " + path("one")), "opened 3");
  const std::map<QString, QByteArray> runningFiles = filesBelow(running.work());
  for (const char *step : {"made", "locked", "named"}) {
    {
      Instance killed({{"--stop-at", step}, cache(), false, "at"});
      ASSERT_EQ(killed.first(), std::string("at ") + step);
      ASSERT_NE(entryNames(base()), runningOnly({&running})) << step;  // it left something
      killed.kill();
    }
    Instance next({{}, cache()});
    EXPECT_EQ(entryNames(base()), runningOnly({&running, &next})) << step;
  }
  EXPECT_EQ(differences(filesBelow(running.work()), runningFiles), std::vector<std::string>{});
}

// On a file system without locks: a killed instance's folder and a killed
// start's half-made one go at the next start, a running one's stays, and an
// instance that ends in order takes its own.
TEST_F(TwoInstances, WithoutLocksEndedFoldersGoAndRunningOnesStay) {
  const QStringList noLocks = {"--no-locks"};
  Instance running({noLocks, cache()});
  ASSERT_TRUE(running.first().starts_with("ready ")) << running.first();
  {
    Instance killed({noLocks, cache()});
    ASSERT_TRUE(killed.first().starts_with("ready ")) << killed.first();
    killed.kill();
    Instance halfMade({noLocks + QStringList{"--stop-at", "made"}, cache(), false, "at"});
    ASSERT_EQ(halfMade.first(), "at made");
    halfMade.kill();
  }
  ASSERT_NE(entryNames(base()), runningOnly({&running}));
  {
    Instance next({noLocks, cache()});
    EXPECT_EQ(entryNames(base()), runningOnly({&running, &next}));
  }
  EXPECT_EQ(entryNames(base()), runningOnly({&running}));
  running.quit();
  EXPECT_EQ(entryNames(base()), "lock");
}

// On a cache that two machines share without locks (a network share), a
// start never takes the other machine's folders for ended, whichever boot
// their records name; a folder of this machine's boot before goes.
TEST_F(TwoInstances, WithoutLocksAnotherMachinesFoldersStay) {
  const QStringList noLocks = {"--no-locks"};
  Instance running({noLocks, cache()});
  ASSERT_TRUE(running.first().starts_with("ready ")) << running.first();
  const QList<QByteArray> own = readFile(running.work() + "/lock").trimmed().split(' ');
  ASSERT_EQ(own.size(), 4) << "boot, process, start, machine";
  const QByteArray otherBoot = "00000000-0000-0000-0000-000000000000 4242 17 ";
  for (const auto &[name, record] : {std::pair{"elsewhere000", otherBoot + "0123456789abcdef0123456789abcdef@elsewhere"},
                                     std::pair{"elsewhere001", own[0] + " 4242 17 0123456789abcdef0123456789abcdef@x"},
                                     std::pair{"rebooted0000", otherBoot + own[3]}}) {
    writeFile(base() + '/' + name + "/lock", record + '\n');
    writeFile(base() + '/' + name + "/scan_000.npy", "scan");
  }
  Instance next({noLocks, cache()});
  ASSERT_TRUE(next.first().starts_with("ready ")) << next.first();
  EXPECT_EQ(entryNames(base()), runningOnly({&running, &next}, {"elsewhere000", "elsewhere001"}));
  EXPECT_EQ(readFile(base() + "/elsewhere000/scan_000.npy"), "scan");
}

// The work files an older version left in the base itself go at a start;
// the user's other files stay.
TEST_F(TwoInstances, AStartRemovesTheFilesAnOlderVersionLeftInTheBase) {
  for (const char *name : {"scan_000.npy", "scan_000.jpg", "ribbon.npy", "preview.jpg", "notes.txt"})
    writeFile(base() + '/' + name, "written");
  Instance next({{}, cache()});
  EXPECT_EQ(entryNames(base()), runningOnly({&next}, {"notes.txt"})) << next.first();
}

// A cache folder that cannot be made or used is told as the program's
// cache, with the folder that failed, the system's reason and what decides
// where it is; an open tells the same.
void expectToldWithItsReason(const QString &cache, const QString &failing, int error, const QString &roll) {
  const std::string told =
      ("failed The program's cache folder " + cache + "/korvel-invert cannot be made or used: " + failing + ": " +
       QString::fromLocal8Bit(std::strerror(error)) +
       " (it is $XDG_CACHE_HOME/korvel-invert, or ~/.cache/korvel-invert when XDG_CACHE_HOME is not set; "
       "korvel-invert-<user id> beside it when that one is another user's)")
          .toStdString();
  Instance instance({{}, cache, false, "failed"});
  EXPECT_EQ(instance.first(), told);
  EXPECT_EQ(instance.ask("open " + roll), told);
}

TEST_F(TwoInstances, ACacheUnderAFileIsToldWithItsReason) {
  writeFile(path("file"), "a file");
  expectToldWithItsReason(path("file/cache"), path("file/cache"), ENOTDIR, path("one"));
}

TEST_F(TwoInstances, ACacheTheUserMayNotWriteIsToldWithItsReason) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write in a folder of mode 0500: the permission is not tested";
  QDir().mkpath(path("closed"));
  ASSERT_EQ(::chmod(QFile::encodeName(path("closed")).constData(), 0500), 0);
  expectToldWithItsReason(path("closed"), path("closed/korvel-invert"), EACCES, path("one"));
}

// Whether the other user may run the program at `program`: not when the
// build tree lies in a folder of this user's alone (a fresh clone in a
// private temporary folder).
bool otherUserMayRun(const char *program) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(2);
    ::_exit(::access(program, X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Two users on one cache base: the first one's folder is not the second's
// to write in, so the second works in one of its own beside it.
TEST_F(TwoInstances, TwoUsersOnOneCacheBaseBothWork) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  const QString shared = path("shared");
  QDir().mkpath(shared);
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  if (!otherUserMayRun(KORVEL_INSTANCE_DRIVER)) {
    // The other user's folder made as its start makes it, and this user
    // the second to start.
    const QString theirs = shared + "/korvel-invert";
    ASSERT_TRUE(QDir().mkpath(theirs + "/work"));
    for (const QString &made : {theirs, theirs + "/work"}) {
      ASSERT_EQ(::chown(QFile::encodeName(made).constData(), kOtherUser, kOtherUser), 0);
      ASSERT_EQ(::chmod(QFile::encodeName(made).constData(), 0700), 0);
    }
    Instance mine({{}, shared});
    ASSERT_EQ(mine.first(), ("ready " + shared + "/korvel-invert-" + QString::number(::geteuid()) + "/work/" +
                             QFileInfo(mine.work()).fileName())
                                .toStdString());
    EXPECT_EQ(mine.ask("open " + path("one")), "opened 3");
    EXPECT_EQ(mine.ask("export " + path("out-one")), "exported 3");
    EXPECT_EQ(entryNames(theirs + "/work"), "");
    return;
  }
  // The other user reads the rolls and writes its export.
  ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0777), 0);
  Instance first({{}, shared});
  ASSERT_TRUE(first.first().starts_with("ready ")) << first.first();
  ASSERT_EQ(first.ask("open " + path("one")), "opened 3");
  Instance second({{}, shared, true});
  ASSERT_EQ(second.first(), ("ready " + shared + "/korvel-invert-" + QString::number(kOtherUser) + "/work/" +
                             QFileInfo(second.work()).fileName())
                                .toStdString());
  EXPECT_EQ(second.ask("open " + path("two")), "opened 3");
  EXPECT_EQ(second.ask("export " + path("out-two")), "exported 3");
  EXPECT_EQ(first.ask("export " + path("out-one")), "exported 3");
}

}  // namespace
