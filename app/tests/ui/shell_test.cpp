// The shell: step tabs and forward actions, the window-wide shortcuts, the
// folder pick, toasts, the busy layer and the quit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <tuple>

#include "failing_file_calls.h"
#include "launcher_path.h"
#include "ui/common/desktop.h"
#include "ui/common/key_hints.h"
#include "ui/common/notice_card.h"
#include "ui/common/question_box.h"
#include "ui/common/returned_focus.h"
#include "ui/common/toast.h"
#include "ui/common/unsaved_question.h"
#include "roll/export_record.h"
#include "roll/kept_edits.h"
#include "ui/box_editor/boxed_scan.h"
#include "ui/preview/scan_image.h"
#include "ui/shell/box_versions.h"
#include "ui/shell/busy_layer.h"
#include "ui/shell/save_badge.h"
#include "ui/shell/shell.h"
#include "ui/shell/step_tabs.h"
#include "ui/shell/stopped_exports_bar.h"
#include "ui/shell/top_bar.h"
#include "ui/filmstrip/filmstrip.h"
#include "ui/preview/frame_preview.h"
#include "ui/preview/scan_image.h"
#include "ui/steps/adjust_step.h"
#include "ui/steps/export_step.h"
#include "ui/box_editor/box_editor.h"
#include "ui/steps/frames_step.h"
#include "ui/steps/open_step.h"
#include "ui_fixture.h"

using namespace korvel;
using namespace korvel::testing;
using namespace korvel::ui;

namespace {

class ShellTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    setFolderChooser([this](QWidget *, const QString &confirm, const std::optional<QString> &start) {
      chooserCalls.push_back({confirm, start});
      return chosen;
    });
    setAnswerer([this](const Question &question) { return answer(question); });
    ASSERT_NO_FATAL_FAILURE(newShell());
  }
  // A new window, shown and active.
  void newShell() {
    shell = std::make_unique<Shell>();
    shell->resize(1440, 900);
    shell->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
    // Window-wide shortcuts act in the active window.
    shell->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell.get()));
  }
  // Should a box a test answers never come to what it waits for, Escape
  // closes it once `guard` times out, rather than leaving it open for ever.
  static void escapeWhenLate(QTimer &guard) {
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] {
      if (QWidget *box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Escape);
    });
    guard.start(30000);
  }
  void TearDown() override {
    shell.reset();
    setFolderChooser({});
    setAnswerer({});
    UiFixture::TearDown();
  }
  Roll &model() { return shell->roll(); }
  // The Export step after one frame was exported to /tmp/out.
  ExportStep *exportedToTmpOut() {
    openWithShortcut({"a.dng"});
    fake().script("pf_frame", replyOf(frameReply({0})));
    await(model().go(Step::Export));
    fake().script("pf_export", replyOf(Json{{"ok", true}, {"folder", "/tmp/out"}, {"count", 1}}));
    await(model().exportFrames());
    return qobject_cast<ExportStep *>(shell->screen());
  }
  void openWithShortcut(const std::vector<std::string> &names) {
    fake().script("pf_open", replyOf(scansReply(names)));
    chosen = folder;
    key(shell->screen(), Qt::Key_O, Qt::ControlModifier);
    // The open's card goes once the scan is on the stage.
    ASSERT_TRUE(waitUntil([&] { return model().isOpen() && !model().busy() && !shell->busyLayer()->isVisible(); }));
  }

  // A roll of two frames exporting both from the Export step, the export
  // held inside the library until it is released.
  QFuture<void> heldExportOfTwoFrames() {
    openWithShortcut({"a.dng", "b.dng"});
    fake().script("pf_frame", replyOf(frameReply({0, 0})));
    await(model().go(Step::Export));
    FakeReply held = replyOf(Json{{"ok", true}, {"folder", "/tmp/out"}, {"count", 2}});
    held.hold = true;
    fake().script("pf_export", held);
    return model().exportFrames();
  }

  // A roll of two frames, cut, on the Adjust step with its picture shown.
  AdjustStep *adjusting() {
    openWithShortcut({"a.dng", "b.dng"});
    fake().script("pf_frame", replyOf(frameReply({0, 0})));
    await(model().go(Step::Adjust));
    auto *adjust = qobject_cast<AdjustStep *>(shell->screen());
    if (adjust == nullptr) return nullptr;
    if (!waitUntil([&] { return adjust->preview()->hasPicture(); })) return nullptr;
    return adjust;
  }
  // W, then a click on the middle of the picture, to the pick's answer.
  void pickGrey(AdjustStep *adjust, const FakeReply &reply) {
    fake().script("pf_pick_neutral", reply);
    key(adjust, Qt::Key_W);
    FramePreview *preview = adjust->preview();
    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, preview->pictureRect().center().toPoint());
    ASSERT_TRUE(waitUntil([&] { return !model().balancing(); }));
  }

  // The window's own loop runs, as in the program, with Ctrl+Q pressed once
  // it does; its exit code, or 1 when it is still running long after.
  int quitWithControlQ() {
    QTimer::singleShot(0, shell.get(), [this] { QTest::keyClick(shell->windowHandle(), Qt::Key_Q, Qt::ControlModifier); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(20000);
    return QCoreApplication::exec();
  }
  // A second window on the open roll, read only, turns frame 1 to `angle`
  // and ends unasked: its edit is kept.
  void keepEditOfASecondWindow(double angle) {
    Shell second;
    fake().script("pf_open", replyOf(scansReply({"a.dng"})));
    await(second.roll().open(folder));
    ASSERT_TRUE(second.roll().readOnly());
    second.roll().setAngle(angle);
    second.roll().saveBeforeEnd();
  }
  QString sessionSaveError(const char *reason) const {
    return QStringLiteral("Could not save the session: Cannot write the file: %1 (%2)")
        .arg(QString::fromLatin1(reason), shell->roll().sessionFile());
  }

  std::unique_ptr<Shell> shell;
  std::optional<QString> chosen;
  std::vector<std::pair<QString, std::optional<QString>>> chooserCalls;
  // The fixture's answerer: the question before unsaved edits are left is
  // noted, with its reason, and answered with `answerLeave` (leaving
  // without them) or `answerKeep` (leaving keeping them), else going back;
  // every other question is noted in `otherQuestions` and answered with
  // `otherAnswer`.
  Answer answer(const Question &question) {
    for (Leaving leaving : {Leaving::Quit, Leaving::Open}) {
      for (SaveTrouble trouble : {SaveTrouble::NoSpace, SaveTrouble::NotWritable, SaveTrouble::NotSynced,
                                  SaveTrouble::HeldElsewhere, SaveTrouble::Changed, SaveTrouble::FolderGone,
                                  SaveTrouble::Other}) {
        for (bool writable : {true, false}) {
          const QString why = question.information.section(QStringLiteral("\n\n"), 0, 0);
          const Question unsaved = unsavedQuestion(leaving, why, trouble, writable);
          if (question.text != unsaved.text || question.information != unsaved.information ||
              question.yes != unsaved.yes || question.no != unsaved.no || question.drop != unsaved.drop)
            continue;
          questions.push_back({leaving, why});
          troubles.push_back(trouble);
          asked.push_back(question);
          if (afterQuestion) afterQuestion();
          if (unanswered) return Answer::None;
          if (answerKeep) return Answer::Yes;
          if (!answerLeave) return Answer::No;
          return question.drop.isEmpty() ? Answer::Yes : Answer::Drop;
        }
      }
    }
    otherQuestions.push_back(question);
    return otherAnswer;
  }
  // The questions asked before the roll's unsaved edits are left, and the answer.
  std::vector<std::pair<Leaving, QString>> questions;
  std::vector<SaveTrouble> troubles;  // the reason each question was given
  std::vector<Question> asked;        // each as it was asked
  bool answerLeave = false;
  bool answerKeep = false;
  bool unanswered = false;  // the session ends while the question is open
  std::function<void()> afterQuestion;
  std::vector<Question> otherQuestions;
  Answer otherAnswer = Answer::None;
};

TEST_F(ShellTest, WithoutARollOnlyTheOpenStepIsAvailable) {
  EXPECT_TRUE(shell->tabs()->isEnabled(Step::Open));
  for (Step step : {Step::Frames, Step::Adjust, Step::Export}) EXPECT_FALSE(shell->tabs()->isEnabled(step));
  EXPECT_FALSE(shell->forwardButton()->isVisibleTo(shell.get()));
  EXPECT_FALSE(shell->topBar()->rollLabel()->isVisibleTo(shell.get()));
  EXPECT_FALSE(shell->topBar()->openButton()->isVisibleTo(shell.get()));
  key(shell->screen(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(model().step(), Step::Open);
  // A click on a disabled tab does nothing.
  QTest::mouseClick(shell->tabs(), Qt::LeftButton, Qt::NoModifier,
                    shell->tabs()->tabRect(Step::Adjust).center().toPoint());
  EXPECT_EQ(fake().count("pf_frame"), 0);
  auto *open = qobject_cast<OpenStep *>(shell->screen());
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->titleText(), "Open a roll");
  EXPECT_EQ(open->lineText(), "A folder of camera raws or scanner DNGs");
  EXPECT_EQ(open->button()->text(), "Open folder");
  EXPECT_TRUE(shell->hints()->hints().empty());
}

TEST_F(ShellTest, CommandOOpensTheChosenFolderAndShowsTheFramesStep) {
  chosen = std::nullopt;  // cancelling changes nothing
  key(shell->screen(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(chooserCalls.size(), 1u);
  EXPECT_EQ(chooserCalls[0].first, "Open");
  EXPECT_FALSE(chooserCalls[0].second.has_value());
  EXPECT_EQ(fake().count("pf_open"), 0);

  openWithShortcut({"a.dng", "b.dng"});
  EXPECT_EQ(shell->effectiveStep(), Step::Frames);
  EXPECT_NE(qobject_cast<FramesStep *>(shell->screen()), nullptr);
  EXPECT_EQ(shell->topBar()->rollText(), "roll7  \u00B7  2 frames");
  EXPECT_TRUE(shell->topBar()->openButton()->isVisibleTo(shell.get()));
  EXPECT_EQ(shell->forwardButton()->text(), "Adjust 2 frames");
  EXPECT_EQ(shell->forwardButton()->toolTip(), "Ctrl \u21A9");
  EXPECT_EQ(shell->hints()->hints().front().text, "frame");
  EXPECT_TRUE(shell->tabs()->isEnabled(Step::Export));
  // The next pick starts in the roll's folder.
  chosen = std::nullopt;
  key(shell->screen(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(chooserCalls.back().second, folder);
}

// The files the open left out for their names are told in the window, not
// only to a standard error the user does not see.
TEST_F(ShellTest, TheOpenTellsTheFilesLeftOutInAToast) {
  Json reply = scansReply({"a.dng"});
  reply["left_out"] = Json::array({"a.jpg", "b.tif"});
  fake().script("pf_open", replyOf(reply));
  chosen = folder;
  key(shell->screen(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return model().isOpen() && !model().busy(); }));
  drainEvents();
  EXPECT_TRUE(shell->toast()->isVisible());
  EXPECT_EQ(shell->toast()->description(), "1 file was left out of the roll, not being a raw: b.tif");
}

TEST_F(ShellTest, CommandReturnGoesForwardAndExportNeedsFramesAndAFormat) {
  openWithShortcut({"a.dng", "b.dng"});
  fake().script("pf_frame", replyOf(frameReply({0, 0})));
  key(shell->screen(), Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return model().step() == Step::Adjust && !model().busy(); }))
      << "focus " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none")
      << " error " << model().error().value_or("").toStdString() << " frame calls " << fake().count("pf_frame");
  EXPECT_EQ(shell->forwardButton()->text(), "Export");
  key(shell->screen(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(model().step(), Step::Export);

  EXPECT_EQ(shell->forwardButton()->text(), "Export 2 frames");
  model().toggleChecked(1);
  EXPECT_EQ(shell->forwardButton()->text(), "Export 1 frame");
  model().checkAll(false);
  EXPECT_FALSE(shell->forwardButton()->isEnabled());
  EXPECT_EQ(shell->forwardButton()->toolTip(), "Click frames to include them");
  model().checkAll(true);
  model().toggleFormat("tiff");
  EXPECT_FALSE(shell->forwardButton()->isEnabled());
  EXPECT_EQ(shell->forwardButton()->toolTip(), "Pick a format");
  key(shell->screen(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(fake().count("pf_export"), 0);
}

TEST_F(ShellTest, ErrorsBecomeOneToastPerNewText) {
  fake().script("pf_open", failure("cutting is not built into this library yet"));
  chosen = folder;
  key(shell->screen(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return !model().busy() && model().error(); }));
  EXPECT_TRUE(shell->toast()->isVisible());
  EXPECT_EQ(shell->toast()->kind(), Toast::Kind::Destructive);
  EXPECT_EQ(shell->toast()->title(), "Something went wrong");
  EXPECT_EQ(shell->toast()->description(), "cutting is not built into this library yet");
  int shown = shell->toast()->shown();
  // The same text again: no second toast; another text: a new one.
  fake().script("pf_open", failure("cutting is not built into this library yet"));
  await(model().open(folder));
  EXPECT_EQ(shell->toast()->shown(), shown);
  fake().script("pf_open", failure("no raw files (DNG, NEF, ARW, CR2, ...) in x"));
  await(model().open(folder));
  EXPECT_EQ(shell->toast()->shown(), shown + 1);
  EXPECT_EQ(shell->effectiveStep(), Step::Open);
}

// A roll opened by a path that ends in "/" is named by its folder, also
// once the folder is gone; a cut that cannot be made there is told in the
// window's own words, with what to do.
TEST_F(ShellTest, ARollFolderGoneKeepsItsNameAndItsCutIsToldInTheWindowsWords) {
  fake().script("pf_open", replyOf(scansReply({"a.dng", "b.dng"})));
  chosen = folder + "/";
  key(shell->screen(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return model().isOpen() && !model().busy() && !shell->busyLayer()->isVisible(); }));
  EXPECT_EQ(model().folder(), folder);
  ASSERT_TRUE(QDir(folder).removeRecursively());
  model().setAngle(1);
  model().saveSession();
  drainEvents();
  EXPECT_EQ(model().saveTrouble(), SaveTrouble::FolderGone);
  EXPECT_EQ(shell->topBar()->rollText(), "roll7  \u00B7  2 frames");
  EXPECT_EQ(model().exportTo(), folder + "/positives");
  await(model().go(Step::Adjust));
  drainEvents();
  EXPECT_EQ(fake().count("pf_frame"), 0);
  EXPECT_EQ(shell->toast()->title(), "Cannot cut the frames: the roll's folder is gone");
  EXPECT_EQ(shell->toast()->description(),
            "The roll's folder is gone from " + folder +
                ": removed, moved where this window cannot follow it, or its disk taken away. Put the folder back "
                "where it was, or open the roll again where it is now");
  EXPECT_EQ(shell->effectiveStep(), Step::Frames);
}

TEST_F(ShellTest, TheBusyLayerShowsProgressAndBlocksTheShortcuts) {
  FakeReply held = replyOf(scansReply({"a.dng"}));
  held.hold = true;
  fake().script("pf_open", held);
  chosen = folder;
  key(shell->screen(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return fake().held("pf_open") == 1; }));
  drainEvents();
  ASSERT_TRUE(shell->busyLayer()->isVisible());
  EXPECT_EQ(shell->busyLayer()->title(), "Opening roll7");
  EXPECT_EQ(shell->busyLayer()->step(), "Reading the raws");
  EXPECT_TRUE(shell->busyLayer()->indeterminate());
  int picks = static_cast<int>(chooserCalls.size());
  key(shell->screen(), Qt::Key_O, Qt::ControlModifier);  // blocked while busy
  EXPECT_EQ(static_cast<int>(chooserCalls.size()), picks);
  fake().release("pf_open");
  ASSERT_TRUE(waitUntil([&] { return !model().busy(); }));
  // Gone once the open's pictures are drawn.
  EXPECT_TRUE(waitUntil([&] { return !shell->busyLayer()->isVisible(); }));

  BusyLayer layer(shell.get());
  layer.show(Busy{"Cutting 3 frames", "", 0});
  EXPECT_EQ(layer.step(), "Working\u2026");
  EXPECT_TRUE(layer.indeterminate());
  layer.show(Busy{"Cutting 3 frames", "Framing", 0.25});
  EXPECT_FALSE(layer.indeterminate());
  EXPECT_EQ(layer.bar()->value(), 250);
  // A step that only says the title again is not said twice.
  layer.show(Busy{"Exporting 8 frames", "Exporting 8 frames", 0});
  EXPECT_EQ(layer.title(), "Exporting 8 frames");
  EXPECT_EQ(layer.step(), "Working\u2026");
}

// The open's card stays until its first scan is on the stage: when it goes,
// the Frames step has drawn the current scan and the thumbnails in sight.
TEST_F(ShellTest, TheOpensCardGoesOnlyOnceTheFirstScanIsOnTheStage) {
  ASSERT_NO_FATAL_FAILURE(openWithShortcut({"a.dng"}));
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i) names.push_back("r_" + std::to_string(100 + i) + ".dng");
  FakeReply picture;
  picture.bytes = pngBytes(60, 40);
  picture.hold = true;
  fake().setDefault("pf_scan_preview", picture);
  fake().script("pf_open", replyOf(scansReply(names)));
  QFuture<void> opened = model().open(folder);
  ASSERT_TRUE(waitUntil([&] { return !model().busy() && fake().held("pf_scan_preview") > 0; }));
  drainEvents();
  ASSERT_TRUE(shell->busyLayer()->isVisible());
  EXPECT_EQ(shell->busyLayer()->title(), "Opening roll7");
  EXPECT_EQ(shell->busyLayer()->step(), "Drawing the scans");
  auto *frames = qobject_cast<FramesStep *>(shell->screen());
  ASSERT_NE(frames, nullptr);
  EXPECT_FALSE(frames->picturesShown());
  // The pictures come one by one; the card goes with the last of those in
  // sight, never before.
  bool goneEarly = false;
  while (shell->busyLayer()->isVisible()) {
    ASSERT_TRUE(waitUntil([&] { return fake().held("pf_scan_preview") > 0 || !shell->busyLayer()->isVisible(); }));
    if (!shell->busyLayer()->isVisible()) break;
    fake().release("pf_scan_preview");
    drainEvents();
    if (!shell->busyLayer()->isVisible() && !frames->picturesShown()) goneEarly = true;
  }
  EXPECT_FALSE(goneEarly);
  EXPECT_TRUE(frames->editor()->scanImage()->hasPicture());
  EXPECT_TRUE(frames->filmstrip()->item(0)->isVisible());
  await(opened);
  // The pictures out of sight come after.
  fake().setDefault("pf_scan_preview", FakeReply{.bytes = pngBytes(60, 40)});
  fake().release("pf_scan_preview", 100);
}

TEST_F(ShellTest, QuittingSavesTheSessionBeforeClosingTheNativeRoll) {
  openWithShortcut({"a.dng", "b.dng"});
  model().setAngle(1.5);
  ASSERT_TRUE(model().savePending());
  QString session = model().sessionFile();
  EXPECT_FALSE(QFileInfo::exists(session));
  shell->exitRequested();
  EXPECT_TRUE(QFileInfo::exists(session));
  EXPECT_EQ(fake().count("pf_close"), 1);
  EXPECT_TRUE(readFile(session).contains("1.5"));
}

// The end of the session, however it comes, runs once: its save and the
// close of the native roll, and neither the quit that follows a signal nor
// the shell's own end does either again.
TEST_F(ShellTest, TheSessionEndsOnce) {
  openWithShortcut({"a.dng", "b.dng"});
  model().setAngle(1.5);
  QString session = model().sessionFile();
  shell->end(143, false);
  EXPECT_TRUE(readFile(session).contains("1.5"));
  EXPECT_EQ(fake().count("pf_close"), 1);
  QFile::remove(session);
  shell->exitRequested();
  shell.reset();
  EXPECT_EQ(fake().count("pf_close"), 1);
  EXPECT_FALSE(QFileInfo::exists(session));
}

TEST_F(ShellTest, ControlQQuitsAndSavesTheSession) {
  openWithShortcut({"a.dng", "b.dng"});
  model().setAngle(1.5);
  QString session = model().sessionFile();
  ASSERT_FALSE(QFileInfo::exists(session));
  // A loop that is still running long after ends with another code, so that
  // the test fails instead of hanging.
  EXPECT_EQ(quitWithControlQ(), 0);
  EXPECT_TRUE(QFileInfo::exists(session));
  EXPECT_TRUE(readFile(session).contains("1.5"));
  EXPECT_EQ(fake().count("pf_close"), 1);
  EXPECT_TRUE(questions.empty());  // a saved roll is left without a question
}

// With the disk full, the failing save is told once with its reason: the
// saves after it, at each edit and each change of step, fail for the same
// cause, which the top bar shows for as long as it lasts. Once a save has
// worked, the next failure is told again; once saves work, the roll is left
// without a question.
TEST_F(ShellTest, EachCauseOfFailingSavesIsToldOnceAndTheTopBarKeepsIt) {
  openWithShortcut({"a.dng"});
  FailingFileCalls disk("write", ENOSPC);
  model().setAngle(2);
  ASSERT_TRUE(waitUntil([&] { return model().saveFailures() == 1; }));
  drainEvents();
  EXPECT_TRUE(shell->toast()->isVisible());
  EXPECT_EQ(shell->toast()->kind(), Toast::Kind::Destructive);
  // A refused save is no fault of the program's.
  EXPECT_EQ(shell->toast()->title(), "Not saved");
  EXPECT_EQ(shell->toast()->description(), sessionSaveError("No space left on device"));
  // The top bar says so for as long as it lasts, after the toast has gone.
  shell->toast()->hide();
  SaveBadge *badge = shell->topBar()->saveBadge();
  EXPECT_TRUE(badge->isVisible());
  EXPECT_EQ(badge->label()->text(), "Not saved: the disk is full; free some space");
  EXPECT_EQ(badge->label()->toolTip(),
            sessionSaveError("No space left on device") +
                "\n\nFree some space on the disk: the edits are saved with your next change. Quitting or opening "
                "another folder with edits not saved asks whether to keep them or drop them. Kept, as a session "
                "that ends without a question (a logout) keeps them, they go to your state folder, and the roll's "
                "next open in a window that can save it offers them.");
  const int shown = shell->toast()->shown();
  for (int angle = 3; angle <= 4; ++angle) {
    model().setAngle(angle);
    ASSERT_TRUE(waitUntil([&] { return !model().savePending(); }));
    drainEvents();
    if (angle == 3) fake().script("pf_frame", replyOf(frameReply({0})));
    await(model().go(angle == 3 ? Step::Adjust : Step::Frames));
    ASSERT_TRUE(waitUntil([&] { return !model().savePending(); }));
    drainEvents();
    EXPECT_EQ(shell->toast()->shown(), shown) << angle;
    EXPECT_EQ(model().saveFailures(), 1) << angle;
    EXPECT_TRUE(model().unsaved()) << angle;
    EXPECT_TRUE(badge->isVisible()) << angle;
  }
  EXPECT_FALSE(QFileInfo::exists(model().sessionFile()));

  disk.failWith({}, 0);
  model().setAngle(5);
  ASSERT_TRUE(waitUntil([&] { return !model().unsaved(); }));
  EXPECT_TRUE(readFile(model().sessionFile()).contains("5.0"));
  EXPECT_FALSE(badge->isVisible());
  // The disk full again: told again, with the same text.
  disk.failWith("write", ENOSPC);
  model().setAngle(6);
  ASSERT_TRUE(waitUntil([&] { return model().saveFailures() == 2; }));
  drainEvents();
  EXPECT_EQ(shell->toast()->shown(), shown + 1);
  EXPECT_EQ(shell->toast()->description(), sessionSaveError("No space left on device"));
  disk.failWith({}, 0);
  model().setAngle(7);
  ASSERT_TRUE(waitUntil([&] { return !model().unsaved(); }));
  EXPECT_EQ(quitWithControlQ(), 0);
  EXPECT_TRUE(questions.empty());
}

// A roll whose folder cannot be written says so at its open and in the top
// bar from then on, before any edit; its edits' saves, which that refuses,
// are not told again. A roll on a disk that cannot hold it for one window,
// or whose hold failed, keeps a mark of it in the top bar too.
TEST_F(ShellTest, WhatTheOpenFindsAboutKeepingTheRollLastsInTheTopBar) {
  SaveBadge *badge = shell->topBar()->saveBadge();
  {
    FailingFileCalls readOnly("mayWrite", EROFS);
    openWithShortcut({"a.dng"});
    drainEvents();
    EXPECT_EQ(shell->toast()->description(),
              "Edits of this roll cannot be saved: Read-only file system (" + folder + ")");
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->label()->text(), "Not saved: the roll's folder cannot be written; export what you need");
    EXPECT_TRUE(badge->label()->toolTip().startsWith("The roll's folder cannot be written")) << badge->label()->toolTip().toStdString();
    const int shown = shell->toast()->shown();
    readOnly.failWith("openat", EROFS);
    model().setAngle(2);
    ASSERT_TRUE(waitUntil([&] { return model().unsaved(); }));
    drainEvents();
    EXPECT_EQ(shell->toast()->shown(), shown);
    EXPECT_EQ(model().saveFailures(), 0);
    EXPECT_EQ(badge->label()->text(), "Not saved: the roll's folder cannot be written; export what you need");
    EXPECT_TRUE(badge->label()->toolTip().startsWith(model().saveError() + "\n\nThe roll's folder cannot be written"));
    // Writable again: the first save that works takes the mark away.
    readOnly.failWith({}, 0);
    model().setAngle(3);
    ASSERT_TRUE(waitUntil([&] { return !model().unsaved(); }));
    EXPECT_FALSE(badge->isVisible());
  }
  struct Case {
    int error;
    QString tooltip;
  } cases[] = {
      {ENOLCK, "\u201Croll7\u201D is on a disk that cannot hold a roll for one window (a file system without locks, "
               "as some network shares)."},
      {EIO, "\u201Croll7\u201D could not be held for this window (" + folder + ": Input/output error)."},
  };
  for (const Case &c : cases) {
    FailingFileCalls unheld("lock", c.error);
    fake().script("pf_open", replyOf(scansReply({"a.dng"})));
    await(model().open(folder));
    drainEvents();
    EXPECT_TRUE(badge->isVisible()) << c.error;
    EXPECT_EQ(badge->label()->text(),
              "Not held: another window that opens \u201Croll7\u201D may save over edits made here")
        << c.error;
    EXPECT_EQ(badge->label()->toolTip(),
              c.tooltip + " Edits are saved, but another window that opens the roll may save over them; a roll.json "
                          "changed by another is never replaced unseen.")
        << c.error;
    model().setAngle(4);
    model().saveSession();
    EXPECT_FALSE(model().unsaved()) << c.error;
    EXPECT_TRUE(badge->isVisible()) << c.error;
  }
}

// A save refused because roll.json changed under the window gives one
// instruction in its toast and its badge, which offers "Take over" with a
// tooltip of what it does.
TEST_F(ShellTest, AChangedRollJsonIsToldWithOneInstructionAndTakeOverSaysWhatItDoes) {
  openWithShortcut({"a.dng"});
  model().setAngle(1);
  model().saveSession();
  writeFile(model().sessionFile(), R"({"frames":[{"raw":"a.dng","box":[0.2,0.2,0.7,0.7,3]}]})");
  model().setAngle(2);
  model().saveSession();
  drainEvents();
  ASSERT_EQ(model().saveTrouble(), SaveTrouble::Changed);
  SaveBadge *badge = shell->topBar()->saveBadge();
  EXPECT_TRUE(shell->toast()->description().contains("take the roll over to see its edits, with yours offered back"))
      << shell->toast()->description().toStdString();
  EXPECT_FALSE(shell->toast()->description().contains("open the roll again"));
  EXPECT_EQ(badge->label()->text(),
            "Not saved: roll.json changed under this window; take the roll over to see its edits, with yours offered "
            "back");
  ASSERT_TRUE(badge->takeOverButton()->isVisible());
  EXPECT_EQ(badge->takeOverButton()->toolTip(),
            "Open the roll here with what roll.json holds now; the edits made here are offered back to restore or "
            "discard");
  EXPECT_TRUE(badge->label()->toolTip().contains("\u201CTake over\u201D opens the roll with what roll.json holds now"));
  EXPECT_FALSE(badge->label()->toolTip().contains("loses"));
}

// Quitting while the latest edits could not be saved asks first: going back
// keeps the window and the roll open; leaving quits without them.
TEST_F(ShellTest, QuittingWithUnsavedEditsAsksFirst) {
  openWithShortcut({"a.dng"});
  FailingFileCalls disk("fdatasync", EIO);
  model().setAngle(2);
  // The window's close is let through unasked here, so that only the quit
  // key's own guard can ask: the close's guard has tests of its own below.
  struct CloseUnasked : QObject {
    bool eventFilter(QObject *, QEvent *event) override {
      if (event->type() != QEvent::Close) return false;
      event->accept();
      return true;
    }
  } closeUnasked;
  shell->installEventFilter(&closeUnasked);
  // The first answer goes back; once it is in, the state is taken and Ctrl+Q
  // pressed again, to leave. Both in the window's own loop, which a quit ends.
  bool wentBack = false;
  afterQuestion = [&] {
    if (questions.size() != 1) return;
    QTimer::singleShot(0, shell.get(), [&] {
      wentBack = shell->isVisible() && model().isOpen() && fake().count("pf_close") == 0 &&
                 shell->toast()->description() == sessionSaveError("Input/output error");
      answerLeave = true;
      QTest::keyClick(shell->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    });
  };
  EXPECT_EQ(quitWithControlQ(), 0);
  EXPECT_TRUE(wentBack);
  ASSERT_EQ(questions.size(), 2u);
  for (const auto &[leaving, why] : questions) {
    EXPECT_EQ(leaving, Leaving::Quit);
    EXPECT_EQ(why, sessionSaveError("Input/output error"));
  }
  EXPECT_EQ(fake().count("pf_close"), 1);
  EXPECT_FALSE(QFileInfo::exists(model().sessionFile()));
}

// The question's advice fits why the edits are not saved: a full disk is
// freed, a folder that cannot be written is not; edits whose folder sync
// failed are in roll.json already.
TEST_F(ShellTest, TheQuestionIsAskedWithTheReasonOfTheFailedSave) {
  openWithShortcut({"a.dng"});
  struct Case {
    const char *call;
    int error;
    SaveTrouble trouble;
  } cases[] = {{"write", ENOSPC, SaveTrouble::NoSpace},
               {"openat and mayWrite", EPERM, SaveTrouble::NotWritable},
               {"renameat", EROFS, SaveTrouble::NotWritable},
               // Refused in a folder that can be written: no folder to leave.
               {"openat", EPERM, SaveTrouble::Other},
               {"fsync", EIO, SaveTrouble::NotSynced},
               {"close", EIO, SaveTrouble::Other}};
  double angle = 1;
  for (const Case &c : cases) {
    FailingFileCalls disk(c.call, c.error);
    model().setAngle(++angle);
    EXPECT_FALSE(shell->close()) << c.call;
    ASSERT_FALSE(troubles.empty()) << c.call;
    EXPECT_EQ(troubles.back(), c.trouble) << c.call;
    EXPECT_EQ(questions.back().second, model().saveError()) << c.call;
  }
}

TEST_F(ShellTest, TheQuestionsAdviceFitsItsReason) {
  struct Case {
    SaveTrouble trouble;
    bool writable;
    const char *says;
  } cases[] = {{SaveTrouble::NoSpace, true, "free some space"},
               {SaveTrouble::NotWritable, false, "folder cannot be written"},
               {SaveTrouble::NotSynced, true, "The edits are in roll.json"},
               {SaveTrouble::HeldElsewhere, true, "The other window holds this roll's session; the edits made here are "
                                                  "not saved in it"},
               {SaveTrouble::HeldElsewhere, false, "neither this window nor the other one can save edits in it"},
               {SaveTrouble::Changed, true, "roll.json was changed under this window"},
               {SaveTrouble::FolderGone, true, "no longer where it was opened"},
               {SaveTrouble::Other, true, "fix the disk or the folder"}};
  for (const Case &c : cases) {
    const QString advice = unsavedAdvice(c.trouble, c.writable);
    EXPECT_TRUE(advice.contains(c.says)) << advice.toStdString();
    // Space is advised only for a full disk, "Take over" only where the
    // other window saves the roll.
    EXPECT_EQ(advice.contains("space"), c.trouble == SaveTrouble::NoSpace) << advice.toStdString();
    EXPECT_EQ(advice.contains("Take over"), c.trouble == SaveTrouble::HeldElsewhere && c.writable)
        << advice.toStdString();
    // Edits that are in no file can be kept, gone back to, or dropped for
    // good, each answer saying what it does; edits in roll.json already
    // have nothing to keep.
    for (Leaving leaving : {Leaving::Quit, Leaving::Open}) {
      const Question question = unsavedQuestion(leaving, "why", c.trouble, c.writable);
      const bool quit = leaving == Leaving::Quit;
      EXPECT_TRUE(question.information.startsWith("why\n\n" + advice)) << question.information.toStdString();
      EXPECT_EQ(question.no, "Go back");
      if (c.trouble == SaveTrouble::NotSynced) {
        EXPECT_EQ(question.yes, quit ? "Quit without saving" : "Open without saving");
        EXPECT_TRUE(question.drop.isEmpty());
        EXPECT_FALSE(question.yesIsSafe);
        continue;
      }
      EXPECT_EQ(question.yes, quit ? "Keep edits and quit" : "Keep edits and open");
      EXPECT_EQ(question.drop, quit ? "Quit without saving" : "Open without saving");
      EXPECT_TRUE(question.yesIsSafe);
      EXPECT_TRUE(question.information.endsWith(
          QString("\n\n\u201C%1\u201D keeps them in your state folder, as a logout does, and the roll's next open "
                  "in a window that can save it offers them back. \u201CGo back\u201D returns to the roll. "
                  "\u201C%2\u201D drops them for good.")
              .arg(question.yes, question.drop)))
          << question.information.toStdString();
    }
  }
}

// Closing the window is quitting: the same question, the same answers.
TEST_F(ShellTest, ClosingTheWindowWithUnsavedEditsAsksFirst) {
  openWithShortcut({"a.dng"});
  FailingFileCalls disk("renameat", EXDEV);
  model().setAngle(2);
  EXPECT_FALSE(shell->close());
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].first, Leaving::Quit);
  EXPECT_TRUE(questions[0].second.startsWith("Could not save the session: Cannot rename the file: ")) << questions[0].second.toStdString();
  EXPECT_TRUE(shell->isVisible());
  answerLeave = true;
  EXPECT_TRUE(shell->close());
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_FALSE(shell->isVisible());
}

// In the program the shell sits in a main window: closing that window asks
// the same, and closes only when the user leaves.
TEST_F(ShellTest, TheWindowHoldingTheShellClosesOnlyWhenTheUserLeaves) {
  openWithShortcut({"a.dng"});
  FailingFileCalls disk("write", ENOSPC);
  model().setAngle(2);
  QString expected = sessionSaveError("No space left on device");
  QMainWindow frame;
  frame.setCentralWidget(shell.release());
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  EXPECT_FALSE(frame.close());
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].first, Leaving::Quit);
  EXPECT_EQ(questions[0].second, expected);
  EXPECT_TRUE(frame.isVisible());
  answerLeave = true;
  EXPECT_TRUE(frame.close());
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_FALSE(frame.isVisible());
  shell.reset(static_cast<Shell *>(frame.takeCentralWidget()));
}

// Opening another folder while the latest edits could not be saved asks
// first: going back keeps the roll as it is; leaving opens the other folder.
TEST_F(ShellTest, OpeningAnotherFolderWithUnsavedEditsAsksFirst) {
  openWithShortcut({"a.dng"});
  FailingFileCalls disk("write", ENOSPC);
  model().setAngle(2);
  QString other = dir.path() + "/roll8";
  QDir().mkpath(other);
  chosen = other;
  fake().script("pf_open", replyOf(scansReply({"x.dng", "y.dng"})));
  key(shell->screen(), Qt::Key_O, Qt::ControlModifier);
  drainEvents();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].first, Leaving::Open);
  EXPECT_EQ(questions[0].second, sessionSaveError("No space left on device"));
  EXPECT_EQ(fake().count("pf_open"), 1);
  EXPECT_EQ(model().folder(), folder);
  EXPECT_EQ(model().boxes()[0].angle(), 2);
  EXPECT_TRUE(model().unsaved());

  answerLeave = true;
  key(shell->screen(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return model().folder() == other && !model().busy(); }));
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[1].first, Leaving::Open);
  EXPECT_EQ(model().scans().size(), 2u);
  EXPECT_FALSE(model().unsaved());
}

// The question itself: a box of three answers, each named for what it
// does: the default keeps the edits and is marked as the window's main
// button, Escape answers "not now" (the window stays, as going back does),
// and the one that drops them is marked so.
TEST_F(ShellTest, TheQuestionKeepsByDefaultGoesBackOnEscapeAndDropsOnlyWhenAsked) {
  setAnswerer({});
  struct Case {
    Leaving leaving;
    const char *press;  // the button's text, "Escape" or "Return"
    Answer answer;
  } cases[] = {{Leaving::Quit, "Go back", Answer::No},
               {Leaving::Quit, "Quit without saving", Answer::Drop},
               {Leaving::Quit, "Keep edits and quit", Answer::Yes},
               {Leaving::Quit, "Return", Answer::Yes},
               {Leaving::Open, "Open without saving", Answer::Drop},
               {Leaving::Open, "Escape", Answer::None}};
  const QString why =
      "Could not save the session: Cannot write the file: No space left on device (/r/inversion/roll.json)";
  for (const Case &c : cases) {
    QString seen;
    QStringList looks;
    bool apart = true;
    QTimer::singleShot(0, qApp, [&] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      seen = box->text() + "|" + box->informativeText();
      QStringList buttons;
      const QList<QPushButton *> all = box->findChildren<QPushButton *>();
      for (QPushButton *button : all) {
        buttons << button->text();
        looks << button->text() + "=" + button->property("look").toString() +
                     (button->isDefault() ? " default" : "");
      }
      buttons.sort();
      looks.sort();
      seen += "|" + buttons.join(",");
      // The answer that drops the edits stands apart, on the far side.
      for (QPushButton *button : all)
        if (button->text() != c.press && button->text().contains("without saving"))
          for (QPushButton *other : all)
            if (other != button)
              apart = apart && button->mapTo(box, QPoint(button->width(), 0)).x() + 40 <= other->mapTo(box, QPoint()).x();
      if (QString(c.press) == "Escape" || QString(c.press) == "Return") {
        QTest::keyClick(box, QString(c.press) == "Escape" ? Qt::Key_Escape : Qt::Key_Return);
        return;
      }
      for (QPushButton *button : all)
        if (button->text() == c.press) QTest::mouseClick(button, Qt::LeftButton);
    });
    const Question question = unsavedQuestion(c.leaving, why, SaveTrouble::NoSpace);
    EXPECT_EQ(ask(shell.get(), question), c.answer) << c.press;
    EXPECT_EQ(seen, "The latest edits of this roll are not saved|" + question.information + "|" +
                        (c.leaving == Leaving::Quit ? "Go back,Keep edits and quit,Quit without saving"
                                                    : "Go back,Keep edits and open,Open without saving"))
        << seen.toStdString();
    const QStringList marked = {"Go back=secondary", question.yes + "=primary default", question.drop + "=destructive"};
    EXPECT_EQ(looks, marked) << looks.join(", ").toStdString();
    EXPECT_TRUE(apart) << c.press;
  }
}

// Once a dialog has gone, its window is active again with the focus where
// it was, also where nothing gave the activation back (a display without a
// window manager leaves another window active, or none).
TEST_F(ShellTest, ADialogGivesTheFocusBackToItsWindow) {
  openWithShortcut({"a.dng"});
  QWidget *page = shell->screen();
  page->setFocus();
  ASSERT_TRUE(page->hasFocus());
  QWidget elsewhere;
  {
    const ReturnedFocus focus(shell.get());
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  }
  EXPECT_TRUE(QTest::qWaitForWindowActive(shell.get()));
  EXPECT_EQ(QApplication::focusWidget(), page);
}

// A question's view lies between its words and its buttons, inside the box.
TEST_F(ShellTest, AQuestionShowsItsViewBetweenItsWordsAndItsButtons) {
  setAnswerer({});
  Question question{"Which one?", "The one or the other.", "This one", "That one", true};
  question.view = [] {
    auto *view = new QLabel("the versions");
    view->setObjectName("versions");
    view->setFixedSize(600, 160);
    return view;
  };
  bool seen = false;
  QTimer::singleShot(0, qApp, [&] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    auto *view = box->findChild<QLabel *>("versions");

    auto *buttons = box->findChild<QDialogButtonBox *>();
    seen = view && buttons && view->isVisible() && box->rect().contains(view->geometry()) &&
           view->geometry().bottom() <= buttons->geometry().top() &&
           view->geometry().top() >= box->findChild<QLabel *>("qt_msgbox_informativelabel")->geometry().bottom();
    QTest::keyClick(box, Qt::Key_Escape);
  });
  // Escape is "not now", also where the default answer acts.
  EXPECT_EQ(ask(shell.get(), question), Answer::None);
  EXPECT_TRUE(seen);
}

// Escape on the offer of kept edits, whose default restores them, restores
// nothing and writes nothing: they are offered again at the next open. So
// does the box's own close button.
TEST_F(ShellTest, EscapeOnTheOfferOfKeptEditsIsNotNow) {
  openWithShortcut({"a.dng"});
  ASSERT_NO_FATAL_FAILURE(keepEditOfASecondWindow(6));
  const QStringList kept = keptEditFiles();
  ASSERT_EQ(kept.size(), 1);
  setAnswerer({});
  for (const char *how : {"Escape", "close"}) {
    SCOPED_TRACE(how);
    QString offered;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, qApp, [&] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (box == nullptr || !offered.isEmpty()) return;
      offered = box->text();
      if (QString(how) == "Escape") QTest::keyClick(box, Qt::Key_Escape);
      else box->close();
    });
    look.start(0);
    fake().script("pf_open", replyOf(scansReply({"a.dng"})));
    await(model().open(folder));
    ASSERT_TRUE(waitUntil([&] { return !offered.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
    look.stop();
    drainEvents();
    EXPECT_TRUE(offered.endsWith(": restore them?")) << offered.toStdString();
    EXPECT_EQ(model().boxes()[0].angle(), 0);
    EXPECT_EQ(keptEditFiles(), kept);
    EXPECT_FALSE(QFileInfo::exists(model().sessionFile()));
    EXPECT_EQ(model().keptOffer(), nullptr);
  }
}

// A roll folder removed while open (or whose disk went away) is told at the
// save that fails, by the toast and the top bar, and at the quit, whose
// "Keep edits and quit" keeps the edits for the roll's next open where its
// raws are again; nothing is made under its path.
TEST_F(ShellTest, ARollFolderGoneIsToldAtTheSaveAndAtTheQuit) {
  openWithShortcut({"a.dng"});
  ASSERT_TRUE(QDir(folder).removeRecursively());
  model().setAngle(2);
  ASSERT_TRUE(waitUntil([&] { return !model().savePending(); }));
  drainEvents();
  const QString why = "Could not save the session: The roll's folder is gone from where it was opened: removed, "
                      "moved where this window cannot follow it, or its disk taken away (" + folder + ")";
  EXPECT_TRUE(shell->toast()->isVisible());
  EXPECT_EQ(shell->toast()->description(), why);
  SaveBadge *badge = shell->topBar()->saveBadge();
  EXPECT_EQ(badge->label()->text(), "Not saved: the roll's folder is gone from " + folder);
  EXPECT_TRUE(badge->label()->toolTip().contains("no longer where it was opened"))
      << badge->label()->toolTip().toStdString();
  answerKeep = true;
  EXPECT_TRUE(shell->close());
  ASSERT_EQ(troubles.size(), 1u);
  EXPECT_EQ(troubles[0], SaveTrouble::FolderGone);
  EXPECT_EQ(questions[0].second, why);
  EXPECT_EQ(keptEditFiles().size(), 1);
  EXPECT_FALSE(QFileInfo::exists(folder));
}

// "Keep edits and quit" does what a logout does: the edits go to the state
// folder's kept edits, the window quits, and the roll's next open in a
// window that can save it offers them; where they cannot be kept either,
// the user is asked again, going back or dropping them.
TEST_F(ShellTest, KeepingTheEditsAtAQuitDoesWhatALogoutDoes) {
  openWithShortcut({"a.dng"});
  // The roll's session cannot be written (a file in its folder's place);
  // the state folder can.
  writeFile(folder + "/inversion", "not a folder");
  model().setAngle(2);
  answerKeep = true;
  EXPECT_TRUE(shell->close());
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(asked[0].yes, "Keep edits and quit");
  ASSERT_EQ(keptEditFiles().size(), 1);
  EXPECT_TRUE(otherQuestions.empty());
  shell.reset();
  QFile::remove(folder + "/inversion");

  // The next window offers them, saying that the user chose to keep them.
  ASSERT_NO_FATAL_FAILURE(newShell());
  otherAnswer = Answer::Yes;
  openWithShortcut({"a.dng"});
  ASSERT_TRUE(waitUntil([&] { return !otherQuestions.empty() && !model().keptOffer(); }));
  EXPECT_TRUE(otherQuestions[0].information.startsWith(
      "They were kept in your state folder when you chose to keep them, as the roll could not save them. "))
      << otherQuestions[0].information.toStdString();
  ASSERT_TRUE(waitUntil([&] { return model().boxes()[0].angle() == 2; }));
}

TEST_F(ShellTest, EditsThatCannotBeKeptEitherAreAskedForAgain) {
  openWithShortcut({"a.dng"});
  FailingFileCalls disk("write", ENOSPC);
  model().setAngle(2);
  answerKeep = true;
  for (Answer again : {Answer::No, Answer::None, Answer::Yes}) {
    otherQuestions.clear();
    otherAnswer = again;
    EXPECT_EQ(shell->close(), again == Answer::Yes);
    ASSERT_EQ(otherQuestions.size(), 1u);
    const Question &unkept = otherQuestions[0];
    EXPECT_EQ(unkept.text, "The edits could not be kept either");
    EXPECT_EQ(unkept.information,
              "The edits could not be kept in your state folder " + KeptEdits::place() +
                  " (Cannot write the file: No space left on device), so they cannot be offered at the roll's next "
                  "open. \u201CGo back\u201D returns to the roll, to export the frames you need; \u201CQuit "
                  "without saving\u201D drops the edits for good.");
    EXPECT_EQ(unkept.yes, "Quit without saving");
    EXPECT_EQ(unkept.no, "Go back");
    EXPECT_FALSE(unkept.yesIsSafe);
  }
  EXPECT_TRUE(keptEditFiles().isEmpty());
}

// Every answer of a box, and none: the loop of a box that a session's end
// stops (QCoreApplication::exit, as at a signal) ends with no click.
TEST_F(ShellTest, AQuestionsLoopEndedFromOutsideGivesNoAnswer) {
  setAnswerer({});
  const Question question{"Do it?", "It is done or not.", "Do it", "Leave it", false, false};
  struct Case {
    const char *press;  // the button's text; "Escape"; or none for the loop ended from outside
    Answer answer;
  } cases[] = {{"Do it", Answer::Yes}, {"Leave it", Answer::No}, {"Escape", Answer::None}, {nullptr, Answer::None}};
  for (const Case &c : cases) {
    bool shown = false;
    QTimer::singleShot(0, qApp, [&] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      shown = true;
      if (c.press == nullptr) QCoreApplication::exit(143);
      else if (QString(c.press) == "Escape") QTest::keyClick(box, Qt::Key_Escape);
      else
        for (QAbstractButton *button : box->buttons())
          if (button->text() == c.press) button->click();
    });
    EXPECT_EQ(ask(shell.get(), question), c.answer) << (c.press ? c.press : "ended");
    EXPECT_TRUE(shown);
  }
  // The exit asked of the box's loop holds for every loop started after it
  // until the program's own loop has run, as it would in the program: it
  // runs here once, without the window, so that later questions open.
  shell.reset();
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

// A question that the session's end closed changes nothing: the kept edits
// stay, and are offered again at the next open; a window that could take
// the roll over has not; a window with unsaved edits has not closed.
TEST_F(ShellTest, AnUnansweredQuestionChangesNothing) {
  openWithShortcut({"a.dng"});
  ASSERT_NO_FATAL_FAILURE(keepEditOfASecondWindow(6));
  const QStringList kept = keptEditFiles();
  ASSERT_EQ(kept.size(), 1);
  for (Answer answer : {Answer::None, Answer::None, Answer::No}) {
    otherAnswer = answer;
    otherQuestions.clear();
    fake().script("pf_open", replyOf(scansReply({"a.dng"})));
    await(model().open(folder));
    drainEvents();
    ASSERT_EQ(otherQuestions.size(), 1u);
    EXPECT_TRUE(otherQuestions[0].text.endsWith(": restore them?")) << otherQuestions[0].text.toStdString();
    EXPECT_EQ(keptEditFiles(), answer == Answer::None ? kept : QStringList());
    // Unanswered, the offer waits for the next open.
    EXPECT_EQ(model().keptOffer(), nullptr);
  }

  // roll.json changed under the window: it may take the roll over.
  model().setAngle(2);
  model().saveSession();
  writeFile(model().sessionFile(), readFile(model().sessionFile()) + " ");
  model().setAngle(3);
  model().saveSession();
  ASSERT_TRUE(model().mayTakeOver());
  otherAnswer = Answer::None;
  otherQuestions.clear();
  int opens = fake().count("pf_open");
  shell->takeOver();
  ASSERT_EQ(otherQuestions.size(), 1u);
  EXPECT_EQ(otherQuestions[0].yes, "Take over");
  EXPECT_EQ(fake().count("pf_open"), opens);
  EXPECT_TRUE(model().mayTakeOver());

  unanswered = true;
  EXPECT_FALSE(shell->close());
  EXPECT_EQ(questions.size(), 1u);
  unanswered = false;
  answerLeave = true;
  EXPECT_TRUE(shell->close());  // asked again, and left
  EXPECT_EQ(questions.size(), 2u);
}

// Closing the window while an export runs asks whether to stop it; going on
// with it, or no answer, keeps the window and the export.
TEST_F(ShellTest, QuittingWhileAnExportRunsAsksFirst) {
  QFuture<void> exported = heldExportOfTwoFrames();
  for (Answer answer : {Answer::No, Answer::None, Answer::Yes}) {
    otherAnswer = answer;
    otherQuestions.clear();
    EXPECT_EQ(shell->close(), answer == Answer::Yes);
    ASSERT_EQ(otherQuestions.size(), 1u);
    const Question &asked = otherQuestions[0];
    EXPECT_EQ(asked.text, "An export of 2 frames is running: stop it and quit?");
    EXPECT_EQ(asked.yes, "Stop and quit");
    EXPECT_EQ(asked.no, "Keep exporting");
    EXPECT_FALSE(asked.yesIsSafe);
    EXPECT_EQ(model().exporting(), 2);
  }
  EXPECT_TRUE(questions.empty());  // the session was saved: nothing else to ask
  fake().release("pf_export");
  await(exported);
}

// The export question follows its export: the default answer, which keeps
// it, is marked; its progress is in the box, as it goes; and once the export
// has ended the box stays, saying so, with its buttons where they were: a
// click meant for "Stop and quit" that comes after the end quits, and falls
// on nothing under the box. Keys work in the window once the box has gone.
TEST_F(ShellTest, TheExportQuestionFollowsItsExportAndStaysOnceItHasEnded) {
  setAnswerer({});
  for (const char *press : {"Stop and quit", "Keep exporting"}) {
    SCOPED_TRACE(press);
    QFuture<void> exported = heldExportOfTwoFrames();
    ASSERT_TRUE(waitUntil([&] { return fake().held("pf_export") == 1; }));

    QStringList looks, endedLooks;
    QString step, endedText, endedStep;
    int stage = 0;
    bool inLayout = false;
    QPoint aim;  // the middle of the button pressed, in the box
    QString clicked;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, qApp, [&] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      auto *bar = box->findChild<QProgressBar *>("QuestionProgress");
      auto *line = box->findChild<QLabel *>("QuestionProgressStep");
      if (bar == nullptr || line == nullptr) return;
      auto looksOf = [&] {
        QStringList all;
        for (QAbstractButton *button : box->buttons())
          all << button->text() + "=" + button->property("look").toString() +
                     (qobject_cast<QPushButton *>(button)->isDefault() ? " default" : "");
        all.sort();
        return all;
      };
      if (stage == 0) {
        // Laid out in the box, under its text, where it is seen.
        inLayout = box->layout()->indexOf(bar) >= 0 && box->layout()->indexOf(line) >= 0 && bar->isVisible() &&
                   line->geometry().top() > box->findChild<QLabel *>("qt_msgbox_informativelabel")->geometry().top();
        looks = looksOf();
        for (QAbstractButton *button : box->buttons())
          if (button->text() == press) aim = button->mapTo(box, button->rect().center());
        stage = 1;
        fake().lastCallback()(fake().newText("Exported frame 1/2"), 0.5);
      } else if (stage == 1 && bar->value() == 500) {
        step = line->text();
        stage = 2;
        fake().release("pf_export");
      } else if (stage == 2 && model().exporting() == 0) {
        // The export has ended: the box is still there, and says so.
        stage = 3;
        endedText = box->text();
        endedStep = line->text();
        endedLooks = looksOf();
        // The click aimed before the end arrives now, at the same place,
        // once the box has laid out its new words.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        box->layout()->activate();
        QWidget *under = box->childAt(aim);
        auto *button = qobject_cast<QPushButton *>(under);
        clicked = button ? button->text() : QString();
        if (button) QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->mapFrom(box, aim));
      }
    });
    look.start(0);
    QTimer guard;
    escapeWhenLate(guard);
    const bool quits = QString(press) == "Stop and quit";
    EXPECT_EQ(shell->close(), quits);
    EXPECT_TRUE(guard.isActive());
    look.stop();
    await(exported);
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(looks, (QStringList{"Keep exporting=primary default", "Stop and quit=destructive"}));
    EXPECT_EQ(step, "Exported frame 1/2");
    EXPECT_TRUE(inLayout);
    EXPECT_EQ(endedText, "The export of 2 frames has ended: quit now?");
    EXPECT_EQ(endedStep, "Ended");
    EXPECT_EQ(endedLooks, (QStringList{"Quit=secondary", "Stay=primary default"}));
    EXPECT_EQ(clicked, quits ? "Quit" : "Stay");
    ASSERT_TRUE(model().lastExport().has_value());
    EXPECT_EQ(model().lastExport()->count, 2);
    // Nothing under the box took the click: every frame is still in.
    EXPECT_EQ(model().checked().size(), 2u);
    EXPECT_TRUE(questions.empty());
    if (quits) break;
    // The window has the keys again: Ctrl+A on the Export step includes
    // every frame, with no click first.
    EXPECT_TRUE(shell->isVisible());
    model().checkAll(false);
    ASSERT_TRUE(QApplication::focusWidget() != nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), shell->window());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(model().checked().size(), 2u);
  }
}

// An export that fails while the quit's question follows it is told there
// as failed, with the frame it did not write, and not as one that ended
// well; "Quit" quits, and its record stays for the roll's next open.
TEST_F(ShellTest, TheExportQuestionTellsAFailedExportAsFailed) {
  setAnswerer({});
  openWithShortcut({"a.dng", "b.dng"});
  fake().script("pf_frame", replyOf(frameReply({0, 0})));
  await(model().go(Step::Export));
  FakeReply held = failure("/tmp/out/TIFF/b.tif: No space left on device");
  held.hold = true;
  held.before = notesWritten({0});
  fake().script("pf_export", held);
  QFuture<void> exported = model().exportFrames();
  ASSERT_TRUE(waitUntil([&] { return fake().held("pf_export") == 1; }));
  QString running, endedText, endedInformation, under;
  QPoint aim;  // the middle of "Stop and quit", in the box
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, qApp, [&] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    if (running.isEmpty()) {
      running = box->text();
      for (QAbstractButton *button : box->buttons())
        if (button->text() == "Stop and quit") aim = button->mapTo(box, button->rect().center());
      fake().release("pf_export");
    } else if (model().exporting() == 0 && endedText.isEmpty()) {
      endedText = box->text();
      endedInformation = box->informativeText();
      // Its longer words move no button: "Quit" is where "Stop and quit" was.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      box->layout()->activate();
      auto *button = qobject_cast<QPushButton *>(box->childAt(aim));
      under = button ? button->text() : QString();
      if (button) QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->mapFrom(box, aim));
    }
  });
  look.start(0);
  QTimer guard;
  escapeWhenLate(guard);
  EXPECT_TRUE(shell->close());
  look.stop();
  await(exported);
  EXPECT_EQ(running, "An export of 2 frames is running: stop it and quit?");
  EXPECT_EQ(endedText, "The export failed: frame 2 (b.dng) was not exported: quit now?");
  EXPECT_EQ(under, "Quit");
  EXPECT_EQ(endedInformation,
            "/tmp/out/TIFF/b.tif: No space left on device. The roll's next open names the frames it did not write. "
            "Quit ends the program; Stay keeps the window open.");
  ASSERT_EQ(model().stoppedExports().size(), 1u);
  EXPECT_TRUE(model().stoppedExports()[0].failed);
  EXPECT_EQ(model().stoppedExports()[0].notWritten, (std::vector<ExportedFrame>{{1, "b.dng"}}));
}

// A second window on the roll says so at its open; its edits are not saved
// over the first one's, and leaving it with edits asks, with that reason.
TEST_F(ShellTest, ASecondWindowOnTheRollIsToldAndAsksBeforeItsEditsGo) {
  openWithShortcut({"a.dng"});
  model().setAngle(2);
  model().saveSession();
  QByteArray first = readFile(model().sessionFile());

  Shell second;
  second.resize(1440, 900);
  second.show();
  fake().script("pf_open", replyOf(scansReply({"a.dng"})));
  await(second.roll().open(folder));
  drainEvents();
  EXPECT_TRUE(second.toast()->isVisible());
  EXPECT_EQ(second.toast()->description(),
            "Restored the saved edits of frame 1. Another window has \u201Croll7\u201D open: edits made here are not saved");
  // The top bar says so for as long as the window lasts, edited or not.
  second.toast()->hide();
  EXPECT_TRUE(second.topBar()->saveBadge()->isVisible());
  EXPECT_EQ(second.topBar()->saveBadge()->label()->text(),
            "Read only: \u201Croll7\u201D is open in another window; export what you need, or take it over once that "
            "window ends");
  EXPECT_FALSE(second.topBar()->saveBadge()->takeOverButton()->isVisible());
  EXPECT_FALSE(shell->topBar()->saveBadge()->isVisible());
  const int shown = second.toast()->shown();
  second.roll().setAngle(6);
  ASSERT_TRUE(waitUntil([&] { return second.roll().unsaved(); }));
  EXPECT_EQ(readFile(model().sessionFile()), first);
  // Told at the open: its first edit's refused save is not told again.
  drainEvents();
  EXPECT_EQ(second.toast()->shown(), shown);
  EXPECT_TRUE(second.topBar()->saveBadge()->isVisible());
  EXPECT_FALSE(second.topBar()->saveBadge()->label()->toolTip().contains("loses"));
  EXPECT_TRUE(second.topBar()->saveBadge()->label()->toolTip().endsWith(
      "they go to your state folder, and the roll's next open in a window that can save it offers them."));
  EXPECT_FALSE(second.close());
  ASSERT_EQ(troubles.size(), 1u);
  EXPECT_EQ(troubles[0], SaveTrouble::HeldElsewhere);
  EXPECT_EQ(questions[0].second, second.roll().saveError());
  // What the other window does, true also while its own saves fail: it
  // holds the roll.
  EXPECT_EQ(second.roll().saveError(),
            "Could not save the session: The roll is open in another window, which holds its session: edits made "
            "here are not saved in it (" +
                model().sessionFile() + ")");
  EXPECT_TRUE(asked[0].information.contains("The other window holds this roll's session; the edits made here are not "
                                            "saved in it."))
      << asked[0].information.toStdString();
  answerLeave = true;
  EXPECT_TRUE(second.close());
  EXPECT_EQ(readFile(model().sessionFile()), first);
}

// A second window on a roll whose folder cannot be written says what is
// true of both: neither saves in the roll, so no "Take over" is offered
// once the first has ended; keeping its edits at the quit keeps them.
TEST_F(ShellTest, ASecondWindowOnAReadOnlyRollSaysThatNeitherWindowSavesInIt) {
  FailingFileCalls readOnly("mayWrite", EROFS);
  openWithShortcut({"a.dng"});
  ASSERT_EQ(model().keeping(), Roll::Keeping::NotWritable);
  Shell second;
  second.resize(1440, 900);
  second.show();
  fake().script("pf_open", replyOf(scansReply({"a.dng"})));
  await(second.roll().open(folder));
  ASSERT_TRUE(second.roll().readOnly());
  drainEvents();
  EXPECT_EQ(second.roll().notice(), "Another window has \u201Croll7\u201D open, and its folder cannot be written: "
                                    "edits made here are not saved in it");
  SaveBadge *badge = second.topBar()->saveBadge();
  EXPECT_EQ(badge->label()->text(), "Read only: \u201Croll7\u201D is open in another window, and its folder cannot "
                                    "be written; export what you need");
  second.roll().setAngle(6);
  ASSERT_TRUE(waitUntil([&] { return second.roll().unsaved(); }));
  EXPECT_EQ(second.roll().saveError(),
            "Could not save the session: The roll is open in another window, and its folder cannot be written: "
            "neither window can save edits in it (" + second.roll().sessionFile() + ")");
  EXPECT_FALSE(badge->label()->toolTip().contains("Take over")) << badge->label()->toolTip().toStdString();
  EXPECT_TRUE(badge->label()->toolTip().contains("neither this window nor the other one can save edits in it"));

  EXPECT_FALSE(second.close());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].information.contains(unsavedAdvice(SaveTrouble::HeldElsewhere, false)));
  EXPECT_FALSE(asked[0].information.contains("Take over"));
  EXPECT_FALSE(asked[0].information.contains("saves this roll's edits"));

  // The first window ends: there is nothing to take over.
  shell.reset();
  second.roll().lookAtHold();
  drainEvents();
  EXPECT_FALSE(second.roll().mayTakeOver());
  EXPECT_FALSE(badge->takeOverButton()->isVisible());
  EXPECT_EQ(second.roll().saveError(),
            "Could not save the session: The window that had the roll open has ended, and the roll's folder cannot "
            "be written: edits made here cannot be saved in it (" + second.roll().sessionFile() + ")");
  answerKeep = true;
  EXPECT_TRUE(second.close());
  EXPECT_EQ(keptEditFiles().size(), 1);
}

// Once the first window has ended (after saving over what the second one
// read), the second offers to take the roll over: it asks, keeps its own
// edits aside, opens the roll again with the first one's saved edits, and
// offers its own; restored, they are saved in the roll. A third window
// that was told its edits are not saved stays so.
TEST_F(ShellTest, ASecondWindowTakesTheRollOverOnceTheFirstHasEnded) {
  std::vector<QString> asked, told;
  setAnswerer([&](const Question &question) {
    asked.push_back(question.text);
    told.push_back(question.information);
    // Restore, and take the kept edit over the frame the first window
    // saved since.
    return question.yes == "Take over" || question.yes == "Restore" ? Answer::Yes : Answer::No;
  });
  auto guard = qScopeGuard([] { setAnswerer({}); });
  openWithShortcut({"a.dng"});
  Shell second, third;
  for (Shell *window : {&second, &third}) {
    window->resize(1440, 900);
    window->show();
    fake().script("pf_open", replyOf(scansReply({"a.dng"})));
    await(window->roll().open(folder));
    ASSERT_TRUE(window->roll().readOnly());
  }
  second.roll().setAngle(6);
  ASSERT_TRUE(waitUntil([&] { return second.roll().unsaved(); }));
  model().setAngle(2);
  model().saveSession();
  shell.reset();  // the first window ends

  // Each looks every few seconds by itself; here the second looks first, and
  // the third finds the roll held by the second.
  second.roll().lookAtHold();
  ASSERT_TRUE(second.roll().mayTakeOver());
  third.roll().lookAtHold();
  EXPECT_FALSE(third.roll().mayTakeOver());
  EXPECT_TRUE(third.roll().readOnly());
  drainEvents();
  SaveBadge *badge = second.topBar()->saveBadge();
  EXPECT_EQ(badge->label()->text(),
            "Read only: the other window on \u201Croll7\u201D has ended; take the roll over to save here");
  ASSERT_TRUE(badge->takeOverButton()->isVisible());
  EXPECT_EQ(badge->takeOverButton()->toolTip(),
            "Open the roll here with its saved edits; this window saves from then on, and the edits made here are "
            "offered back to restore or discard");
  // The end of the first window is told by the badge alone.
  const int shown = second.toast()->shown();
  second.roll().setAngle(6.5);
  second.roll().saveSession();
  drainEvents();
  EXPECT_EQ(second.toast()->shown(), shown);
  // Nothing is saved unseen meanwhile.
  second.roll().setAngle(7);
  second.roll().saveSession();
  EXPECT_EQ(Json::parse(readFile(second.roll().sessionFile()).toStdString())["frames"][0]["box"][4], 2.0);

  fake().script("pf_open", replyOf(scansReply({"a.dng"})));
  badge->takeOverButton()->click();
  ASSERT_TRUE(waitUntil([&] { return asked.size() == 3 && !second.roll().keptOffer(); }));
  EXPECT_EQ(asked[0], "Take over \u201Croll7\u201D?");
  EXPECT_TRUE(asked[1].startsWith("Edits of 1 frame made on ")) << asked[1].toStdString();
  EXPECT_TRUE(asked[1].endsWith(" could not be saved in the roll: restore them?")) << asked[1].toStdString();
  EXPECT_EQ(told[1],
            "They were kept in your state folder when the window that made them took the roll over. The roll has "
            "changed frame 1 since; you choose for it next. Discard drops them and keeps the roll as it was saved.");
  EXPECT_EQ(asked[2], "Keep the roll's frame 1, or take the kept edit?");
  EXPECT_FALSE(second.roll().readOnly());
  EXPECT_EQ(second.roll().boxes()[0].angle(), 7);
  EXPECT_TRUE(second.roll().notice()->endsWith("; they are saved in the roll now")) << second.roll().notice()->toStdString();
  EXPECT_EQ(Json::parse(readFile(second.roll().sessionFile()).toStdString())["frames"][0]["box"][4], 7.0);
  EXPECT_EQ(keptEditFiles(), QStringList());
  EXPECT_FALSE(badge->isVisible());
  EXPECT_TRUE(third.topBar()->saveBadge()->isVisible());
}

// The second question about kept edits, whose frames the roll changed
// since, closed by the session's end after a Restore: nothing is put back
// or dropped, and the offer waits for the next open.
TEST_F(ShellTest, AnUnansweredChoiceForWhatTheRollChangedSinceChangesNothing) {
  openWithShortcut({"a.dng"});
  ASSERT_NO_FATAL_FAILURE(keepEditOfASecondWindow(6));
  model().setAngle(2);
  model().saveSession();
  const QStringList kept = keptEditFiles();
  ASSERT_EQ(kept.size(), 1);
  std::vector<QString> asked;
  setAnswerer([&](const Question &question) {
    asked.push_back(question.text);
    return asked.size() == 1 ? Answer::Yes : Answer::None;
  });
  auto guard = qScopeGuard([] { setAnswerer({}); });
  fake().script("pf_open", replyOf(scansReply({"a.dng"})));
  await(model().open(folder));
  drainEvents();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(asked[0].endsWith(": restore them?")) << asked[0].toStdString();
  EXPECT_EQ(asked[1], "Keep the roll's frame 1, or take the kept edit?");
  EXPECT_EQ(keptEditFiles(), kept);
  EXPECT_EQ(model().keptOffer(), nullptr);
  EXPECT_EQ(model().boxes()[0].angle(), 2);
  EXPECT_EQ(Json::parse(readFile(model().sessionFile()).toStdString())["frames"][0]["box"][4], 2.0);
}

// Edits kept at the end of another window's session are offered at the
// open, the question saying why they were kept and which frames Restore
// puts back; Discard drops them and leaves the roll as saved.
TEST_F(ShellTest, KeptEditsAreOfferedSayingWhatRestorePutsBack) {
  std::vector<Question> asked;
  setAnswerer([&](const Question &question) {
    asked.push_back(question);
    return Answer::No;
  });
  auto guard = qScopeGuard([] { setAnswerer({}); });
  {
    Roll holder, ending;
    for (Roll *window : {&holder, &ending}) {
      settleNativeCalls();
      fake().script("pf_open", replyOf(scansReply({"a.dng", "b.dng"})));
      await(window->open(folder));
    }
    ending.select(1);
    ending.setAngle(4);
    ending.saveBeforeEnd();
    ending.dispose();
    holder.dispose();
  }
  ASSERT_EQ(keptEditFiles().size(), 1);
  openWithShortcut({"a.dng", "b.dng"});
  ASSERT_TRUE(waitUntil([&] { return !asked.empty() && !model().keptOffer(); }));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].text.startsWith("Edits of 1 frame made on ")) << asked[0].text.toStdString();
  EXPECT_EQ(asked[0].information,
            "They were kept in your state folder when the session that made them ended without saving them in the "
            "roll. Restore puts back frame 2, which the roll has not changed since. Discard drops them and keeps "
            "the roll as it was saved.");
  EXPECT_EQ(keptEditFiles(), QStringList());
  EXPECT_EQ(model().boxes()[1].angle(), 0);
}

// The choice for the frames the roll changed since the kept edits were
// made shows both versions of each frame's box, each over that frame's own
// scan, and says it in words of their number.
TEST_F(ShellTest, TheChoiceForWhatTheRollChangedSinceShowsBothBoxesOfEachFrame) {
  struct Case {
    std::vector<int> frames;  // changed by both windows
    const char *text, *information, *take;
  } cases[] = {
      {{1}, "Keep the roll's frame 2, or take the kept edit?",
       "Another window or program changed it in the roll after this edit was made. The roll's is what it holds now; "
       "the kept one was made on %1.",
       "Take the kept edit"},
      {{0, 1}, "Keep the roll's frames 1 and 2, or take the kept edits?",
       "Another window or program changed them in the roll after these edits were made. The roll's are what it holds "
       "now; the kept ones are those made on %1.",
       "Take the kept edits"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // A roll of its own, which the shell does not hold yet.
    QDir(KeptEdits::place()).removeRecursively();
    folder = dir.path() + QStringLiteral("/roll of %1").arg(c.frames.size());
    ASSERT_TRUE(QDir().mkpath(folder));
    {
      Roll holder, ending;
      for (Roll *window : {&holder, &ending}) {
        settleNativeCalls();
        fake().script("pf_open", replyOf(scansReply({"a.dng", "b.dng", "c.dng"})));
        await(window->open(folder));
      }
      for (int frame : c.frames) {
        ending.select(frame);
        ending.setAngle(4 + frame);
        holder.select(frame);
        holder.setAngle(-2 - frame);
      }
      holder.saveSession();
      ending.saveBeforeEnd();
      ending.dispose();
      holder.dispose();
    }
    ASSERT_EQ(keptEditFiles().size(), 1);
    std::vector<Question> asked;
    std::unique_ptr<QWidget> shown;
    setAnswerer([&](const Question &question) {
      asked.push_back(question);
      if (asked.size() == 1) return Answer::Yes;
      if (question.view) shown.reset(question.view());
      return Answer::None;
    });
    auto guard = qScopeGuard([] { setAnswerer({}); });
    openWithShortcut({"a.dng", "b.dng", "c.dng"});
    ASSERT_TRUE(waitUntil([&] { return asked.size() == 2; }));
    drainEvents();
    const Question &which = asked[1];
    EXPECT_EQ(which.text, c.text);
    const QString when = which.information.right(QStringLiteral("2027-01-01 16:53.").size()).chopped(1);
    EXPECT_EQ(which.information, QString(c.information).arg(when));
    EXPECT_EQ(which.yes, "Keep the roll's");
    EXPECT_EQ(which.no, c.take);
    EXPECT_TRUE(which.yesIsSafe);
    auto *versions = qobject_cast<BoxVersions *>(shown.get());
    ASSERT_TRUE(versions);
    ASSERT_EQ(versions->scans().size(), c.frames.size());
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      const int frame = c.frames[i];
      BoxedScan *scan = versions->scans()[i];
      EXPECT_EQ(scan->frame(), frame);
      EXPECT_EQ(scan->image()->frame(), frame);
      const std::vector<BoxOverlay> boxes = scan->boxes();
      ASSERT_EQ(boxes.size(), 2u);
      EXPECT_EQ(boxes[0].box, model().boxes()[static_cast<std::size_t>(frame)]);
      EXPECT_EQ(boxes[0].box.angle(), -2 - frame);
      EXPECT_EQ(boxes[1].box.angle(), 4 + frame);
      EXPECT_EQ(boxes[1].line, Qt::DashLine);
      EXPECT_EQ(versions->captions()[i]->text(), QStringLiteral("Frame %1").arg(frame + 1));
    }
    EXPECT_EQ(versions->legend()->text(), "White line: the roll's box. Dashed yellow line: the kept one.");
    // Unanswered, nothing changed.
    EXPECT_EQ(keptEditFiles().size(), 1);
    shown.reset();
  }
}

// A kept file of the roll that cannot be used is shown once per open in a
// notice that stays until the user closes it, fits the window with its
// path elided in its middle, and offers its folder and its deletion; no
// toast tells it.
TEST_F(ShellTest, AKeptFileThatCannotBeUsedIsShownInANoticeThatFitsOncePerOpen) {
  openWithShortcut({"a.dng"});
  ASSERT_NO_FATAL_FAILURE(keepEditOfASecondWindow(6));
  ASSERT_EQ(keptEditFiles().size(), 1);
  // Named as kept for this roll, at a length a path can have.
  const QString file = KeptEdits::place() + '/' + keptEditFiles()[0].left(34) + QString(200, 'x') + ".json";
  ASSERT_TRUE(QFile::rename(KeptEdits::place() + '/' + keptEditFiles()[0], file));
  writeFile(file, "{\"kept_at\":");
  std::vector<QString> opened;
  setFolderOpener([&](const QString &folder, const FolderAnswer &answer) {
    opened.push_back(folder);
    answer(true);
  });
  auto guard = qScopeGuard([] { setFolderOpener({}); });
  auto reopen = [&] {
    fake().script("pf_open", replyOf(scansReply({"a.dng"})));
    await(model().open(folder));
    drainEvents();
  };
  for (int width : {1440, 1100}) {
    SCOPED_TRACE(width);
    shell->resize(width, 900);
    reopen();
    NoticeCard *card = shell->keptProblemsCard();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isVisible());
    EXPECT_FALSE(shell->toast()->isVisible() && shell->toast()->description().contains("kept"));
    EXPECT_EQ(card->title(), "Kept edits that cannot be restored");
    EXPECT_EQ(card->text(),
              "A file of edits kept for this roll cannot be used (not JSON), so nothing of it is restored. Show it in "
              "its folder to look at it, or delete it for good.");
    const QRect placed(card->mapTo(shell.get(), QPoint()), card->size());
    EXPECT_TRUE(shell->rect().contains(placed)) << card->geometry().width();
    // Laid out above the step, it covers none of its controls.
    EXPECT_FALSE(placed.intersects(QRect(shell->screen()->mapTo(shell.get(), QPoint()), shell->screen()->size())));
    EXPECT_EQ(card->path(), file);
    EXPECT_EQ(card->pathLabel()->toolTip(), file);
    const QString shownPath = card->pathLabel()->text();
    EXPECT_TRUE(shownPath.contains(QChar(0x2026))) << shownPath.toStdString();
    EXPECT_TRUE(shownPath.endsWith(".json")) << shownPath.toStdString();
    EXPECT_LE(card->pathLabel()->fontMetrics().horizontalAdvance(shownPath), card->pathLabel()->width());
    EXPECT_TRUE(card->geometry().contains(card->pathLabel()->geometry().translated(card->geometry().topLeft())));
    // Closed, it stays closed for this open, and the file stays.
    card->closeButton()->click();
    drainEvents();
    EXPECT_FALSE(shell->keptProblemsCard());
    model().setAngle(3);
    drainEvents();
    EXPECT_FALSE(shell->keptProblemsCard());
    EXPECT_TRUE(QFileInfo::exists(file));
  }
  reopen();
  NoticeCard *card = shell->keptProblemsCard();
  ASSERT_TRUE(card);
  QPushButton *show = nullptr, *drop = nullptr;
  for (QPushButton *button : card->findChildren<QPushButton *>()) {
    if (button->text() == "Show in folder") show = button;
    if (button->text() == "Delete") drop = button;
  }
  ASSERT_TRUE(show && drop);
  show->click();
  EXPECT_EQ(opened, std::vector<QString>{KeptEdits::place()});
  EXPECT_TRUE(shell->keptProblemsCard());
  drop->click();
  drainEvents();
  EXPECT_FALSE(shell->keptProblemsCard());
  EXPECT_FALSE(QFileInfo::exists(file));
  reopen();
  EXPECT_FALSE(shell->keptProblemsCard());
}

// Export records that cannot be read are told once, in a notice with their
// path, "Show in folder" and "Delete", which removes them.
TEST_F(ShellTest, ExportRecordsThatCannotBeReadAreToldOnceWithAWayToDeleteThem) {
  const QString records = ExportRecord::folder();
  writeFile(records + "/unreadable01.json", "");
  writeFile(records + "/unreadable02.json", "{\"roll\":");
  std::vector<QString> opened;
  setFolderOpener([&](const QString &folder, const FolderAnswer &answer) {
    opened.push_back(folder);
    answer(true);
  });
  auto guard = qScopeGuard([] { setFolderOpener({}); });
  openWithShortcut({"a.dng"});
  drainEvents();
  NoticeCard *card = shell->unreadableRecordsCard();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->title(), "Export records that cannot be read");
  EXPECT_TRUE(card->text().startsWith("2 records of exports cannot be read (the first: ")) << card->text().toStdString();
  EXPECT_EQ(card->path(), records);
  QPushButton *show = nullptr, *drop = nullptr;
  for (QPushButton *button : card->findChildren<QPushButton *>()) {
    if (button->text() == "Show in folder") show = button;
    if (button->text() == "Delete all 2") drop = button;
  }
  ASSERT_TRUE(show && drop);
  show->click();
  EXPECT_EQ(opened, std::vector<QString>{records});
  drop->click();
  drainEvents();
  EXPECT_FALSE(shell->unreadableRecordsCard());
  EXPECT_FALSE(QFileInfo::exists(records + "/unreadable01.json"));
  EXPECT_FALSE(QFileInfo::exists(records + "/unreadable02.json"));
  // One left, and closed: told once, it is not told again.
  writeFile(records + "/unreadable03.json", "garbage");
  fake().script("pf_open", replyOf(scansReply({"a.dng"})));
  await(model().open(folder));
  drainEvents();
  card = shell->unreadableRecordsCard();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->text(), "A record of an export cannot be read (it is not a record of an export), so it cannot say "
                          "which frames that export did not write. Show it in its folder to look at it, or delete it.");
  EXPECT_EQ(card->path(), records + "/unreadable03.json");
  card->closeButton()->click();
  drainEvents();
  EXPECT_FALSE(shell->unreadableRecordsCard());
  fake().script("pf_open", replyOf(scansReply({"a.dng"})));
  await(model().open(folder));
  drainEvents();
  EXPECT_FALSE(shell->unreadableRecordsCard());
  EXPECT_TRUE(QFileInfo::exists(records + "/unreadable03.json"));
  QFile::remove(records + "/unreadable03.json");
}

// A question's scans are large enough on a screen that has the room for a
// 1 % move of a box to show (480 pixels on the long side), and fit a
// smaller one.
TEST_F(ShellTest, TheScansOfAQuestionAreLargeWhereTheScreenHasRoom) {
  struct Case {
    std::size_t frames;
    QSize room;
    QSize scan;
  } cases[] = {
      {1, {1760, 720}, {480, 320}}, {3, {1760, 720}, {480, 320}},
      {3, {1206, 408}, {394, 262}}, {2, {600, 200}, {294, 196}},
  };
  for (const Case &c : cases) EXPECT_EQ(BoxVersions::scanSize(c.frames, c.room), c.scan) << c.frames;
}

// Many kept files of the roll that cannot be used make one notice, which
// deletes them all.
TEST_F(ShellTest, ManyKeptFilesThatCannotBeUsedMakeOneNotice) {
  openWithShortcut({"a.dng"});
  ASSERT_NO_FATAL_FAILURE(keepEditOfASecondWindow(6));
  ASSERT_NO_FATAL_FAILURE(keepEditOfASecondWindow(7));
  const QStringList files = keptEditFiles();
  ASSERT_EQ(files.size(), 2);
  for (const QString &name : files) writeFile(KeptEdits::place() + '/' + name, "[");
  fake().script("pf_open", replyOf(scansReply({"a.dng"})));
  await(model().open(folder));
  drainEvents();
  NoticeCard *card = shell->keptProblemsCard();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->text(),
            "2 files of edits kept for this roll cannot be used (the first: not JSON), so nothing of them is restored. "
            "Show them in their folder to look at them, or delete them for good.");
  EXPECT_EQ(card->path(), KeptEdits::place());
  QPushButton *drop = nullptr;
  for (QPushButton *button : card->findChildren<QPushButton *>())
    if (button->text() == "Delete all 2") drop = button;
  ASSERT_TRUE(drop);
  drop->click();
  drainEvents();
  EXPECT_EQ(keptEditFiles(), QStringList());
  EXPECT_FALSE(shell->keptProblemsCard());
}

// A roll of one frame counts it as one; a read-only roll's advice and its
// Export step point to "Change", since the default export folder lies
// inside the roll; once another folder is chosen the Export step says
// nothing more.
TEST_F(ShellTest, AReadOnlyRollPointsToChangeForItsExports) {
  FailingFileCalls readOnly("mayWrite", EROFS);
  openWithShortcut({"a.dng"});
  EXPECT_EQ(shell->topBar()->rollText(), "roll7  \u00B7  1 frame");
  EXPECT_EQ(shell->forwardButton()->text(), "Adjust 1 frame");
  EXPECT_TRUE(unsavedAdvice(SaveTrouble::NotWritable).contains("choose it with \u201CChange\u201D on the Export step"));
  fake().script("pf_frame", replyOf(frameReply({0})));
  await(model().go(Step::Export));
  auto *exporting = qobject_cast<ExportStep *>(shell->screen());
  ASSERT_NE(exporting, nullptr);
  EXPECT_TRUE(exporting->folderProblemLabel()->isVisibleTo(exporting));
  EXPECT_EQ(exporting->folderProblemLabel()->text(),
            "This folder cannot be written (Read-only file system): choose another with \u201CChange\u201D");
  readOnly.failWith({}, 0);
  chosen = dir.path() + "/elsewhere";
  exporting->changeButton()->click();
  EXPECT_EQ(model().exportTo(), dir.path() + "/elsewhere");
  EXPECT_FALSE(exporting->folderProblemLabel()->isVisibleTo(exporting));
}

// On a full disk a failed export's toast gives way to the failed session
// save's within a second; the Export panel keeps the export's failure until
// the next export.
TEST_F(ShellTest, AFailedExportStaysReadableInTheExportPanel) {
  openWithShortcut({"a.dng"});
  fake().script("pf_frame", replyOf(frameReply({0})));
  await(model().go(Step::Export));
  auto *exporting = qobject_cast<ExportStep *>(shell->screen());
  ASSERT_NE(exporting, nullptr);
  EXPECT_FALSE(exporting->failedLabel()->isVisibleTo(exporting));

  FailingFileCalls disk("write", ENOSPC);
  const std::string full = "Cannot write " + folder.toStdString() + "/positives/a.tif: No space left on device";
  model().setAngle(2);
  model().saveSession();
  ASSERT_EQ(model().saveFailures(), 1);
  fake().script("pf_export", failure(full));
  await(model().exportFrames());
  drainEvents();
  // Titled for what failed, with what to do.
  const QString advice = ". Free some space on the disk, or choose another folder with \u201CChange\u201D on the "
                         "Export step, and export again";
  EXPECT_EQ(shell->toast()->title(), "Export failed: the disk is full");
  EXPECT_EQ(shell->toast()->description(), QString::fromStdString(full) + advice);
  // The save tried again after the export fails for the cause already told:
  // the export's toast stays.
  const int shown = shell->toast()->shown();
  ASSERT_TRUE(waitUntil([&] { return !model().savePending(); }));
  drainEvents();
  EXPECT_EQ(model().saveFailures(), 1);
  EXPECT_EQ(shell->toast()->shown(), shown);
  EXPECT_TRUE(exporting->failedLabel()->isVisibleTo(exporting));
  EXPECT_EQ(exporting->failedLabel()->text(), "The export failed: " + QString::fromStdString(full) + advice);

  disk.failWith({}, 0);
  fake().script("pf_export", replyOf(Json{{"ok", true}, {"folder", "/tmp/out"}, {"count", 1}}));
  await(model().exportFrames());
  EXPECT_FALSE(exporting->failedLabel()->isVisibleTo(exporting));
  EXPECT_TRUE(exporting->exportedRow()->isVisibleTo(exporting));
}

TEST_F(ShellTest, ShowInFolderSaysSoWhenNoFileManagerStarts) {
  ExportStep *exporting = exportedToTmpOut();
  ASSERT_NE(exporting, nullptr);
  setFolderOpener([](const QString &, const FolderAnswer &answer) { answer(false); });
  int shown = shell->toast()->shown();
  // Each click answers, the second as the first.
  for (int click = 1; click <= 2; ++click) {
    QTest::mouseClick(exporting->showButton(), Qt::LeftButton);
    EXPECT_EQ(shell->toast()->shown(), shown + click);
    EXPECT_TRUE(shell->toast()->isVisible());
    EXPECT_EQ(shell->toast()->title(), "No file manager could be started");
    EXPECT_EQ(shell->toast()->description(), "The pictures are in /tmp/out");
  }
  setFolderOpener({});
}

// The real opener, with no launcher on the PATH and with a launcher that
// fails as xdg-open does where no program opens folders: the toast shows,
// once the launcher has ended.
TEST_F(ShellTest, ShowInFolderSaysSoWhenTheDesktopOpensNothing) {
  ExportStep *exporting = exportedToTmpOut();
  ASSERT_NE(exporting, nullptr);
  const std::pair<const char *, std::map<QString, QByteArray>> desktops[] = {
      {"no launcher", {}}, {"xdg-open without a file manager", {{"xdg-open", "exit 3"}}}};
  for (const auto &[what, launchers] : desktops) {
    LauncherPath path(launchers);
    int shown = shell->toast()->shown();
    QTest::mouseClick(exporting->showButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shell->toast()->shown() == shown + 1; })) << what;
    EXPECT_TRUE(shell->toast()->isVisible()) << what;
    EXPECT_EQ(shell->toast()->title(), "No file manager could be started") << what;
    EXPECT_EQ(shell->toast()->description(), "The pictures are in /tmp/out") << what;
  }
}

// Every pick answers: a refusal again for a second pick of the same spot,
// and a pick that leaves the sliders as they are says that the spot is
// already neutral, the second time too.
TEST_F(ShellTest, EveryGreyPickAnswers) {
  AdjustStep *adjust = adjusting();
  ASSERT_NE(adjust, nullptr);
  const std::string clipped = "That spot is clipped: pick a mid or light grey, not a highlight or a shadow.";
  const FakeReply neutral = replyOf(Json{{"ok", true}, {"red", 0}, {"green", 0}, {"blue", 0}, {"at_limit", false}});
  const std::vector<std::tuple<const char *, FakeReply, Toast::Kind, QString>> picks{
      {"refused", failure(clipped), Toast::Kind::Destructive, QString::fromStdString(clipped)},
      {"refused again", failure(clipped), Toast::Kind::Destructive, QString::fromStdString(clipped)},
      {"neutral", neutral, Toast::Kind::Plain, Roll::kAlreadyNeutral},
      {"neutral again", neutral, Toast::Kind::Plain, Roll::kAlreadyNeutral},
  };
  for (const auto &[name, reply, kind, text] : picks) {
    SCOPED_TRACE(name);
    int shown = shell->toast()->shown();
    pickGrey(adjust, reply);
    EXPECT_EQ(shell->toast()->shown(), shown + 1);
    EXPECT_TRUE(shell->toast()->isVisible());
    EXPECT_EQ(shell->toast()->kind(), kind);
    EXPECT_EQ(shell->toast()->description(), text);
  }
  EXPECT_EQ(fake().count("pf_pick_neutral"), 4);
  EXPECT_FALSE(model().edits()[0].hasColour());
  // A pick that moves a slider shows in the sliders and the picture, and
  // needs no words.
  int shown = shell->toast()->shown();
  pickGrey(adjust, replyOf(Json{{"ok", true}, {"red", 2}, {"green", 0}, {"blue", -1}, {"at_limit", false}}));
  EXPECT_EQ(shell->toast()->shown(), shown);
  EXPECT_EQ(model().edits()[0]["cr"], 2);
}

// A stopped export's notice stays under the top bar, naming the frames as
// the window numbers them with their raws, until the user dismisses it; it
// comes again at each open until then, and never after.
TEST_F(ShellTest, AStoppedExportsNoticeStaysUntilItIsDismissed) {
  const QString out = dir.path() + "/out";
  auto leave = [&] {
    const Json record{{"roll", QFileInfo(folder).canonicalFilePath().toStdString()},
                      {"out", out.toStdString()},
                      {"formats", Json::array({"tiff"})},
                      {"frames", Json::parse(R"([{"frame":0,"raw":"a.dng"},{"frame":2,"raw":"c.dng"}])")},
                      {"started", 1800000000}};
    writeFile(ExportRecord::folder() + "/abcdefghijkl.json",
              QByteArray::fromStdString(record.dump() + "\n" + written_line(0)));
  };
  const QString told = "The export of 2 frames to " + out + " on " +
                       QDateTime::fromSecsSinceEpoch(1800000000).toString("yyyy-MM-dd HH:mm") +
                       " stopped before its end: frame 3 (c.dng) was not exported";
  leave();
  StoppedExportsBar *bar = shell->stoppedExports();
  for (int opened = 0; opened < 2; ++opened) {
    if (opened == 0) {
      openWithShortcut({"a.dng", "b.dng", "c.dng"});
    } else {
      fake().script("pf_open", replyOf(scansReply({"a.dng", "b.dng", "c.dng"})));
      await(model().open(folder));
    }
    drainEvents();
    ASSERT_TRUE(bar->isVisible()) << opened;
    ASSERT_EQ(bar->count(), 1) << opened;
    EXPECT_EQ(bar->text(0)->text(), told) << opened;
    // Not a toast that goes by itself: it is there after the open's toast.
    EXPECT_NE(shell->toast()->description(), told) << opened;
    model().setAngle(2);
    drainEvents();
    EXPECT_TRUE(bar->isVisible()) << opened;
  }
  QTest::mouseClick(bar->dismissButton(0), Qt::LeftButton);
  drainEvents();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(QFileInfo::exists(ExportRecord::folder() + "/abcdefghijkl.json"));
  fake().script("pf_open", replyOf(scansReply({"a.dng", "b.dng", "c.dng"})));
  await(model().open(folder));
  drainEvents();
  EXPECT_FALSE(bar->isVisible());
}

// A full export of the frames a stopped export did not write takes its
// notice away in that window, each frame as the export writes it, and no
// later open tells it.
TEST_F(ShellTest, AStoppedExportsNoticeGoesOnceALaterExportWritesItsFrames) {
  const QString out = dir.path() + "/out";
  const Json record{{"roll", QFileInfo(folder).canonicalFilePath().toStdString()},
                    {"out", out.toStdString()},
                    {"formats", Json::array({"tiff"})},
                    {"frames", Json::parse(R"([{"frame":0,"raw":"a.dng"},{"frame":1,"raw":"b.dng"}])")},
                    {"started", 1800000000}};
  writeFile(ExportRecord::folder() + "/abcdefghijkl.json", QByteArray::fromStdString(record.dump() + "\n"));
  openWithShortcut({"a.dng", "b.dng"});
  drainEvents();
  StoppedExportsBar *bar = shell->stoppedExports();
  ASSERT_TRUE(bar->isVisible());
  fake().script("pf_frame", replyOf(frameReply({0, 0})));
  await(model().go(Step::Export));
  model().setExportDir(out);
  FakeReply held = replyOf(Json{{"ok", true}, {"folder", out.toStdString()}, {"count", 2}});
  held.hold = true;
  held.before = notesWritten({0});
  fake().script("pf_export", held);
  key(shell->screen(), Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return fake().held("pf_export") == 1; }));
  // Its first frame written, the notice names the second alone.
  fake().lastCallback()(fake().newText("Exported frame 1/2"), 0.5);
  ASSERT_TRUE(waitUntil([&] {
    drainEvents();
    return bar->count() == 1 && bar->text(0)->text().endsWith(": frame 2 (b.dng) was not exported");
  })) << (bar->count() == 1 ? bar->text(0)->text().toStdString() : "");
  EXPECT_EQ(model().exporting(), 2);
  fake().release("pf_export");
  ASSERT_TRUE(waitUntil([&] { return model().lastExport().has_value(); }));
  drainEvents();
  EXPECT_FALSE(bar->isVisible());
  fake().script("pf_open", replyOf(scansReply({"a.dng", "b.dng"})));
  await(model().open(folder));
  drainEvents();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(QFileInfo::exists(ExportRecord::folder() + "/abcdefghijkl.json"));
}

TEST_F(ShellTest, StepsReachedAreReportedAsPageViews) {
  auto pageviews = [&] {
    std::vector<std::string> paths;
    for (const Json &r : reports)
      if (r.value("type", "") == "pageview") paths.push_back(r.value("pathname", ""));
    return paths;
  };
  reports.clear();
  openWithShortcut({"a.dng"});
  ASSERT_FALSE(pageviews().empty());
  EXPECT_EQ(pageviews().back(), "/frames");
}

}  // namespace
