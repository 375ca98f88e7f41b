// The whole interface against the real native library and a small synthetic
// roll: open a folder, move a box with the mouse and with keys, go on (the
// cut may not be built into the library yet: then its message shows as a
// toast and the application keeps working), and quit with the session saved.
// Bad input through the interface: a folder without raws, a folder that
// vanishes, a corrupt session file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "dng.h"
#include "native/native.h"
#include "roll/roll.h"
#include "test_env.h"
#include "ui/box_editor/box_editor.h"
#include "ui/common/desktop.h"
#include "ui/common/toast.h"
#include "ui/shell/shell.h"
#include "ui/steps/frames_step.h"

using namespace korvel;
using namespace korvel::testing;
using namespace korvel::ui;

namespace {

class RealShell : public ::testing::Test {
 protected:
  void SetUp() override {
    native::close();
    setFolderChooser([this](QWidget *, const QString &, const std::optional<QString> &) { return chosen; });
    shell = std::make_unique<Shell>();
    shell->resize(1440, 900);
    shell->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
    shell->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell.get()));
  }
  void TearDown() override {
    shell.reset();
    setFolderChooser({});
    native::close();
  }
  Roll &roll() { return shell->roll(); }
  void openFolder(const QString &path) {
    chosen = path;
    QTest::keyClick(shell->screen(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !roll().busy(); }));
    drainEvents();
  }
  QString writeRoll(int frames) {
    korvel::synthetic::write_roll(folder.path().toStdString(), frames, 900, 600, korvel::synthetic::RawKind::camera,
                                  std::vector<double>(static_cast<std::size_t>(frames), 0.0));
    return folder.path();
  }

  QTemporaryDir folder;
  std::optional<QString> chosen;
  std::unique_ptr<Shell> shell;
};

TEST_F(RealShell, AFolderWithoutRawsShowsTheLibrarysMessage) {
  QTemporaryDir empty;
  openFolder(empty.path());
  EXPECT_EQ(shell->effectiveStep(), Step::Open);
  ASSERT_TRUE(shell->toast()->isVisible());
  EXPECT_EQ(shell->toast()->description(), "no raw files (DNG, NEF, ARW, CR2, ...) in " + empty.path());
  // A folder that vanished before it was opened: a message, nothing else.
  openFolder(empty.path() + "/gone");
  EXPECT_EQ(shell->effectiveStep(), Step::Open);
  EXPECT_TRUE(roll().error().has_value());
}

TEST_F(RealShell, ARollIsOpenedCorrectedAndSavedAtQuit) {
  openFolder(writeRoll(3));
  ASSERT_TRUE(roll().isOpen()) << roll().error().value_or("").toStdString();
  auto *frames = qobject_cast<FramesStep *>(shell->screen());
  ASSERT_NE(frames, nullptr);

  // A key moves the box; the mouse moves it again.
  Box found = roll().boxes()[0];
  QTest::keyClick(frames, Qt::Key_Right, Qt::AltModifier);
  EXPECT_NE(roll().boxes()[0], found);
  BoxEditor *editor = frames->editor();
  QRectF picture = editor->pictureRect();
  Box box = roll().boxes()[0];
  QPoint centre = (picture.topLeft() + QPointF((box.rect().left + box.rect().right) / 2 * picture.width(),
                                               (box.rect().top + box.rect().bottom) / 2 * picture.height()))
                      .toPoint();
  QTest::mousePress(editor, Qt::LeftButton, Qt::NoModifier, centre);
  for (int i = 1; i <= 20; ++i) QTest::mouseMove(editor, centre + QPoint(i, i));
  QTest::mouseRelease(editor, Qt::LeftButton, Qt::NoModifier, centre + QPoint(20, 20));
  double movedBy = (roll().boxes()[0].rect().left - box.rect().left) * picture.width();
  EXPECT_NEAR(movedBy, 18, 1.0);

  // Onward: the cut either works or shows the library's message.
  QTest::keyClick(shell->screen(), Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return !roll().busy(); }));
  drainEvents();
  if (shell->effectiveStep() != Step::Adjust) {
    ASSERT_TRUE(roll().error().has_value());
    EXPECT_TRUE(shell->toast()->isVisible());
    EXPECT_EQ(shell->toast()->description(), *roll().error());
    EXPECT_EQ(shell->effectiveStep(), Step::Frames);
  }
  // Still working: the next frame can be chosen.
  roll().select(1);
  EXPECT_EQ(roll().current(), 1);

  QString session = roll().sessionFile();
  shell->exitRequested();
  ASSERT_TRUE(QFileInfo::exists(session));
  EXPECT_TRUE(readFile(session).contains("roll_01.dng"));
}

TEST_F(RealShell, ACorruptSessionFileIsKeptAsideAndTheRollOpens) {
  QString path = writeRoll(2);
  writeFile(path + "/inversion/roll.json", "{ not json");
  openFolder(path);
  ASSERT_TRUE(roll().isOpen()) << roll().error().value_or("").toStdString();
  EXPECT_EQ(shell->effectiveStep(), Step::Frames);
  // The model tells what happened to the file; the shell shows it.
  EXPECT_TRUE(roll().notice().has_value() || roll().error().has_value());
  EXPECT_TRUE(shell->toast()->isVisible());
}

}  // namespace
