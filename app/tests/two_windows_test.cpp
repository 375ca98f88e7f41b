// Two windows on one roll, and a roll.json changed under a window: the
// window that opened the roll first keeps its session; the other is told at
// its open and saves nothing over it; and no save replaces a roll.json that
// changed since the window last read or wrote it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "failing_file_calls.h"
#include "roll_fixture.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

class TwoWindows : public RollFixture {
 protected:
  QString sessionPath() const { return folder + "/inversion/roll.json"; }
  double savedAngle() const { return Json::parse(readFile(sessionPath()).toStdString())["frames"][0]["box"][4]; }
  // Opens the roll folder in another window of the same program.
  void openIn(Roll &window) {
    settleNativeCalls();
    fake().script("pf_open", replyOf(scansReply({"a.dng"})));
    await(window.open(folder));
    ASSERT_TRUE(window.isOpen());
  }
  QString heldError() const {
    return "Could not save the session: The roll is open in another window, which holds its session: edits made "
           "here are not saved in it (" +
           sessionPath() + ")";
  }
  QString endedError() const {
    return "Could not save the session: The window that had the roll open has ended; take the roll over to save "
           "edits made here (" + sessionPath() + ")";
  }
  QString changedError() const {
    return "Could not save the session: roll.json was changed by another window or program since this one read it, "
           "and was left as it is; take the roll over to see its edits, with yours offered back (" + sessionPath() + ")";
  }
};

TEST_F(TwoWindows, TheSecondWindowIsToldAndSavesNothingOverTheFirst) {
  open({"a.dng"});
  roll.setAngle(2);
  roll.saveSession();
  ASSERT_EQ(savedAngle(), 2.0);

  Roll second;
  openIn(second);
  EXPECT_TRUE(second.heldElsewhere());
  EXPECT_FALSE(roll.heldElsewhere());
  EXPECT_EQ(second.notice(),
            "Restored the saved edits of frame 1. Another window has \u201Croll7\u201D open: edits made here are not saved");
  EXPECT_EQ(second.boxes()[0].angle(), 2);  // it shows what the first one saved

  second.setAngle(7);
  second.saveSession();
  EXPECT_EQ(savedAngle(), 2.0);
  // Told at the open: the refusal is not told again (the top bar shows it).
  EXPECT_EQ(second.saveError(), heldError());
  EXPECT_EQ(second.error(), std::nullopt);
  EXPECT_EQ(second.saveFailures(), 0);
  EXPECT_TRUE(second.unsaved());
  EXPECT_EQ(second.saveTrouble(), SaveTrouble::HeldElsewhere);
  auto refusals = reportsNamed("SessionNotSaved");
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(properties(refusals[0])["message"],
            "The roll is open in another window, which holds its session: edits made here are not saved in it "
            "(<folder>/inversion/roll.json)");
  // Refused again for the same reason: told once, not at every change.
  int failures = second.saveFailures();
  second.setAngle(8);
  second.saveSession();
  EXPECT_EQ(second.saveFailures(), failures);
  EXPECT_EQ(reportsNamed("SessionNotSaved").size(), 1u);

  // The first window goes on saving its own edits.
  roll.setAngle(3);
  roll.saveSession();
  EXPECT_FALSE(roll.error().has_value());
  EXPECT_EQ(savedAngle(), 3.0);

  // Once the first window has ended, the second saves nothing unseen: it
  // takes the hold when it looks, and says that it may take the roll over.
  roll.dispose();
  second.setAngle(9);
  second.saveSession();
  EXPECT_EQ(savedAngle(), 3.0);
  EXPECT_FALSE(second.mayTakeOver());
  second.lookAtHold();
  EXPECT_TRUE(second.mayTakeOver());
  EXPECT_EQ(second.saveError(), endedError());
  second.setAngle(10);
  second.saveSession();
  EXPECT_EQ(savedAngle(), 3.0);
  EXPECT_EQ(second.saveTrouble(), SaveTrouble::HeldElsewhere);
  EXPECT_EQ(second.saveError(), endedError());
  EXPECT_EQ(second.saveFailures(), 0);

  // Taken over, it shows the roll's saved edits and offers its own, kept aside.
  fake().script("pf_open", replyOf(scansReply({"a.dng"})));
  await(second.takeOver());
  EXPECT_FALSE(second.readOnly());
  EXPECT_EQ(second.boxes()[0].angle(), 3);
  ASSERT_TRUE(second.keptOffer());
  EXPECT_EQ(second.keptOffer()->frames(), 1);
  EXPECT_EQ(second.keptOffer()->kept.why, KeptEdits::Why::TakenOver);
  EXPECT_EQ(keptEditFiles().size(), 1);
  second.discardKept();
  EXPECT_EQ(second.boxes()[0].angle(), 3);
  EXPECT_EQ(keptEditFiles(), QStringList());
  EXPECT_TRUE(second.notice()->endsWith(" were discarded; the roll's saved edits are shown"));
  second.setAngle(11);
  second.saveSession();
  EXPECT_EQ(savedAngle(), 11.0);
}

// A window told that its edits are not saved stays so once the window that
// held the roll has ended without saving anything more: it does not start
// saving unseen; a third window is told that the roll is held.
TEST_F(TwoWindows, TheSecondWindowSavesNothingUnseenOnceTheFirstHasEnded) {
  open({"a.dng"});
  roll.setAngle(2);
  roll.saveSession();
  Roll second;
  openIn(second);
  ASSERT_TRUE(second.heldElsewhere());
  roll.dispose();

  second.setAngle(5);
  second.saveSession();
  EXPECT_EQ(savedAngle(), 2.0);
  EXPECT_TRUE(second.unsaved());
  second.lookAtHold();
  ASSERT_TRUE(second.mayTakeOver());
  // Its edits cannot be kept aside (the state folder's place is a file): it
  // does not take the roll over, which would drop them.
  QByteArray state = qgetenv("XDG_STATE_HOME");
  writeFile(dir.path() + "/state", "a file");
  qputenv("XDG_STATE_HOME", (dir.path() + "/state").toUtf8());
  await(second.takeOver());
  qputenv("XDG_STATE_HOME", state);
  EXPECT_TRUE(second.readOnly());
  EXPECT_EQ(second.boxes()[0].angle(), 5);
  EXPECT_TRUE(second.error()->startsWith("The roll was not taken over: the edits made here could not be kept aside in "))
      << second.error()->toStdString();

  // It holds the roll now, though it saves nothing: a third window is told.
  Roll third;
  openIn(third);
  EXPECT_TRUE(third.heldElsewhere());
  EXPECT_EQ(third.notice(),
            "Restored the saved edits of frame 1. Another window has \u201Croll7\u201D open: edits made here are "
            "not saved");
  third.lookAtHold();
  EXPECT_FALSE(third.mayTakeOver());
}

// A roll folder renamed while two windows have it open: each follows it,
// the second without claiming to save there, and the end of the first's
// hold is found where the folder is now.
TEST_F(TwoWindows, TheSecondWindowFollowsARenamedRollAndFindsTheHoldsEndThere) {
  open({"a.dng"});
  Roll second;
  openIn(second);
  ASSERT_TRUE(second.heldElsewhere());
  const QString renamed = dir.path() + "/roll7 renamed";
  ASSERT_TRUE(QDir().rename(folder, renamed));
  roll.setAngle(2);
  roll.saveSession();
  EXPECT_EQ(roll.folder(), renamed);
  second.lookAtHold();
  EXPECT_FALSE(second.mayTakeOver());
  EXPECT_EQ(second.folder(), renamed);
  EXPECT_EQ(second.notice(), "\u201Croll7\u201D was moved to " + renamed + " while it was open");
  roll.dispose();
  second.lookAtHold();
  EXPECT_TRUE(second.mayTakeOver());
  EXPECT_FALSE(QFileInfo::exists(folder));
}

// What a window could not save in the roll at the end of its session (a
// logout: no one to ask) is kept in the user's state folder, and the next
// open of the roll offers it, saying what the roll itself holds; restored,
// it is saved in the roll and the kept copy goes.
TEST_F(TwoWindows, EditsThatCouldNotBeSavedAtTheEndAreKeptAndOfferedAtTheNextOpen) {
  open({"a.dng"});
  roll.setAngle(2);
  roll.saveSession();
  {
    Roll second;
    openIn(second);
    second.setAngle(8);
    second.saveBeforeEnd();
    EXPECT_EQ(keptEditFiles().size(), 1);
    second.dispose();
  }
  roll.dispose();

  Roll next;
  openIn(next);
  EXPECT_EQ(next.boxes()[0].angle(), 2);
  ASSERT_TRUE(next.keptOffer());
  EXPECT_EQ(next.keptOffer()->frames(), 1);
  EXPECT_EQ(next.keptOffer()->putBack, std::vector<int>{0});
  EXPECT_TRUE(next.notice()->startsWith("Restored the saved edits of frame 1. Edits of 1 frame made on "))
      << next.notice()->toStdString();
  EXPECT_TRUE(next.notice()->endsWith(" could not be saved in the roll")) << next.notice()->toStdString();
  next.restoreKept();
  EXPECT_EQ(next.boxes()[0].angle(), 8);
  EXPECT_EQ(savedAngle(), 8.0);
  EXPECT_EQ(keptEditFiles(), QStringList());
  EXPECT_TRUE(next.notice()->endsWith("; they are saved in the roll now")) << next.notice()->toStdString();

  // Kept edits the roll holds already are not offered, and go: every one
  // was read and equals the roll's.
  KeptEdits same{.folder = folder, .keptAt = QDateTime::currentDateTime(), .raws = {{"a.dng", ""}}};
  same.frames.push_back({"a.dng", {Json(), next.session()["frames"][0]}});
  ASSERT_TRUE(same.keep());
  next.dispose();
  Roll again;
  openIn(again);
  EXPECT_FALSE(again.keptOffer());
  EXPECT_EQ(keptEditFiles(), QStringList());
}

// Edits restored while the roll cannot be saved are told as not saved yet,
// and stay kept for the next open.
TEST_F(TwoWindows, EditsRestoredWhileSavesFailAreToldAsNotSavedYet) {
  open({"a.dng"});
  roll.setAngle(2);
  roll.saveSession();
  {
    Roll second;
    openIn(second);
    second.setAngle(8);
    second.saveBeforeEnd();
    second.dispose();
  }
  roll.dispose();
  Roll next;
  openIn(next);
  ASSERT_TRUE(next.keptOffer());
  {
    FailingFileCalls full("write", ENOSPC);
    next.restoreKept();
  }
  EXPECT_EQ(next.boxes()[0].angle(), 8);
  EXPECT_EQ(savedAngle(), 2.0);
  EXPECT_TRUE(next.notice()->endsWith("; they are not saved in the roll yet (" + next.saveError() + ")"))
      << next.notice()->toStdString();
  EXPECT_EQ(keptEditFiles().size(), 1);
}

// A window that opens the roll again (or another roll) lets its hold go
// first, and the window that finds a roll held does not move its session
// file aside, even when it cannot read it.
TEST_F(TwoWindows, OnlyTheWindowHoldingTheRollMovesItsFiles) {
  open({"a.dng"});
  openIn(roll);  // the same window again: its own hold is no obstacle
  EXPECT_FALSE(roll.heldElsewhere());
  EXPECT_EQ(roll.notice(), std::nullopt);

  writeFile(sessionPath(), "not json");
  Roll second;
  openIn(second);
  EXPECT_TRUE(second.heldElsewhere());
  EXPECT_EQ(second.notice(), "The saved session could not be read (not JSON): starting fresh. Another window has "
                             "\u201Croll7\u201D open: edits made here are not saved");
  EXPECT_EQ(readFile(sessionPath()), "not json");
  EXPECT_EQ(QDir(folder + "/inversion").entryList(QDir::Files), QStringList{"roll.json"});
}

// roll.json changed under the window by anyone: a save replaces it only
// when nothing in it would be lost.
TEST_F(TwoWindows, NoSaveReplacesARollJsonThatChangedUnderTheWindow) {
  const QByteArray theirs = R"({"frames":[{"raw":"a.dng","box":[0.2,0.2,0.7,0.7,0]}]})";
  struct Case {
    const char *what;
    std::function<void(const QString &path)> change;
    bool replaced;
  } cases[] = {
      {"written with other bytes", [&](const QString &path) { writeFile(path, theirs); }, false},
      {"made where there was none",
       [&](const QString &path) {
         QFile::remove(path);
         writeFile(path, theirs);
       },
       false},
      {"touched", [](const QString &path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
       }, true},
      {"written again with the same bytes",
       [](const QString &path) {
         QByteArray same = readFile(path);
         QFile::remove(path);
         writeFile(path, same);
       },
       true},
      {"removed", [](const QString &path) { QFile::remove(path); }, true},
  };
  double angle = 1;
  for (const Case &c : cases) {
    QDir(folder + "/inversion").removeRecursively();
    bool none = std::string(c.what) == "made where there was none";
    if (!none) writeFile(sessionPath(), R"({"frames":[{"raw":"a.dng","box":[0.1,0.1,0.9,0.9,0]}]})");
    Roll window;  // one window a case, which ends with it
    openIn(window);
    ASSERT_FALSE(window.heldElsewhere()) << c.what;
    c.change(sessionPath());
    QByteArray before = QFile::exists(sessionPath()) ? readFile(sessionPath()) : QByteArray();
    window.setAngle(++angle);
    window.saveSession();
    if (c.replaced) {
      EXPECT_FALSE(window.error().has_value()) << c.what << ": " << window.error().value_or("").toStdString();
      EXPECT_EQ(savedAngle(), angle) << c.what;
      // What it wrote is its own: the next save replaces it again.
      window.setAngle(++angle);
      window.saveSession();
      EXPECT_EQ(savedAngle(), angle) << c.what;
    } else {
      EXPECT_EQ(window.error(), changedError()) << c.what;
      EXPECT_EQ(readFile(sessionPath()), before) << c.what;
      EXPECT_EQ(window.saveTrouble(), SaveTrouble::Changed) << c.what;
    }
    window.dispose();
  }
}

// A window whose roll.json was changed under it can take the roll over: it
// opens what the file holds now, and offers its own edits back.
TEST_F(TwoWindows, AWindowWhoseRollJsonChangedTakesTheRollOverWithItsEditsOffered) {
  QDir().mkpath(folder + "/inversion");
  writeFile(sessionPath(), R"({"frames":[{"raw":"a.dng","box":[0.1,0.1,0.9,0.9,0]}]})");
  open({"a.dng"});
  EXPECT_FALSE(roll.mayTakeOver());
  writeFile(sessionPath(), R"({"frames":[{"raw":"a.dng","box":[0.2,0.2,0.7,0.7,3]}]})");
  roll.setAngle(6);
  roll.saveSession();
  ASSERT_EQ(roll.saveTrouble(), SaveTrouble::Changed);
  ASSERT_TRUE(roll.mayTakeOver());
  settleNativeCalls();
  fake().script("pf_open", replyOf(scansReply({"a.dng"})));
  await(roll.takeOver());
  ASSERT_TRUE(roll.isOpen());
  EXPECT_EQ(roll.boxes()[0].angle(), 3);  // what the file holds now
  EXPECT_FALSE(roll.mayTakeOver());
  ASSERT_TRUE(roll.keptOffer());
  // The frame the file holds now is another window's save since: the user
  // chose the kept edit over it.
  EXPECT_EQ(roll.keptOffer()->changedSince, std::vector<int>{0});
  roll.restoreKept(true);
  EXPECT_EQ(roll.boxes()[0].angle(), 6);
  roll.saveSession();
  EXPECT_FALSE(roll.error().has_value()) << roll.error().value_or("").toStdString();
  EXPECT_EQ(savedAngle(), 6.0);
}

// A roll whose session cannot be kept says so at its open, with the reason;
// its first edit is not the first word of it.
// On a disk whose file system has no locks (some network shares) no window
// can hold the roll: each is told at its open, and the change check still
// keeps one window's saved edits from being replaced by the other's.
TEST_F(TwoWindows, OnADiskWithoutLocksEachWindowIsToldAtItsOpen) {
  FailingFileCalls noLocks("lock", ENOLCK);
  const QString told = "\u201Croll7\u201D is on a disk that cannot hold a roll for one window: another window that "
                       "opens it may save over edits made here";
  open({"a.dng"});
  EXPECT_EQ(roll.notice(), told);
  EXPECT_FALSE(roll.heldElsewhere());
  Roll second;
  openIn(second);
  EXPECT_FALSE(second.heldElsewhere());
  EXPECT_TRUE(second.notice().value_or("").endsWith(told)) << second.notice().value_or("").toStdString();
  roll.setAngle(2);
  roll.saveSession();
  EXPECT_FALSE(roll.error().has_value()) << roll.error().value_or("").toStdString();
  second.setAngle(7);
  second.saveSession();
  EXPECT_EQ(savedAngle(), 2.0);
  EXPECT_EQ(second.error(), changedError());
}

// Only the errors that mean a file system without locks are taken so; any
// other failure of the lock call, one interrupted at every try among them,
// is told with its folder and reason. Either way nothing is held, and a
// second window is not refused.
TEST_F(TwoWindows, ALockCallThatFailsIsToldAsSuchAndNotAsADiskWithoutLocks) {
  for (const int error : {ENOLCK, EOPNOTSUPP, ENOSYS, EIO, EINVAL, EBADF, EINTR}) {
    const bool noLocks = error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
    FailingFileCalls failing("lock", error);
    open({"a.dng"});
    EXPECT_EQ(roll.notice(),
              noLocks ? "\u201Croll7\u201D is on a disk that cannot hold a roll for one window: another window that "
                        "opens it may save over edits made here"
                      : "\u201Croll7\u201D could not be held for this window (" + folder + ": " +
                            QString::fromLocal8Bit(std::strerror(error)) +
                            "): another window that opens it may save over edits made here")
        << error;
    Roll second;
    openIn(second);
    EXPECT_FALSE(second.heldElsewhere()) << error;
    EXPECT_FALSE(second.readOnly()) << error;
  }
}

TEST_F(TwoWindows, ARollThatCannotKeepItsSessionSaysSoAtItsOpen) {
  struct Case {
    const char *what;
    bool made;  // the session folder exists
    int error;
  } cases[] = {{"read-only medium", false, EROFS}, {"folder of someone else", true, EACCES}};
  for (const Case &c : cases) {
    QDir(folder + "/inversion").removeRecursively();
    if (c.made) QDir().mkpath(folder + "/inversion");
    FailingFileCalls readOnly("mayWrite", c.error);
    open({"a.dng"});
    EXPECT_EQ(roll.notice(), QStringLiteral("Edits of this roll cannot be saved: %1 (%2)")
                                 .arg(QString::fromLocal8Bit(std::strerror(c.error)),
                                      c.made ? folder + "/inversion" : folder))
        << c.what;
    EXPECT_EQ(readOnly.log(), std::vector<std::string>{c.made ? "may write inversion" : "may write ."}) << c.what;
  }
  open({"a.dng"});
  EXPECT_EQ(roll.notice(), std::nullopt);
}

}  // namespace
