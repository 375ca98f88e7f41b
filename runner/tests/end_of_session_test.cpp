// The ends of the program that no one is asked about: SIGTERM and SIGHUP
// right after an edit, and the X server going away under the window, each
// leave the edit in roll.json. The program is started as a process of its
// own, and ended once it has said that its edit is in the roll.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "end_of_session.h"

namespace {

// The next line the process writes, or what it wrote before it ended or
// stayed silent for a minute (only a hang).
QByteArray nextLine(QProcess &process) {
  while (!process.canReadLine())
    if (!process.waitForReadyRead(60000)) return process.readAll();
  return process.readLine().trimmed();
}

class EndOfSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = home.path() + "/roll7";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(home.path() + "/resources/oem"));
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    environment.insert("XDG_CACHE_HOME", home.path() + "/.cache");
    environment.insert("KORVEL_RESOURCES", home.path() + "/resources");
    environment.insert("KORVEL_TELEMETRY", "0");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
  }
  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished();
    }
  }
  // Starts the program on the roll and waits until it has turned the box by
  // `angle`; what the open said comes back.
  static QByteArray startAndEdit(QProcess &program, const QProcessEnvironment &environment, const QString &folder,
                                 double angle) {
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QString::fromStdString(KORVEL_EDIT_THEN_WAIT), {folder, QString::number(angle)});
    if (!program.waitForStarted()) return "not started";
    QByteArray line = nextLine(program), notice;
    if (line.startsWith("notice: ")) {
      notice = line.mid(8);
      line = nextLine(program);
    }
    EXPECT_EQ(line, "edited");
    return notice;
  }
  // The edit's own save is due 0.8 s after it, long after the program is
  // ended here; the exit code tells that the end was the program's own.
  void startAndEdit() { startAndEdit(program, environment, folder, 3.25); }
  // Ends the program with the signal, as a logout does.
  static void end(QProcess &program, int signal) {
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signal), 0);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), korvel::runner::EndOfSession::exitCode(signal));
  }
  QString sessionPath() const { return folder + "/inversion/roll.json"; }
  double savedAngle() const {
    QFile file(sessionPath());
    if (!file.open(QIODevice::ReadOnly)) return -1;
    return nlohmann::json::parse(file.readAll().toStdString())["frames"][0]["box"][4];
  }

  QTemporaryDir home;
  QString folder;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  QProcess program;
};

TEST_F(EndOfSessionTest, ASignalToEndSavesThePendingEditFirst) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    QDir(folder + "/inversion").removeRecursively();
    startAndEdit();
    end(program, signal);
    EXPECT_EQ(savedAngle(), 3.25);
  }
}

// Two running programs on one roll: the second is told at its open, and its
// pending edit, saved at its end, does not replace the first one's.
TEST_F(EndOfSessionTest, ASecondProgramOnTheRollIsToldAndSavesNothingOverTheFirst) {
  EXPECT_EQ(startAndEdit(program, environment, folder, 2), "");
  QProcess second;
  // (Which also restored the first one's edit, had its save come first.)
  EXPECT_TRUE(startAndEdit(second, environment, folder, 7).endsWith("Another window has \u201Croll7\u201D open: edits made here are not saved"));
  end(second, SIGTERM);
  end(program, SIGTERM);
  EXPECT_EQ(savedAngle(), 2);
  // Once both have ended, the next one keeps the roll.
  QProcess third;
  EXPECT_EQ(startAndEdit(third, environment, folder, 9), "Restored the boxes and edits of 1 frame");
  end(third, SIGTERM);
  EXPECT_EQ(savedAngle(), 9);
}

// Qt's X11 platform ends the program at once when its display goes; the
// edit is saved on the way out.
TEST_F(EndOfSessionTest, TheLossOfTheDisplaySavesThePendingEdit) {
  QString xvfb = QStandardPaths::findExecutable("Xvfb");
  ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb is needed (scripts/setup installs xvfb)";
  QProcess server;
  server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The server picks a free display and writes its number to the descriptor given.
  server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1600x1000x24"});
  ASSERT_TRUE(server.waitForStarted());
  QByteArray display = nextLine(server);
  ASSERT_FALSE(display.isEmpty());
  environment.insert("QT_QPA_PLATFORM", "xcb");
  environment.insert("DISPLAY", ":" + QString::fromLatin1(display));
  startAndEdit();
  server.terminate();
  ASSERT_TRUE(server.waitForFinished(60000));
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(savedAngle(), 3.25);
}

}  // namespace
