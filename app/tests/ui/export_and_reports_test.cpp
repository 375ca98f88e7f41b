// The Export step, the consent prompt and reports menu, and the shared
// pieces of the interface.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLayout>
#include <QLabel>
#include <QPushButton>

#include "failing_file_calls.h"
#include "ui/common/desktop.h"
#include "ui/common/info_tip.h"
#include "ui/common/key_hints.h"
#include "ui/common/modifiers.h"
#include "ui/common/panel_group.h"
#include "ui/common/panel_row.h"
#include "ui/common/hover_tip.h"
#include "ui/reports/consent_prompt.h"
#include "ui/reports/reports_menu.h"
#include "ui/shell/step_hints.h"
#include "ui/common/elided_path.h"
#include "ui/steps/export_step.h"
#include "ui/steps/roll_grid.h"
#include "ui_fixture.h"

using namespace korvel;
using namespace korvel::testing;
using namespace korvel::ui;

namespace {

class ExportStepTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    open({"r_001.dng", "r_002.dng", "r_003.dng"});
    cut({0, 0, 0}, Step::Export);
    step = std::make_unique<ExportStep>(roll);
    QObject::connect(&roll, &Roll::changed, step.get(), [this] { step->refresh(); });
    step->resize(1300, 800);
    step->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(step.get()));
  }
  void TearDown() override {
    step.reset();
    setFolderChooser({});
    setFolderOpener({});
    UiFixture::TearDown();
  }
  std::unique_ptr<ExportStep> step;
};

TEST_F(ExportStepTest, ChoosingFramesWithClicksAndButtons) {
  EXPECT_EQ(step->countLabel()->text(), "3 of 3");
  EXPECT_EQ(step->allButton()->text(), "None");
  key(step.get(), Qt::Key_A, Qt::ControlModifier);  // every frame is in already
  EXPECT_EQ(roll.checked().size(), 3u);
  QTest::mouseClick(step->allButton(), Qt::LeftButton);
  EXPECT_TRUE(roll.checked().empty());
  EXPECT_EQ(step->allButton()->text(), "All");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(step->grid()->tile(i)->dimmed());
  QTest::mouseClick(step->grid()->tile(1), Qt::LeftButton);
  EXPECT_EQ(roll.checked(), (std::set<int>{1}));
  EXPECT_FALSE(step->grid()->tile(1)->dimmed());
  EXPECT_TRUE(step->grid()->tile(1)->corner()->isVisibleTo(step->grid()->tile(1)));
  EXPECT_EQ(step->countLabel()->text(), "1 of 3");
  key(step.get(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(roll.checked().size(), 3u);
}

TEST_F(ExportStepTest, FormatsAndTheWarning) {
  EXPECT_TRUE(step->tiff()->isChecked());
  EXPECT_FALSE(step->pickFormat()->isVisibleTo(step.get()));
  QTest::mouseClick(step->tiff(), Qt::LeftButton);
  EXPECT_TRUE(roll.formats().isEmpty());
  EXPECT_TRUE(step->pickFormat()->isVisibleTo(step.get()));
  QTest::mouseClick(step->jpeg(), Qt::LeftButton);
  EXPECT_EQ(roll.formats(), QStringList{"jpeg"});
  EXPECT_FALSE(step->pickFormat()->isVisibleTo(step.get()));
}

TEST_F(ExportStepTest, TheFolderIsShownShortAndChangedWithTheChooser) {
  EXPECT_EQ(ExportStep::shortForm(testHome() + "/Film/r7/positives"), "~/Film/r7/positives");
  EXPECT_EQ(ExportStep::shortForm("/Volumes/x"), "/Volumes/x");
  EXPECT_EQ(step->folderLine()->toolTip(), folder + "/positives");
  std::optional<QString> answer;
  QString confirmText;
  std::optional<QString> startedIn;
  setFolderChooser([&](QWidget *, const QString &confirm, const std::optional<QString> &start) {
    confirmText = confirm;
    startedIn = start;
    return answer;
  });
  QTest::mouseClick(step->changeButton(), Qt::LeftButton);  // cancelled
  EXPECT_EQ(confirmText, "Choose");
  EXPECT_EQ(startedIn, folder);
  EXPECT_EQ(roll.exportTo(), folder + "/positives");
  answer = dir.path() + "/elsewhere";
  QTest::mouseClick(step->changeButton(), Qt::LeftButton);
  EXPECT_EQ(roll.exportTo(), dir.path() + "/elsewhere");
  EXPECT_EQ(step->folderLine()->toolTip(), dir.path() + "/elsewhere");
}

// A folder's path too long for its line is cut in its middle: its end, which
// tells one "positives" from another by the roll's own name, stays in sight,
// and so does its start, in whole components.
TEST_F(ExportStepTest, ALongFolderIsCutInItsMiddle) {
  const QString deep = "/media/card/" + QString("film scans of the summer ").repeated(6) + "/roll 12/positives";
  roll.setExportDir(deep);
  const QString shown = step->folderLabel()->text();
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith("/media")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("\u2026/roll 12/positives")) << shown.toStdString();
  EXPECT_EQ(step->folderLine()->toolTip(), deep);
}

// A path is cut before its last two components, after as many whole ones
// of its start as fit, else after as much of its start as fits; where not
// even the last two fit, their end stays.
TEST_F(ExportStepTest, APathIsCutKeepingItsLastTwoComponents) {
  const QFontMetrics metrics(step->font());
  const QString path = "/media/card/scans/roll 12/positives";
  const QString more(QChar(0x2026));
  struct Case {
    QString fitting;  // the width is that of this text
    QString shown;
  } cases[] = {
      {path, path},
      {"/media/card/" + more + "/roll 12/positives", "/media/card/" + more + "/roll 12/positives"},
      {"/media/car" + more + "/roll 12/positives", "/media/" + more + "/roll 12/positives"},
      {"/med" + more + "/roll 12/positives", "/med" + more + "/roll 12/positives"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(elidedPath(path, metrics, metrics.horizontalAdvance(c.fitting)), c.shown) << c.fitting.toStdString();
  const QString end = elidedPath(path, metrics, metrics.horizontalAdvance("positives"));
  EXPECT_TRUE(end.startsWith(more) && end.endsWith("ives")) << end.toStdString();
}

// The line that says the folder cannot be written comes under the formats:
// shown on a read-only roll, it moves neither the TIFF nor the JPEG box.
TEST_F(ExportStepTest, TheFolderProblemMovesNoControl) {
  auto placeOf = [&](QWidget *widget) {
    step->layout()->activate();
    drainEvents();
    return widget->mapTo(step.get(), QPoint());
  };
  const QPoint tiff = placeOf(step->tiff()), jpeg = placeOf(step->jpeg());
  FailingFileCalls readOnly("mayWrite", EROFS);
  step->refresh();
  ASSERT_TRUE(step->folderProblemLabel()->isVisibleTo(step.get()));
  EXPECT_EQ(placeOf(step->tiff()), tiff);
  EXPECT_EQ(placeOf(step->jpeg()), jpeg);
  EXPECT_GT(step->folderProblemLabel()->mapTo(step.get(), QPoint()).y(), tiff.y());
}

// Before an export starts the step says how many files of its names the
// folder holds already, which it replaces: the included frames' pictures in
// the chosen formats, named as the export names them, whoever wrote them.
TEST_F(ExportStepTest, TheFilesAnExportReplacesAreCountedBeforeItStarts) {
  const QString out = folder + "/positives";
  struct Case {
    const char *what;
    QStringList files;
    QStringList formats;
    int skipped;  // a frame left out, or -1
    int replaced;
    QString named;  // the tooltip: the files, in the export's order
  } cases[] = {
      {"an empty folder", {}, {"tiff"}, -1, 0, ""},
      {"the user's own picture of a frame's name", {"TIFF/r_001.tif"}, {"tiff"}, -1, 1, "TIFF/r_001.tif"},
      {"in each format", {"TIFF/r_001.tif", "JPEG/r_001.jpg", "JPEG/r_003.jpg"}, {"tiff", "jpeg"}, -1, 3,
       "TIFF/r_001.tif\nJPEG/r_001.jpg\nJPEG/r_003.jpg"},
      {"of a format not chosen", {"JPEG/r_001.jpg"}, {"tiff"}, -1, 0, ""},
      {"of a frame left out", {"TIFF/r_002.tif", "TIFF/r_003.tif"}, {"tiff"}, 1, 1, "TIFF/r_003.tif"},
      {"other names", {"TIFF/r_001.jpg", "TIFF/r_001.tif.bak", "r_001.tif"}, {"tiff"}, -1, 0, ""},
  };
  for (const Case &c : cases) {
    QDir(out).removeRecursively();
    for (const QString &file : c.files) writeFile(out + "/" + file, "a picture");
    for (const QString &format : {QStringLiteral("tiff"), QStringLiteral("jpeg")})
      if (roll.formats().contains(format) != c.formats.contains(format)) roll.toggleFormat(format);
    roll.checkAll(true);
    if (c.skipped >= 0) roll.toggleChecked(c.skipped);
    EXPECT_EQ(step->replacedLabel()->isVisibleTo(step.get()), c.replaced > 0) << c.what;
    if (c.replaced > 0) {
      EXPECT_EQ(step->replacedLabel()->text(), ExportStep::replacedText(c.replaced)) << c.what;
      EXPECT_EQ(step->replacedLabel()->toolTip(), c.named) << c.what;
    }
  }
  EXPECT_EQ(ExportStep::replacedText(1), "1 file of these names is in this folder already: the export replaces it");
  EXPECT_EQ(ExportStep::replacedText(3),
            "3 files of these names are in this folder already: the export replaces them");
}

// Once an export has written its pictures, the next one would replace them:
// the line says so right after it ends. While it runs, the line counts
// only the files that were there before it: those it writes itself are
// none it replaces.
TEST_F(ExportStepTest, AnExportOverTheRollsOwnEarlierPicturesIsCountedToo) {
  const QString out = folder + "/positives";
  ASSERT_FALSE(step->replacedLabel()->isVisibleTo(step.get()));
  FakeReply exported = replyOf(Json{{"ok", true}, {"folder", out.toStdString()}, {"count", 3}});
  exported.hold = true;
  fake().script("pf_export", exported);
  QFuture<void> running = roll.exportFrames();
  for (const char *picture : {"TIFF/r_001.tif", "TIFF/r_002.tif", "TIFF/r_003.tif"}) writeFile(out + "/" + picture, "x");
  roll.toggleChecked(0);
  roll.toggleChecked(0);  // the step looks again
  EXPECT_FALSE(step->replacedLabel()->isVisibleTo(step.get()));
  fake().release("pf_export");
  await(running);
  ASSERT_TRUE(step->replacedLabel()->isVisibleTo(step.get()));
  EXPECT_EQ(step->replacedLabel()->text(), ExportStep::replacedText(3));
  // The next export replaces them, and says so all the while.
  fake().script("pf_export", exported);
  running = roll.exportFrames();
  writeFile(out + "/TIFF/r_003.tif", "written again");
  roll.toggleChecked(0);
  roll.toggleChecked(0);
  ASSERT_TRUE(step->replacedLabel()->isVisibleTo(step.get()));
  EXPECT_EQ(step->replacedLabel()->text(), ExportStep::replacedText(3));
  fake().release("pf_export");
  await(running);
  ASSERT_TRUE(step->replacedLabel()->isVisibleTo(step.get()));
  EXPECT_EQ(step->replacedLabel()->text(), ExportStep::replacedText(3));
}

// An export whose record the state folder refuses says so in the Export
// panel too, where it stays after the toast; the next export that is
// recorded there takes the line away.
TEST_F(ExportStepTest, AnExportRecordedElsewhereSaysSoInThePanel) {
  EXPECT_FALSE(step->recordProblemLabel()->isVisibleTo(step.get()));
  const QByteArray state = qgetenv("XDG_STATE_HOME");
  writeFile(dir.path() + "/a-file", "not a folder");
  qputenv("XDG_STATE_HOME", (dir.path() + "/a-file/state").toUtf8());
  fake().script("pf_export", replyOf(Json{{"ok", true}, {"folder", "/tmp/out"}, {"count", 3}}));
  await(roll.exportFrames());
  qputenv("XDG_STATE_HOME", state);
  ASSERT_TRUE(roll.exportRecordProblem().has_value());
  EXPECT_TRUE(step->recordProblemLabel()->isVisibleTo(step.get()));
  EXPECT_EQ(step->recordProblemLabel()->text(), *roll.exportRecordProblem());
  fake().script("pf_export", replyOf(Json{{"ok", true}, {"folder", "/tmp/out"}, {"count", 3}}));
  await(roll.exportFrames());
  EXPECT_FALSE(step->recordProblemLabel()->isVisibleTo(step.get()));
}

TEST_F(ExportStepTest, TheLastExportCanBeShown) {
  EXPECT_FALSE(step->exportedRow()->isVisibleTo(step.get()));
  fake().script("pf_export", replyOf(Json{{"ok", true}, {"folder", "/tmp/out"}, {"count", 12}}));
  await(roll.exportFrames());
  ASSERT_TRUE(step->exportedRow()->isVisibleTo(step.get()));
  EXPECT_EQ(step->exportedLabel()->text(), "Exported 12");
  EXPECT_EQ(step->showButton()->text(), "Show in folder");
  QString opened;
  setFolderOpener([&](const QString &f, const FolderAnswer &answer) {
    opened = f;
    answer(true);
  });
  QSignalSpy notShown(step.get(), &ExportStep::folderNotShown);
  QTest::mouseClick(step->showButton(), Qt::LeftButton);
  EXPECT_EQ(opened, "/tmp/out");
  EXPECT_EQ(notShown.count(), 0);
}

TEST_F(ExportStepTest, TheInformationNamesSharpeningOnlyWhenItApplies) {
  EXPECT_EQ(step->infoText(),
            "Full resolution, with each frame's adjustments. Files are named after the raws; a file of the same "
            "name is replaced.");
  roll.setSharpen("medium");
  EXPECT_EQ(step->infoText(),
            "Full resolution, with each frame's adjustments, medium sharpening. Files are named after the raws; a "
            "file of the same name is replaced.");
  EXPECT_EQ(step->group()->info()->text(), step->infoText());
}

TEST_F(ExportStepTest, AFailedExportKeepsTheStepWorking) {
  fake().script("pf_export", failure("export is not built into this library yet"));
  await(roll.exportFrames());
  EXPECT_EQ(roll.error(), "export is not built into this library yet");
  EXPECT_FALSE(step->exportedRow()->isVisibleTo(step.get()));
  QTest::mouseClick(step->grid()->tile(0), Qt::LeftButton);
  EXPECT_EQ(roll.checked().size(), 2u);
}

// ---- consent and reports ----------------------------------------------------

class ReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile::remove(Telemetry::settingsFile());
    // A fresh instance that reads the settings file anew.
    telemetry = std::make_unique<Telemetry>();
    window.resize(1000, 700);
  }
  std::unique_ptr<Telemetry> telemetry;
  QWidget window;
};

TEST_F(ReportsTest, SaveStoresTheChoiceAndThePromptGoes) {
  ConsentPrompt prompt(*telemetry, &window);
  window.show();
  ASSERT_TRUE(prompt.isVisibleTo(&window));
  EXPECT_EQ(prompt.geometry().right() + 1, 1000 - 20);
  EXPECT_EQ(prompt.geometry().bottom() + 1, 700 - 72);
  QTest::mouseClick(prompt.detailsToggle(), Qt::LeftButton);
  EXPECT_EQ(prompt.detailsToggle()->text(), "What's sent? \u25BE");
  EXPECT_TRUE(prompt.details()->isVisibleTo(&prompt));
  QTest::mouseClick(prompt.detailsToggle(), Qt::LeftButton);
  EXPECT_EQ(prompt.detailsToggle()->text(), "What's sent? \u25B8");
  // Nothing is ticked for the user: only what they tick is agreed to.
  EXPECT_FALSE(prompt.crashes()->isChecked());
  EXPECT_FALSE(prompt.usage()->isChecked());
  prompt.crashes()->click();
  QTest::mouseClick(prompt.saveButton(), Qt::LeftButton);
  EXPECT_TRUE(telemetry->asked());
  EXPECT_TRUE(telemetry->crashes());
  EXPECT_FALSE(telemetry->usage());
  EXPECT_FALSE(telemetry->installId().isEmpty());
  EXPECT_FALSE(prompt.isVisibleTo(&window));
}

TEST_F(ReportsTest, SavingWithBothOffIsNoThanks) {
  ConsentPrompt prompt(*telemetry, &window);
  window.show();
  // Ticked and unticked again, or never touched: the same.
  prompt.usage()->click();
  prompt.usage()->click();
  QTest::mouseClick(prompt.saveButton(), Qt::LeftButton);
  EXPECT_TRUE(telemetry->asked());
  EXPECT_FALSE(telemetry->crashes());
  EXPECT_FALSE(telemetry->usage());
  EXPECT_TRUE(telemetry->installId().isEmpty());
  EXPECT_FALSE(prompt.isVisibleTo(&window));
}

TEST_F(ReportsTest, TheMenuChangesTheChoiceAndFollowsIt) {
  telemetry->setConsent(true, true);
  ReportsMenu menu(*telemetry, &window);
  window.show();
  QTest::mouseClick(&menu, Qt::LeftButton);
  ASSERT_TRUE(menu.popoverOpen());
  EXPECT_TRUE(menu.crashes()->isChecked());
  QString id = telemetry->installId();
  menu.crashes()->click();
  menu.usage()->click();
  EXPECT_FALSE(telemetry->crashes());
  EXPECT_TRUE(telemetry->installId().isEmpty());  // both off forgets the id
  menu.usage()->click();
  EXPECT_TRUE(telemetry->usage());
  EXPECT_FALSE(telemetry->installId().isEmpty());
  EXPECT_NE(telemetry->installId(), id);
  telemetry->setConsent(true, false);  // changed elsewhere
  EXPECT_TRUE(menu.crashes()->isChecked());
  EXPECT_FALSE(menu.usage()->isChecked());
  menu.closePopover();
}

TEST_F(ReportsTest, NothingShowsWhenReportsAreOff) {
  qputenv("KORVEL_TELEMETRY", "0");
  ConsentPrompt prompt(*telemetry, &window);
  ReportsMenu menu(*telemetry, &window);
  window.show();
  EXPECT_FALSE(prompt.isVisibleTo(&window));
  EXPECT_FALSE(menu.isVisibleTo(&window));
  qunsetenv("KORVEL_TELEMETRY");
}

// ---- shared pieces ----------------------------------------------------------

TEST(SharedPieces, KeyHintsShowWhatFitsAndTheTipListsAll) {
  KeyHints hints;
  hints.resize(260, 22);
  Hints adjust = stepHints(Step::Adjust);
  hints.setHints(adjust);
  hints.show();
  int shown = hints.line()->visibleCount();
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, static_cast<int>(adjust.size()));
  QStringList lines = hints.tooltipText().split('\n');
  EXPECT_EQ(lines.size(), static_cast<int>(adjust.size()) + 2);
  EXPECT_EQ(lines.last(), "Ctrl O   open a folder");
  EXPECT_EQ(lines[lines.size() - 2], "Ctrl \u21A9   the button at the bottom right");
  hints.setHints(stepHints(Step::Frames));
  EXPECT_EQ(hints.tooltipText().split('\n').first(), "\u2190 \u2192   frame");
  hints.setHints({});
  EXPECT_EQ(hints.line()->visibleCount(), 0);
  EXPECT_EQ(hints.tooltipText().split('\n').size(), 2);
  // The backslash hint's cap is one backslash.
  bool found = false;
  for (const Hint &hint : adjust) found = found || (hint.text == "original" && hint.keys == QStringList{"\\"});
  EXPECT_TRUE(found);
}

// On Linux the keys are named as the keyboard labels them: Ctrl and Alt,
// not the Mac's ⌘ and ⌥, in the hints of every step, their list and the
// tooltips that name a shortcut.
TEST(SharedPieces, KeyHintsNameCtrlAndAltOnLinux) {
  auto hasMacSymbol = [](const QString &text) { return text.contains(QChar(0x2318)) || text.contains(QChar(0x2325)); };
  KeyHints hints;
  for (Step step : {Step::Open, Step::Frames, Step::Adjust, Step::Export}) {
    hints.setHints(stepHints(step));
    EXPECT_FALSE(hasMacSymbol(hints.tooltipText())) << hints.tooltipText().toStdString();
  }
  Hints frames = stepHints(Step::Frames);
  auto keysOf = [&](const char *text) {
    for (const Hint &hint : frames)
      if (hint.text == text) return hint.keys;
    return QStringList();
  };
  EXPECT_EQ(keysOf("move"), (QStringList{"Alt", "Arrows"}));
  EXPECT_EQ(keysOf("size"), (QStringList{"Ctrl", "Arrows"}));
  EXPECT_EQ(keysOf("copy box"), (QStringList{"Ctrl", "C", "V"}));
  EXPECT_EQ(keyNames(QString("Copy colour (\u2318 C), \u2325 \u21E7")), "Copy colour (Ctrl C), Alt \u21E7");
}

TEST(SharedPieces, AClickOpensAndClosesAnInfoTip) {
  InfoTip tip("Some help");
  tip.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip));
  EXPECT_FALSE(tip.controller().isOpen());
  QTest::mouseClick(&tip, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
  EXPECT_TRUE(tip.controller().isOpen());
  QTest::mouseClick(&tip, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
  EXPECT_FALSE(tip.controller().isOpen());
  EXPECT_EQ(tip.cursor().shape(), Qt::WhatsThisCursor);
}

TEST(SharedPieces, ADisabledRowIsDrawnAt45PercentAndATipWithoutTextShowsNothing) {
  PanelRow row("Sharpen", std::nullopt, new QLabel("x"));
  EXPECT_DOUBLE_EQ(row.opacity(), 1.0);
  row.setRowEnabled(false);
  EXPECT_DOUBLE_EQ(row.opacity(), 0.45);
  QLabel child("c");
  child.setCursor(Qt::IBeamCursor);
  tip(&child, std::nullopt);
  EXPECT_TRUE(child.toolTip().isEmpty());
  EXPECT_EQ(child.cursor().shape(), Qt::IBeamCursor);
  tip(&child, QString("Copy colour (\u2318 C)"));
  EXPECT_EQ(child.toolTip(), "Copy colour (\u2318 C)");
}

}  // namespace
