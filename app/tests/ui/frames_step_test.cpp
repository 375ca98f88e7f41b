// The Frames step and its box editor, driven by keys and the mouse against
// the roll model over the fake native library.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <memory>
#include <mutex>

#include "ui/box_editor/box_editor.h"
#include "ui/box_editor/boxed_scan.h"
#include "ui/common/panel_group.h"
#include "ui/common/track_slider.h"
#include "ui/common/value_label.h"
#include "ui/filmstrip/changed_dot.h"
#include "ui/filmstrip/filmstrip.h"
#include "ui/preview/scan_image.h"
#include "ui/steps/frames_step.h"
#include "ui/steps/straighten_row.h"
#include "ui_fixture.h"

using namespace korvel;
using namespace korvel::testing;
using namespace korvel::ui;

namespace {

// Runs a FramesStep over a three-raw roll and checks that the step and the model stay in
// agreement. Input sent to the step, or a direct call on the roll, changes the model;
// Roll::changed then makes the step refresh, and the tests read both the roll's boxes and the
// widgets. The fixture makes that connection itself, so badges, labels and buttons follow the
// model only while it stands. Box edges are fractions of the scan, and frames count from 0 in the
// model but from 1 in the texts shown. The step is built after the roll is opened and destroyed
// before the base fixture is torn down.
class FramesStepTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    open({"r_001.dng", "r_002.dng", "r_003.dng"});
    step = std::make_unique<FramesStep>(roll);
    QObject::connect(&roll, &Roll::changed, step.get(), [this] { step->refresh(); });
    step->resize(1200, 760);
    step->show();
    // The tests use real widget geometry and mouse positions, so the window has to be up first. A
    // fatal failure here makes gtest skip the test body, but TearDown still runs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(step.get()));
  }
  void TearDown() override {
    step.reset();
    UiFixture::TearDown();
  }
  std::unique_ptr<FramesStep> step;
};

TEST_F(FramesStepTest, ANudgedBoxIsMovedAndCanBeReset) {
  EXPECT_EQ(step->badge()->text(), "Auto");
  EXPECT_FALSE(step->resetButton()->isEnabled());
  EXPECT_FALSE(step->resetAllButton()->isEnabled());
  EXPECT_FALSE(step->filmstrip()->item(0)->dot()->isVisibleTo(step.get()));
  // A copy, not a reference, so that it keeps the automatic box while the roll's own changes.
  Box before = roll.boxes()[0];

  key(step.get(), Qt::Key_Right, Qt::AltModifier);
  // A step is 0.002 of the scan's long side, here 12 of 6000 pixels, divided by the side along
  // which the box moves. Across the width that gives 0.002; down the 4000 pixel height the same 12
  // pixels are 0.003.
  double stepFraction = 0.002 * 6000 / 6000;
  EXPECT_NEAR((roll.boxes()[0].rect().left + roll.boxes()[0].rect().right) / 2,
              (before.rect().left + before.rect().right) / 2 + stepFraction, 1e-12);
  EXPECT_EQ(step->badge()->text(), "Moved");
  EXPECT_TRUE(step->resetButton()->isEnabled());
  EXPECT_TRUE(step->resetAllButton()->isEnabled());
  ChangedDot *dot = step->filmstrip()->item(0)->dot();
  EXPECT_TRUE(dot->isVisibleTo(step.get()));
  EXPECT_EQ(dot->text(), "Box moved by hand");

  QTest::mouseClick(step->resetButton(), Qt::LeftButton);
  // Exact equality: the reset brings back the automatic box itself, not one nudged back with a
  // rounding error.
  EXPECT_EQ(roll.boxes()[0], before);
  EXPECT_EQ(step->badge()->text(), "Auto");
}

TEST_F(FramesStepTest, KeysMoveSizeAndSelect) {
  key(step.get(), Qt::Key_Left);  // nothing before the first frame
  EXPECT_EQ(roll.current(), 0);
  key(step.get(), Qt::Key_End);
  EXPECT_EQ(roll.current(), 2);
  key(step.get(), Qt::Key_Right);  // nothing after the last
  EXPECT_EQ(roll.current(), 2);
  key(step.get(), Qt::Key_Home);
  EXPECT_EQ(roll.current(), 0);
  EXPECT_EQ(step->editor()->frame(), 0);

  Box before = roll.boxes()[0];
  double h = before.rect().bottom - before.rect().top;
  key(step.get(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);  // ⌘⇧↑: ten steps taller
  // Ten steps of 0.003 make the box 0.03 taller.
  EXPECT_NEAR(roll.boxes()[0].rect().bottom - roll.boxes()[0].rect().top, h + 10 * 0.002 * 6000 / 4000, 1e-12);
  key(step.get(), Qt::Key_Down, Qt::AltModifier);  // ⌥↓: one step down
  // The growth is shared by both edges, so the top first rose by half of it, 5 * 0.003 = 0.015.
  // One step down then leaves it 0.012 above where it began.
  EXPECT_NEAR(roll.boxes()[0].rect().top, before.rect().top - 5 * 0.003 + 0.003, 1e-12);
}

// A key as the user presses it: to the window, which hands it to whatever
// holds the keyboard focus there.
void pressInWindow(QWidget *window, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(window->windowHandle(), k, mods);
}

TEST_F(FramesStepTest, KeysKeepWorkingAfterAClickOnAThumbnailOrAnyButton) {
  step->activateWindow();
  // Keys sent to a window reach a focused widget only while that window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(step.get()));
  key(step.get(), Qt::Key_Right, Qt::AltModifier);  // a moved box: "Reset box" and "Reset all" can be used
  key(step.get(), Qt::Key_C, Qt::ControlModifier);  // a copied box: "Paste" can be used
  StraightenRow *straighten = step->straighten();
  const std::vector<std::pair<const char *, QWidget *>> clicked{
      {"thumbnail", step->filmstrip()->item(1)},
      {"Copy", step->copyButton()},
      {"Paste", step->pasteButton()},
      {"This box on all", step->toAllButton()},
      {"turn left", straighten->left()},
      {"turn right", straighten->right()},
      {"straighten slider", straighten->slider()},
      {"angle", straighten->value()},
      {"Reset box", step->resetButton()},
      {"Reset all", step->resetAllButton()},
  };
  for (const auto &[name, widget] : clicked) {
    SCOPED_TRACE(name);
    // A disabled button would not react to the click, and its pass through the loop would prove
    // nothing.
    ASSERT_TRUE(widget->isEnabled());
    QTest::mouseClick(widget, Qt::LeftButton);
    drainEvents();
    // The click may have changed the current frame. From the middle one, Right always has a frame
    // to go to.
    roll.select(1);
    pressInWindow(step.get(), Qt::Key_Right);
    EXPECT_EQ(roll.current(), 2);
    // Read anew on each pass, because some of the clicked buttons change boxes.
    Box before = roll.boxes()[2];
    pressInWindow(step.get(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_GT(roll.boxes()[2].rect().top, before.rect().top);
    // The moved box goes back and frame 1 is moved again, so that the reset
    // buttons can still be clicked.
    roll.autoAll();
    roll.select(0);
    // nudgeBox names no frame and works on the current one, hence the select before it.
    roll.nudgeBox({1, 0, 0, 0});
  }
}

TEST_F(FramesStepTest, TheAngleKeysStraightenWithinTheRollsLimits) {
  key(step.get(), Qt::Key_BracketRight, Qt::NoModifier, 200);
  // 200 presses for 20.0 degrees make 0.1 a press; the comparison allows for the rounding of so
  // many additions.
  EXPECT_DOUBLE_EQ(roll.boxes()[0].angle(), 20.0);
  EXPECT_EQ(step->straighten()->value()->text(), "+20.0\u00B0");
  // The slider covers less than the keys can reach: it rests at its end while the model and the
  // label go on to 20.0.
  EXPECT_EQ(step->straighten()->slider()->value(), 150);  // the right end

  key(step.get(), Qt::Key_0);
  EXPECT_EQ(roll.boxes()[0].angle(), 0);
  EXPECT_EQ(step->straighten()->value()->text(), "0\u00B0");
  EXPECT_TRUE(step->straighten()->value()->muted());

  // Half a degree short of the limit, so that a larger step has to stop at -45.
  roll.setAngle(-44.5);
  key(step.get(), Qt::Key_BraceLeft, Qt::ShiftModifier);
  EXPECT_EQ(roll.boxes()[0].angle(), -45);
  EXPECT_EQ(step->straighten()->value()->text(), "-45.0\u00B0");
}

TEST_F(FramesStepTest, PasteWaitsForACopy) {
  EXPECT_FALSE(step->pasteButton()->isEnabled());
  // The tilt sets this box apart from the automatic ones, so a later match on frame 2 can only
  // come from the paste.
  roll.setAngle(2);
  Box copied = roll.boxes()[0];
  key(step.get(), Qt::Key_V, Qt::ControlModifier);  // nothing to paste yet
  roll.select(1);
  EXPECT_NE(roll.boxes()[1], copied);
  roll.select(0);
  key(step.get(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(roll.notice(), "Box of frame 1 copied");
  EXPECT_TRUE(step->pasteButton()->isEnabled());
  key(step.get(), Qt::Key_Right);
  key(step.get(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(roll.boxes()[1], copied);
}

TEST_F(FramesStepTest, TheBoxSizeIsShownInScanPixels) {
  roll.setBox(0, Box({0.1, 0.2, 0.6, 0.7}, 0));
  // (0.6 - 0.1) * 6000 = 3000 across and (0.7 - 0.2) * 4000 = 2000 down.
  EXPECT_EQ(step->boxSize()->text(), "3000 \u00D7 2000");
  EXPECT_EQ(step->frameGroup()->title(), "Frame 1");
  EXPECT_EQ(step->frameGroup()->subtitle(), "r_001.dng");
}

TEST_F(FramesStepTest, DraggingTheRightEdgeSetsTheBoxOnceAtTheEnd) {
  BoxEditor *editor = step->editor();
  ASSERT_TRUE(waitUntil([&] { return editor->scanImage()->hasPicture(); }));
  QRectF picture = editor->pictureRect();
  Box before = roll.boxes()[0];
  // From fractions of the scan to points in the editor: the middle of the right edge, well away
  // from the corners.
  QPointF rightEdge = picture.topLeft() + QPointF(before.rect().right * picture.width(),
                                                  (before.rect().top + before.rect().bottom) / 2 * picture.height());
  int changes = 0;
  QObject::connect(&roll, &Roll::changed, [&] { ++changes; });

  QTest::mousePress(editor, Qt::LeftButton, Qt::NoModifier, rightEdge.toPoint());
  QPoint p = rightEdge.toPoint();
  for (int i = 1; i <= 50; ++i) QTest::mouseMove(editor, p - QPoint(i, 0));
  EXPECT_EQ(changes, 0) << "the roll changed during the drag";
  // During the drag the new box lives only in the editor; the release hands it to the roll as a
  // single change.
  ASSERT_TRUE(editor->pendingBox().has_value());
  QTest::mouseRelease(editor, Qt::LeftButton, Qt::NoModifier, p - QPoint(50, 0));
  EXPECT_EQ(changes, 1);
  // The press was at the edge; the drag began 2 points in and ran to 50 points.
  double expectedRight = before.rect().right - (48.0 / picture.width());
  // Two points of slack cover the rounding to whole points and where the drag takes hold.
  EXPECT_NEAR(roll.boxes()[0].rect().right, expectedRight, 2.0 / picture.width());
  EXPECT_NEAR(roll.boxes()[0].rect().left, before.rect().left, 1e-9);
  EXPECT_FALSE(editor->pendingBox().has_value());

  // A press without a drag changes nothing.
  QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, picture.center().toPoint());
  EXPECT_EQ(changes, 1);
}

TEST_F(FramesStepTest, HoveringShowsTheCursorOfTheGrip) {
  BoxEditor *editor = step->editor();
  QRectF picture = editor->pictureRect();
  Box box = roll.boxes()[0];
  QPointF centre = picture.topLeft() + QPointF((box.rect().left + box.rect().right) / 2 * picture.width(),
                                               (box.rect().top + box.rect().bottom) / 2 * picture.height());
  QTest::mouseMove(editor, centre.toPoint());
  EXPECT_EQ(editor->hoverCursor(), Qt::SizeAllCursor);
  // The left edge at the height of the centre, clear of the corners.
  QPointF left = picture.topLeft() + QPointF(box.rect().left * picture.width(), centre.y() - picture.top());
  QTest::mouseMove(editor, left.toPoint());
  EXPECT_EQ(editor->hoverCursor(), Qt::SizeHorCursor);
}

// The colour the fake library's picture of a raw has: one of its own for
// each raw's name.
QColor colourOfRaw(const std::string &name) {
  // The same name gives the same hash throughout a run, so the fake's picture and the check agree.
  // A hash of 725 gives hue 725 % 360 = 5 and saturation 128 + 2 = 130.
  const std::size_t hash = std::hash<std::string>{}(name);
  return QColor::fromHsv(static_cast<int>(hash % 360), 128 + static_cast<int>(hash / 360 % 128), 200);
}

TEST_F(FramesStepTest, EveryPictureShownIsOfTheRollThatIsOpen) {
  // The library's picture of scan i is of the raw at place i of the roll
  // it has open.
  auto openNames = std::make_shared<std::vector<std::string>>();
  // Shared ownership, because the fake keeps the reply function and may call it after this test's
  // locals are gone.
  auto lock = std::make_shared<std::mutex>();
  FakeReply picture;
  picture.bytesOf = [openNames, lock](const std::vector<std::string> &args) {
    std::lock_guard guard(*lock);
    // The colour depends on the names at the moment of the call, and at() throws for a place the
    // roll does not have.
    return pngBytes(60, 40, colourOfRaw(openNames->at(std::stoul(args.at(0)))));
  };
  fake().setDefault("pf_scan_preview", picture);
  const std::vector<std::vector<std::string>> rolls{
      {"a_1.dng", "a_2.dng", "a_3.dng"},  // as many frames as the roll before
      {"b_1.dng", "b_2.dng", "b_3.dng"},  // as many again
      {"b_3.dng", "b_2.dng", "b_1.dng"},  // the same raws in another order
      {"c_1.dng", "c_2.dng"},             // fewer
      {"d_1.dng", "d_2.dng", "d_3.dng", "d_4.dng"},  // more
  };
  auto shown = [](ScanImage *image, const std::string &raw) {
    // The pixel is read only once there is a picture with no newer one pending.
    return image->hasPicture() && !image->pending() && image->picture().pixel(0, 0) == colourOfRaw(raw).rgb();
  };
  for (const std::vector<std::string> &names : rolls) {
    SCOPED_TRACE(names.front());
    // A late call for the previous roll would otherwise be answered with the next roll's names.
    settleNativeCalls();
    {
      // The block frees the lock before open(), since the picture replies need it too.
      std::lock_guard guard(*lock);
      *openNames = names;
    }
    open(names);
    // Fatal, because the loop below indexes the filmstrip by these names.
    ASSERT_EQ(step->filmstrip()->count(), static_cast<int>(names.size()));
    EXPECT_TRUE(waitUntil([&] { return shown(step->editor()->scanImage(), names.front()); }));
    for (std::size_t i = 0; i < names.size(); ++i) {
      auto *thumbnail = static_cast<BoxedScan *>(step->filmstrip()->item(static_cast<int>(i))->thumbnail());
      EXPECT_TRUE(waitUntil([&] { return shown(thumbnail->image(), names[i]); })) << "thumbnail " << i + 1;
    }
  }
}

TEST_F(FramesStepTest, AFailingScanPreviewShowsTheNativeMessage) {
  fake().reset();
  FakeReply failing;
  failing.nullBytes = true;
  failing.lastError = "scan previews are not built into this library yet";
  fake().setDefault("pf_scan_preview", failing);
  fake().setDefault("pf_preview", failing);
  roll.select(2);  // a new editor asks for the new frame's picture
  // Fetched after the select, since the editor from before it is not the one that asks for this
  // picture.
  ScanImage *image = step->editor()->scanImage();
  // Waits for the request to end, not for a picture, as a failing reply brings none.
  ASSERT_TRUE(waitUntil([&] { return !image->pending(); }));
  EXPECT_EQ(image->errorText(), "scan previews are not built into this library yet");
}

}  // namespace
