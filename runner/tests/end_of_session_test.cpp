// The ends of the program that no one is asked about: SIGTERM, SIGHUP and
// SIGINT right after an edit, and the X server going away under the window,
// each leave the edit in roll.json, also while a call is inside the native
// library (the open, the cut, an export) and end without a crash; what
// cannot be saved in the roll is kept and offered at its next open. The
// program is started as a process of its own, and ended once it has said
// that it is where the test wants it.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "common/listed.h"
#include "end_of_session.h"
#include "refused_renameat2.h"

namespace {

// The next line the process writes, or what it wrote before it ended or
// stayed silent for a minute (only a hang).
QByteArray nextLine(QProcess &process) {
  while (!process.canReadLine())
    if (!process.waitForReadyRead(60000)) return process.readAll();
  return process.readLine().trimmed();
}

// What the open told: its notice or a stopped export's.
bool isNotice(const QByteArray &line) { return line.startsWith("notice: ") || line.startsWith("stopped: "); }

// The next line that is not what the open told.
QByteArray lineAfterNotices(QProcess &process) {
  QByteArray line = nextLine(process);
  while (isNotice(line)) line = nextLine(process);
  return line;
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
    environment.insert("XDG_STATE_HOME", home.path() + "/.local/state");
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
  // `angle`; what the open said comes back: its notice, and on a line of
  // its own each stopped export it told.
  static QByteArray startAndEdit(QProcess &program, const QProcessEnvironment &environment, const QString &folder,
                                 double angle, const QStringList &more = {}) {
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QString::fromStdString(KORVEL_EDIT_THEN_WAIT), QStringList{folder, QString::number(angle)} + more);
    if (!program.waitForStarted()) return "not started";
    QByteArray line = nextLine(program), notice;
    if (line.startsWith("notice: ")) {
      notice = line.mid(8);
      line = nextLine(program);
    }
    while (line.startsWith("stopped: ")) {
      notice += "\n" + line.mid(9);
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
  // Starts an X server on a free display, for the program to lose.
  QString startServer(QProcess &server) {
    QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) {
      ADD_FAILURE() << "Xvfb is needed (scripts/setup installs xvfb)";
      return {};
    }
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The server picks a free display and writes its number to the descriptor given.
    server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1600x1000x24"});
    if (!server.waitForStarted()) return {};
    return ":" + QString::fromLatin1(nextLine(server));
  }
  // Starts `path` with `arguments` in a window of its own X server.
  bool startShown(QProcess &window, QProcess &server, const std::string &path, const QStringList &arguments) {
    QString display = startServer(server);
    if (display == ":") return false;
    QProcessEnvironment shown = environment;
    shown.insert("QT_QPA_PLATFORM", "xcb");
    shown.insert("DISPLAY", display);
    window.setProcessEnvironment(shown);
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.start(QString::fromStdString(path), arguments);
    return window.waitForStarted();
  }
  // The loss of the display, as a way to end.
  static constexpr int kDisplayLost = 0;
  // Ends the shown window in `way` (a signal, or its X server gone), and
  // sees that it ends with the way's own code.
  static void endIn(QProcess &window, QProcess &server, int way) {
    if (way == kDisplayLost) server.terminate();
    else ASSERT_EQ(::kill(static_cast<pid_t>(window.processId()), way), 0);
    ASSERT_TRUE(window.waitForFinished(60000));
    EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(window.exitCode(), way == kDisplayLost ? korvel::runner::EndOfSession::kDisplayLostCode
                                                     : korvel::runner::EndOfSession::exitCode(way));
  }
  // Every file kept in the state folder, with its bytes.
  std::map<QString, QByteArray> keptFiles() const {
    std::map<QString, QByteArray> files;
    QDir kept(home.path() + "/.local/state/korvel-invert/kept-edits");
    for (const QString &name : kept.entryList(QDir::Files | QDir::Hidden)) {
      QFile file(kept.filePath(name));
      if (file.open(QIODevice::ReadOnly)) files[name] = file.readAll();
    }
    return files;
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
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    QDir(folder + "/inversion").removeRecursively();
    startAndEdit();
    end(program, signal);
    EXPECT_EQ(savedAngle(), 3.25);
  }
}

// The end's own save: the edit is made while the cut is held inside the
// library, where the roll saves nothing by itself, and the call never
// returns, so the program ends past the wait without the roll's own end
// (which would save too) ever running.
TEST_F(EndOfSessionTest, TheEndSavesAnEditMadeWhileACallIsStuckInTheLibrary) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    QDir(folder + "/inversion").removeRecursively();
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QString::fromStdString(KORVEL_EDIT_THEN_WAIT), {folder, "4.5", "held"});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_EQ(nextLine(program), "edited");
    end(program, signal);
    EXPECT_EQ(savedAngle(), 4.5);
  }
}

// Two running programs on one roll: the second is told at its open, and its
// pending edit, saved at its end, does not replace the first one's; it is
// kept in the second one's state folder instead, and the next open of the
// roll says that edits made then could not be saved in it.
TEST_F(EndOfSessionTest, ASecondProgramOnTheRollIsToldAndSavesNothingOverTheFirst) {
  EXPECT_EQ(startAndEdit(program, environment, folder, 2), "");
  QProcess second;
  // (Which also restored the first one's edit, had its save come first.)
  EXPECT_TRUE(startAndEdit(second, environment, folder, 7).endsWith("Another window has \u201Croll7\u201D open: edits made here are not saved"));
  end(second, SIGTERM);
  end(program, SIGTERM);
  EXPECT_EQ(savedAngle(), 2);
  QDir kept(home.path() + "/.local/state/korvel-invert/kept-edits");
  EXPECT_EQ(kept.entryList(QDir::Files).size(), 1);
  // Once both have ended, the next one keeps the roll, and says what it
  // restored and what was not saved.
  QProcess third;
  QByteArray notice = startAndEdit(third, environment, folder, 9);
  EXPECT_TRUE(notice.startsWith("Restored the saved edits of frame 1. Edits of 1 frame made on ")) << notice.constData();
  EXPECT_TRUE(notice.endsWith(" could not be saved in the roll")) << notice.constData();
  end(third, SIGTERM);
  EXPECT_EQ(savedAngle(), 9);
}

// Two programs that end with edits they could not save in the roll (a
// third holds it) each keep theirs, beside each other. The roll folder
// moved since, the next program finds both by the roll's raws, asks about
// each in turn, and restoring them puts back only what each changed: one's
// frame, over the holder's saved one, and the other's frame and JPEG
// ticked, which leaves the first one's restored frame as it is.
TEST_F(EndOfSessionTest, EveryProgramsKeptEditsStayAndComeBackInTheMovedRoll) {
  for (const char *raw : {"a.dng", "b.dng", "c.dng"}) {
    QFile file(folder + "/" + raw);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(raw) + QByteArray(30000, 'r'));
  }
  const QByteArray readOnly = "Another window has \u201Croll7\u201D open: edits made here are not saved";
  EXPECT_EQ(startAndEdit(program, environment, folder, 2), "");
  QDeadlineTimer deadline(60000);
  while (savedAngle() != 2 && !deadline.hasExpired()) QThread::msleep(20);  // its own save, 0.8 s after the edit
  ASSERT_EQ(savedAngle(), 2);
  QProcess second, third;
  EXPECT_TRUE(startAndEdit(second, environment, folder, 8, {"frame=1"}).endsWith(readOnly));
  end(second, SIGTERM);
  // A window that cannot save the roll does not offer the first one's kept
  // edits, and says so.
  QByteArray told = startAndEdit(third, environment, folder, 7, {"frame=2", "jpeg"});
  EXPECT_TRUE(told.contains(readOnly + ". Edits of 1 frame made on ")) << told.constData();
  EXPECT_TRUE(told.endsWith("; they are offered once a window can save the roll")) << told.constData();
  end(third, SIGTERM);
  end(program, SIGTERM);
  QDir kept(home.path() + "/.local/state/korvel-invert/kept-edits");
  EXPECT_EQ(kept.entryList(QDir::Files).size(), 2);

  QString moved = home.path() + "/moved roll";
  ASSERT_TRUE(QDir().rename(folder, moved));
  QProcess fourth;
  fourth.setProcessEnvironment(environment);
  fourth.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  fourth.start(QString::fromStdString(KORVEL_EDIT_THEN_WAIT), {moved, "9", "frame=3", "restore"});
  ASSERT_TRUE(fourth.waitForStarted());
  // The questions come as the open ends, around its own edit.
  QList<QByteArray> asked;
  bool edited = false;
  while (asked.size() < 2 || !edited) {
    QByteArray line = nextLine(fourth);
    if (line.startsWith("asked: ")) asked << line.mid(7);
    else if (line == "edited") edited = true;
    else ASSERT_TRUE(line.startsWith("notice: ")) << line.constData();
  }
  // The second program's frame 1 first; the third's restore leaves it.
  EXPECT_TRUE(asked[0].startsWith("Edits of 1 frame made on ")) << asked[0].constData();
  EXPECT_TRUE(asked[1].startsWith("Edits of 1 frame and of the export formats made on ")) << asked[1].constData();
  end(fourth, SIGTERM);
  QFile file(moved + "/inversion/roll.json");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  nlohmann::json saved = nlohmann::json::parse(file.readAll().toStdString());
  EXPECT_EQ(saved["frames"][0]["box"][4], 8);
  EXPECT_EQ(saved["frames"][1]["box"][4], 7);
  EXPECT_EQ(saved["frames"][2]["box"][4], 9);
  EXPECT_EQ(saved["formats"], nlohmann::json::array({"jpeg", "tiff"}));
  // Restored in the roll moved: the folder they were made in holds none of
  // their raws, so the moved roll is the roll, and takes them for good,
  // rather than leaving them in the state folder for a roll that is nowhere.
  EXPECT_TRUE(keptFiles().empty());
  QProcess fifth;
  EXPECT_FALSE(startAndEdit(fifth, environment, moved, 10).contains("Edits of"));
  end(fifth, SIGTERM);
}

// The display lost, told from a thread of the platform's own, while a
// signal's end runs: that second request waits for the first end to finish,
// and the program leaves with the first way's code.
std::mutex secondLock;
std::condition_variable secondCame;
bool secondTold = false;

void noteSecond(QtMsgType, const QMessageLogContext &, const QString &message) {
  if (!message.startsWith("The X11 connection broke")) return;
  std::lock_guard guard(secondLock);
  secondTold = true;
  secondCame.notify_all();
}

TEST(EndOfSessionDeathTest, ASecondEndRequestWaitsForTheFirstEndsFinish) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        qInstallMessageHandler(&noteSecond);
        korvel::runner::EndOfSession watch([](int code) {
          std::thread([] { qWarning("The X11 connection broke (error 1). Did the X11 server die?"); }).detach();
          std::unique_lock guard(secondLock);
          secondCame.wait(guard, [] { return secondTold; });
          std::fprintf(stderr, "the first end ran to its finish with %d\n", code);
          std::fflush(stderr);
        });
        ::raise(SIGTERM);
        QCoreApplication::exec();
        for (;;) ::pause();  // the second request's exit ends the program
      },
      ::testing::ExitedWithCode(korvel::runner::EndOfSession::exitCode(SIGTERM)),
      "the first end ran to its finish with 143");
}

// An end while the question of kept edits is open answers nothing: the
// edits stay kept, and the next open asks again. (The second program's end
// kept them: it could not save over the first one's roll.)
TEST_F(EndOfSessionTest, AnEndWhileTheKeptEditsQuestionIsOpenKeepsThem) {
  startAndEdit(program, environment, folder, 2);
  QProcess second;
  startAndEdit(second, environment, folder, 7);
  end(second, SIGTERM);
  end(program, SIGTERM);
  const std::map<QString, QByteArray> kept = keptFiles();
  ASSERT_EQ(kept.size(), 1u);
  for (int way : {SIGTERM, SIGHUP, SIGINT, kDisplayLost}) {
    SCOPED_TRACE(way);
    QProcess server, window;
    ASSERT_TRUE(startShown(window, server, KORVEL_EDIT_THEN_WAIT, {folder, "0", "asked"}));
    const QByteArray asked = nextLine(window);
    EXPECT_TRUE(asked.startsWith("asked: Edits of 1 frame ")) << asked.constData();
    endIn(window, server, way);
    EXPECT_EQ(keptFiles(), kept);
    server.terminate();
    server.waitForFinished(60000);
  }
  EXPECT_EQ(savedAngle(), 2);
}

// Closing the window while an export runs asks first: "Keep exporting"
// leaves the window open, "Stop and quit" quits with the quit's own code.
// The library cannot stop an export (the fake one here never answers), so
// the program ends past the end's wait either way, a logout or the quit;
// the next start removes the parts the export left, and each open says
// which frames it did not export until the notice is dismissed.
TEST_F(EndOfSessionTest, QuittingWhileAnExportRunsAsksAndTheNextOpenTellsWhatItLeft) {
  const QString part = folder + "/positives/TIFF/.a.tif.abcdefghijkl.korvel-part";
  for (const char *mode : {"keep-exporting", "stop-exporting"}) {
    SCOPED_TRACE(mode);
    QDir(folder + "/positives").removeRecursively();
    QProcess server, window;
    ASSERT_TRUE(startShown(window, server, KORVEL_EDIT_THEN_WAIT, {folder, "0", mode}));
    EXPECT_EQ(lineAfterNotices(window), "asked: An export of 1 frame is running: stop it and quit?");
    if (std::string(mode) == "keep-exporting") {
      EXPECT_EQ(nextLine(window), "still open");
      end(window, SIGTERM);
    } else {
      ASSERT_TRUE(window.waitForFinished(60000));
      EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(window.exitCode(), 0);
    }
    server.terminate();
    server.waitForFinished(60000);
    // A part of the picture the export was writing, its writer gone.
    ASSERT_TRUE(QDir().mkpath(folder + "/positives/TIFF"));
    QFile left(part);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    for (const bool dismiss : {false, true}) {
      QProcess next;
      const QByteArray notice =
          startAndEdit(next, environment, folder, 1, dismiss ? QStringList{"dismiss"} : QStringList{});
      EXPECT_TRUE(notice.contains("\nThe export of 1 frame to " + folder.toUtf8() + "/positives on ")) << notice.constData();
      EXPECT_TRUE(notice.endsWith(" stopped before its end: frame 1 (a.dng) was not exported")) << notice.constData();
      EXPECT_FALSE(QFileInfo::exists(part));
      end(next, SIGTERM);
    }
    // Dismissed: no open tells it again.
    QProcess again;
    EXPECT_FALSE(startAndEdit(again, environment, folder, 1).contains("not exported"));
    end(again, SIGTERM);
  }
}

// Quitting a roll whose edits cannot be saved, "Keep edits and quit" keeps
// them as a logout does: the program quits with the quit's own code, and
// the roll's next open in a window that can save it offers them back.
TEST_F(EndOfSessionTest, KeepingTheEditsAtAQuitOffersThemAtTheNextOpen) {
  for (const char *raw : {"a.dng", "b.dng"}) {
    QFile file(folder + "/" + raw);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(raw) + QByteArray(30000, 'r'));
  }
  // The roll's session cannot be written: a file is in its folder's place.
  QFile blocker(folder + "/inversion");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QProcess server, window;
  ASSERT_TRUE(startShown(window, server, KORVEL_EDIT_THEN_WAIT, {folder, "6", "frame=2", "keep-at-quit"}));
  EXPECT_EQ(lineAfterNotices(window), "edited");
  EXPECT_EQ(nextLine(window), "asked: The latest edits of this roll are not saved");
  ASSERT_TRUE(window.waitForFinished(60000));
  EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(window.exitCode(), 0);
  server.terminate();
  server.waitForFinished(60000);
  EXPECT_EQ(keptFiles().size(), 1u);

  ASSERT_TRUE(QFile::remove(folder + "/inversion"));
  QProcess next;
  next.setProcessEnvironment(environment);
  next.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  next.start(QString::fromStdString(KORVEL_EDIT_THEN_WAIT), {folder, "1", "restore"});
  ASSERT_TRUE(next.waitForStarted());
  // The question comes as the open ends, around the program's own edit.
  QByteArray asked;
  for (bool edited = false; asked.isEmpty() || !edited;) {
    const QByteArray line = nextLine(next);
    if (line.startsWith("asked: ")) asked = line;
    else if (line == "edited") edited = true;
    else ASSERT_TRUE(isNotice(line)) << line.constData();
  }
  EXPECT_TRUE(asked.startsWith("asked: Edits of 1 frame made on ")) << asked.constData();
  end(next, SIGTERM);
  QFile file(sessionPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(nlohmann::json::parse(file.readAll().toStdString())["frames"][1]["box"][4], 6);
  EXPECT_TRUE(keptFiles().empty());
}

// A kill during an export of the real library, one frame written and the
// next being written, leaves its part of that picture; the next start
// removes it, and its open says which frames have no picture from that
// export.
TEST_F(EndOfSessionTest, AnExportKilledLeavesNoPartPastTheNextStart) {
  environment.remove("KORVEL_RESOURCES");  // the program's own, beside it
  environment.insert("KORVEL_EXPORT_THREADS", "1");
  const QString roll = home.path() + "/roll-killed";
  auto parts = [&] {
    return QDir(roll + "/positives/TIFF").entryList({".*.korvel-part"}, QDir::Files | QDir::Hidden);
  };
  QProcess server, window;
  ASSERT_TRUE(startShown(window, server, KORVEL_END_AT_MOMENT, {roll, "written", "1", "3"}));
  ASSERT_TRUE(nextLine(window).startsWith("work "));
  ASSERT_EQ(lineAfterNotices(window), "in written");
  ASSERT_EQ(::kill(static_cast<pid_t>(window.processId()), SIGKILL), 0);
  ASSERT_TRUE(window.waitForFinished(60000));
  EXPECT_EQ(window.exitStatus(), QProcess::CrashExit);
  QStringList missing;
  for (const char *raw : {"roll_01", "roll_02", "roll_03"})
    if (!QFileInfo::exists(roll + "/positives/TIFF/" + raw + ".tif")) missing << QString(raw) + ".dng";
  std::printf("killed in the export: %lld parts left, %lld of 3 frames without a picture\n",
              static_cast<long long>(parts().size()), static_cast<long long>(missing.size()));
  EXPECT_FALSE(QFileInfo::exists(roll + "/positives/TIFF/roll_03.tif"));

  QProcess nextServer, next;
  ASSERT_TRUE(startShown(next, nextServer, KORVEL_END_AT_MOMENT, {roll, "save", "2", "3"}));
  ASSERT_TRUE(nextLine(next).startsWith("work "));
  QByteArray line = nextLine(next), stopped;
  while (isNotice(line)) {
    if (line.startsWith("stopped: ")) stopped = line;
    line = nextLine(next);
  }
  ASSERT_EQ(line, "in save");
  EXPECT_TRUE(parts().isEmpty()) << parts().join(", ").toStdString();
  // The frames the export noted as written are those with a picture.
  QStringList named;
  for (const QString &raw : missing) named << QString::number(raw.mid(5, 2).toInt()) + " (" + raw + ")";
  const QString frames = (missing.size() == 1 ? "frame " : "frames ") + korvel::listed(named);
  EXPECT_TRUE(stopped.endsWith("stopped before its end: " + frames.toUtf8() +
                               (missing.size() == 1 ? " was" : " were") + " not exported"))
      << stopped.constData();
  end(next, SIGTERM);
  for (QProcess *x : {&server, &nextServer}) {
    x->terminate();
    x->waitForFinished(60000);
  }
}

// Qt's X11 platform ends the program at once when its display goes; the
// edit is saved on the way out.
TEST_F(EndOfSessionTest, TheLossOfTheDisplaySavesThePendingEdit) {
  QProcess server;
  QString display = startServer(server);
  ASSERT_NE(display, ":");
  environment.insert("QT_QPA_PLATFORM", "xcb");
  environment.insert("DISPLAY", display);
  startAndEdit();
  server.terminate();
  ASSERT_TRUE(server.waitForFinished(60000));
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), korvel::runner::EndOfSession::kDisplayLostCode);
  EXPECT_EQ(savedAngle(), 3.25);
}

// The window over the real native library, ended at each moment of a session
// in each way: it saves the edit made there and ends with its own exit code,
// never of a crash, and its work folder goes with it. The cut's scene balance is where the end crashed while
// it did not wait for the library's workers. (scripts/soak-end-of-session
// runs each many times.)
TEST_F(EndOfSessionTest, EveryEndAtEveryMomentSavesTheEditWithoutACrash) {
  environment.remove("KORVEL_RESOURCES");  // the program's own, beside it
  double angle = 1;
  for (const char *moment : {"open", "cut", "balance", "export", "save"}) {
    QString roll = home.path() + "/roll-" + moment;
    for (int way : {SIGTERM, SIGHUP, SIGINT, kDisplayLost}) {
      SCOPED_TRACE(std::string(moment) + " " + std::to_string(way));
      QDir(roll + "/inversion").removeRecursively();
      QDir(roll + "/positives").removeRecursively();
      angle += 0.25;
      QProcess server, window;
      ASSERT_TRUE(startShown(window, server, KORVEL_END_AT_MOMENT, {roll, moment, QString::number(angle), "2"}));
      const QByteArray work = nextLine(window);
      ASSERT_TRUE(work.startsWith("work "));
      ASSERT_EQ(lineAfterNotices(window), QByteArray("in ") + moment);
      endIn(window, server, way);
      QFile file(roll + "/inversion/roll.json");
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(nlohmann::json::parse(file.readAll().toStdString())["frames"][0]["box"][4], angle);
      // The window's work folder went with it.
      EXPECT_FALSE(QFileInfo::exists(QString::fromUtf8(work.mid(5)))) << work.constData();
      server.terminate();
      server.waitForFinished(60000);
    }
  }
}

// Where renameat2 is refused (a kernel or sandbox without it, a seccomp
// filter, an access-control module's EACCES), the window still makes its
// work folder, opens the roll, saves at the open (roll.json made) and at
// the end (roll.json replaced), and its work folder goes with it.
TEST_F(EndOfSessionTest, ARollOpensAndSavesWhereRenameat2IsRefused) {
  for (int refusal : {ENOSYS, EPERM, EACCES}) {
    SCOPED_TRACE(refusal);
    ASSERT_EQ(korvel::testing::refusedInAChild(refusal), refusal);
    QDir(folder + "/inversion").removeRecursively();
    for (double angle : {1.75, 5.5}) {
      QProcess refused;
      refused.setChildProcessModifier([refusal] {
        if (!korvel::testing::refuseRenameat2(refusal)) ::_exit(127);
      });
      // (The second open tells only what it restored.)
      const QByteArray notice = startAndEdit(refused, environment, folder, angle);
      if (angle == 1.75) {
        EXPECT_EQ(notice, "");
      }
      end(refused, SIGTERM);
      EXPECT_EQ(savedAngle(), angle);
      EXPECT_EQ(QDir(home.path() + "/.cache/korvel-invert/work")
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                QStringList{"lock"});
    }
  }
}

// Where hard links are refused as well (a share's EACCES, EXDEV, a
// sandbox's EPERM), the holding window saves through plain renames, and a
// second window that cannot save in the roll keeps its edit in the state
// folder at SIGTERM: nothing of either is lost.
TEST_F(EndOfSessionTest, WhereLinksAreRefusedTooEditsAreSavedAndKept) {
  for (int linkError : {EACCES, EXDEV, EPERM}) {
    SCOPED_TRACE(linkError);
    ASSERT_EQ(korvel::testing::refusedInAChild(EINVAL, linkError), linkError);
    QDir(folder + "/inversion").removeRecursively();
    QDir(home.path() + "/.local/state/korvel-invert/kept-edits").removeRecursively();
    auto refused = [linkError] {
      if (!korvel::testing::refuseRenameat2(EINVAL, linkError)) ::_exit(127);
    };
    QProcess holder, second;
    holder.setChildProcessModifier(refused);
    second.setChildProcessModifier(refused);
    EXPECT_EQ(startAndEdit(holder, environment, folder, 2.5), "");
    EXPECT_TRUE(startAndEdit(second, environment, folder, 6.5).contains("edits made here are not saved"));
    end(second, SIGTERM);
    end(holder, SIGTERM);
    EXPECT_EQ(savedAngle(), 2.5);
    const std::map<QString, QByteArray> kept = keptFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(kept.begin()->second.indexOf("6.5"), -1) << kept.begin()->second.constData();
  }
}

}  // namespace
