// Two running instances of the application on two rolls at once, each a
// process of its own as a second start on Linux is: neither changes the
// other's scans or exports, and a start clears only what ended instances
// left.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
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
class Instance {
 public:
  Instance() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KORVEL_RESOURCES"), QString::fromUtf8(KORVEL_BUILD_RESOURCES));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QString::fromUtf8(KORVEL_INSTANCE_DRIVER), {});
    const QString ready = nextLine();
    EXPECT_TRUE(ready.startsWith("ready ")) << ready.toStdString();
    work_ = ready.mid(6);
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
  QString work() const { return work_; }

 private:
  QString nextLine() {
    while (!process_.canReadLine())
      if (!process_.waitForReadyRead(300000)) return QStringLiteral("(no answer: %1)").arg(process_.errorString());
    return QString::fromUtf8(process_.readLine()).trimmed();
  }
  QProcess process_;
  QString work_;
};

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

  // The roll's export by an instance that runs alone.
  std::map<QString, QByteArray> exportAlone(const QString &roll) {
    Instance alone;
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

}  // namespace
