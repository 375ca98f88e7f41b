// The Adjust step and its panel: slider clicks and keys, the picked frames,
// the views, the unedited view and the grey pick.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QStyleOptionComboBox>
#include <QPushButton>
#include <QWheelEvent>
#include <QVariantAnimation>

#include "ui/adjust_panel/adjust_panel.h"
#include "ui/adjust_panel/slider_row.h"
#include "ui/adjust_panel/white_balance_button.h"
#include "ui/common/info_tip.h"
#include "ui/common/panel_group.h"
#include "ui/common/panel_row.h"
#include "ui/common/tool_button.h"
#include "ui/common/track_slider.h"
#include "ui/common/value_label.h"
#include "ui/filmstrip/filmstrip.h"
#include "ui/filmstrip/frame_badge.h"
#include "ui/preview/frame_preview.h"
#include "ui/steps/adjust_step.h"
#include "ui/steps/roll_grid.h"
#include "ui/steps/stage_tools.h"
#include "ui_fixture.h"

using namespace korvel;
using namespace korvel::testing;
using namespace korvel::ui;

namespace {

// Drives a shown AdjustStep over a three-frame roll and checks two ends of each action: the edits
// that the roll stores and what the widgets then show. Input goes in as mouse, wheel and key
// events or as calls on the roll; the roll's changed signal leads to refresh(), which brings the
// widgets up to date. Native calls such as pf_preview and pf_pick_neutral are answered by a fake
// whose replies can be scripted, held and released. A reply must therefore be scripted before the
// action that asks for it, and asynchronous results waited for before they are checked.
class AdjustStepTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    open({"r_001.dng", "r_002.dng", "r_003.dng"});
    cut({0, 0, 0});
    makeStep();
  }
  // Called again by the tests that need a step built on a roll in another state. The step is also
  // the context object of the connection, so destroying it ends the connection and a later change
  // of the roll calls no refresh on a step that is gone.
  void makeStep() {
    step = std::make_unique<AdjustStep>(roll);
    QObject::connect(&roll, &Roll::changed, step.get(), [this] { step->refresh(); });
    step->resize(1300, 800);
    step->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(step.get()));
  }
  // The step is built on the roll, so it goes first, before the base fixture takes down what it
  // set up.
  void TearDown() override {
    step.reset();
    UiFixture::TearDown();
  }
  // Looks the row up in the present panel on each call. A pointer from here must not be kept
  // across step.reset(), which destroys the panel's widgets with the step.
  SliderRow *row(const char *id) { return step->panel()->sliderRow(id); }
  std::unique_ptr<AdjustStep> step;
};

TEST_F(AdjustStepTest, StepsKeepDifferencesAndADoubleClickMakesThemEqual) {
  // Frame 0 is the picked one after opening, so this gives it 3; after select(1) the next edit
  // reaches frame 1 alone and gives it 5.
  roll.editPicked([](const Edit &e) { return e.withClicks("cr", 3); });
  roll.select(1);
  roll.editPicked([](const Edit &e) { return e.withClicks("cr", 5); });
  roll.pick(0, false, true);  // ⌘-click: frames 1 and 0 picked
  SliderRow *cr = row("cr");
  // The picked frames hold 3 and 5, so there is no single number to show: the row shows a muted
  // dash, yet both buttons still work.
  EXPECT_EQ(cr->value()->text(), "\u2014");
  EXPECT_TRUE(cr->value()->muted());
  EXPECT_TRUE(cr->minus()->isEnabled());
  EXPECT_TRUE(cr->plus()->isEnabled());
  // A step adds to each frame's own value: 3 becomes 4 and 5 becomes 6, and the difference of 2
  // stays.
  QTest::mouseClick(cr->plus(), Qt::LeftButton);
  EXPECT_EQ(roll.edits()[0]["cr"], 4);
  EXPECT_EQ(roll.edits()[1]["cr"], 6);
  // The double-click sets a value instead of adding one, so both frames end at 0 and the row can
  // show a number again.
  QTest::mouseDClick(cr->value(), Qt::LeftButton);
  EXPECT_EQ(roll.edits()[0]["cr"], 0);
  EXPECT_EQ(roll.edits()[1]["cr"], 0);
  EXPECT_EQ(cr->value()->text(), "0");
  EXPECT_EQ(step->panel()->framesGroup()->title(), "2 frames");
}

TEST_F(AdjustStepTest, ASliderAtItsEndCannotStepFurther) {
  // 20 is the upper end of this slider: plus has nowhere to go, while minus must stay usable to
  // get back.
  roll.editPicked([](const Edit &e) { return e.withClicks("dn", 20); });
  SliderRow *dn = row("dn");
  EXPECT_EQ(dn->value()->text(), "+20");
  EXPECT_FALSE(dn->plus()->isEnabled());
  EXPECT_TRUE(dn->minus()->isEnabled());
  // The ranges differ from row to row: this one ends at 5 where the row above reaches 20.
  EXPECT_EQ(row("sat")->track()->minimum(), -5);
  EXPECT_EQ(row("sat")->track()->maximum(), 5);
  EXPECT_EQ(row("cr")->minus()->toolTip(), "More cyan (\u21E7R)");
  EXPECT_EQ(row("cr")->plus()->toolTip(), "More red (R)");
}

TEST_F(AdjustStepTest, ClickingTheSliderSetsEveryPickedFrame) {
  roll.pickAll();
  TrackSlider *track = row("ct")->track();
  // The track itself gives the x of value 7, so the click hits that value whatever width the
  // layout gave the slider.
  QTest::mouseClick(track, Qt::LeftButton, Qt::NoModifier, QPoint(qRound(track->positionOf(7)), track->height() / 2));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(roll.edits()[static_cast<std::size_t>(i)]["ct"], 7);
  EXPECT_EQ(row("ct")->value()->text(), "+7");
}

TEST_F(AdjustStepTest, LetterKeysStepTheSliders) {
  key(step.get(), Qt::Key_R);
  EXPECT_EQ(roll.edits()[0]["cr"], 1);
  // Alt makes a step five times as large and Shift turns it round: 1 + 5 = 6 here, then 6 - 5 = 1
  // with both held.
  key(step.get(), Qt::Key_R, Qt::AltModifier);
  EXPECT_EQ(roll.edits()[0]["cr"], 6);
  key(step.get(), Qt::Key_R, Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_EQ(roll.edits()[0]["cr"], 1);
  key(step.get(), Qt::Key_S, Qt::ShiftModifier);
  EXPECT_EQ(roll.edits()[0]["sat"], -1);
  // ⌘C copies instead of stepping the contrast.
  key(step.get(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(roll.edits()[0]["ct"], 0);
  EXPECT_EQ(roll.notice(), "Colour of frame 1 copied");
  EXPECT_TRUE(step->panel()->pasteTool()->isEnabled());
  // Frame 0 holds a red of 1 and a saturation of -1 by now, so the 0 key has to clear more than
  // one slider.
  key(step.get(), Qt::Key_0);
  EXPECT_FALSE(roll.edits()[0].hasColour());
}

TEST_F(AdjustStepTest, TurningAndMirroringApplyToEveryPickedFrame) {
  key(step.get(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(roll.picked().size(), 3u);
  key(step.get(), Qt::Key_BracketRight);
  for (const Edit &edit : roll.edits()) EXPECT_EQ(edit.rotate(), 90);
  // select() drops the pick of all three frames. pick(2, true) then extends from frame 1 to frame
  // 2 and makes 2 the current one, so frame 0 must keep its unmirrored state.
  roll.select(1);
  roll.pick(2, true);  // frames 1 and 2
  key(step.get(), Qt::Key_H);
  EXPECT_FALSE(roll.edits()[0].flipH());
  EXPECT_TRUE(roll.edits()[1].flipH());
  EXPECT_TRUE(step->tools()->mirrorH()->active());  // the current frame, 2, is mirrored
  EXPECT_FALSE(step->tools()->mirrorV()->active());
}

TEST_F(AdjustStepTest, SpaceSwitchesTheViewAndTheGridOpensAFrame) {
  // isVisibleTo(step) asks whether the widget would show if the step did, so the answer does not
  // hang on the state of the window.
  EXPECT_TRUE(step->filmstrip()->isVisibleTo(step.get()));
  EXPECT_TRUE(step->originalButton()->isVisibleTo(step.get()));
  key(step.get(), Qt::Key_Space);
  EXPECT_EQ(roll.view(), AdjustView::Grid);
  EXPECT_FALSE(step->filmstrip()->isVisibleTo(step.get()));
  EXPECT_FALSE(step->originalButton()->isVisibleTo(step.get()));
  ASSERT_NE(step->grid(), nullptr);
  ASSERT_EQ(step->grid()->count(), 3);
  // A double-click on a tile does two things at once: it returns to the one-frame view and makes
  // that tile's frame current.
  QTest::mouseDClick(step->grid()->tile(2), Qt::LeftButton);
  EXPECT_EQ(roll.view(), AdjustView::One);
  EXPECT_EQ(roll.current(), 2);
  // Two presses in a row go to the grid and back, which shows that the key works in both
  // directions.
  key(step.get(), Qt::Key_Space);
  key(step.get(), Qt::Key_Space);
  EXPECT_EQ(roll.view(), AdjustView::One);
}

TEST_F(AdjustStepTest, TheStageToolsCoverNoTileOfTheGrid) {
  // Wide and tall spaces, few frames and many: the tiles fill the space in
  // different ways.
  const std::vector<std::pair<int, QSize>> cases{{3, {1300, 800}}, {3, {900, 800}}, {6, {1300, 800}},
                                                 {6, {1600, 600}}, {12, {1300, 800}}};
  for (const auto &[frames, size] : cases) {
    SCOPED_TRACE(std::to_string(frames) + " frames in " + std::to_string(size.width()));
    std::vector<std::string> names;
    for (int i = 1; i <= frames; ++i) names.push_back("r_" + std::to_string(100 + i) + ".dng");
    // The step from SetUp stays alive through all the cases; the roll beneath it is opened and cut
    // anew, so the grid must follow the new frame count.
    open(names);
    cut(std::vector<int>(static_cast<std::size_t>(frames), 0));
    roll.setView(AdjustView::Grid);
    step->resize(size);
    // The resize and the new tiles take effect through queued layout events; positions read before
    // these have run would be those of the previous case.
    drainEvents();
    ASSERT_NE(step->grid(), nullptr);
    ASSERT_EQ(step->grid()->count(), frames);
    // The tools and the tiles may sit in different parents, so both rectangles are mapped into the
    // step's coordinates before they are compared.
    QRect tools(step->tools()->mapTo(step.get(), QPoint(0, 0)), step->tools()->size());
    for (int i = 0; i < frames; ++i) {
      GridTile *tile = step->grid()->tile(i);
      QRect placed(tile->mapTo(step.get(), QPoint(0, 0)), tile->size());
      EXPECT_FALSE(placed.intersects(tools)) << i;
    }
  }
}

TEST_F(AdjustStepTest, GridBadgesDrawWhollyInsideTheirTiles) {
  open({"r_001.dng", "r_002.dng", "r_003.dng", "r_004.dng", "r_005.dng", "r_006.dng"});
  cut({0, 0, 0, 0, 0, 0});
  key(step.get(), Qt::Key_Space);
  ASSERT_NE(step->grid(), nullptr);
  ASSERT_EQ(step->grid()->count(), 6);
  for (int i = 0; i < step->grid()->count(); ++i) {
    GridTile *tile = step->grid()->tile(i);
    FrameBadge *badge = tile->badge();
    SCOPED_TRACE(i);
    // Badges count from 1 while tiles are indexed from 0.
    EXPECT_EQ(badge->number(), i + 1);
    EXPECT_TRUE(badge->isVisibleTo(tile));
    // Large enough for its number in its own font, and inside the tile's
    // rounded box.
    EXPECT_GE(badge->width(), badge->sizeHint().width());
    EXPECT_GE(badge->height(), badge->sizeHint().height());
    // The badge keeps 6 points from the left and top edges. The check below asks for the same
    // margin on all four sides, so a badge too wide or too tall for its tile fails there.
    EXPECT_EQ(badge->pos(), QPoint(6, 6));
    EXPECT_TRUE(tile->rect().adjusted(6, 6, -6, -6).contains(badge->geometry()));
  }
}

TEST_F(AdjustStepTest, PicturesOfAnEarlierRollLandHarmlesslyAfterAReopen) {
  // The first roll's pictures are still on their way when another roll is
  // opened and cut; they arrive only then, on the new roll's step.
  FakeReply held;
  held.bytes = pngBytes(60, 40);
  held.hold = true;
  // As the default reply this holds back every preview call that has no scripted answer, until
  // release() is called.
  fake().setDefault("pf_preview", held);
  // Changing the current frame makes the step ask for pictures. The wait below makes sure that at
  // least one request of the first roll is really pending.
  roll.select(1);
  roll.select(2);
  ASSERT_TRUE(waitUntil([] { return fake().held("pf_preview") > 0; }));
  FakeReply picture;
  picture.bytes = pngBytes(60, 40);
  // From here on new requests are answered at once, so what is still held belongs to the earlier
  // requests.
  fake().setDefault("pf_preview", picture);
  fake().script("pf_open", replyOf(scansReply({"r_001.dng", "r_002.dng", "r_003.dng", "r_004.dng", "r_005.dng",
                                               "r_006.dng"})));
  await(roll.open(folder));
  ASSERT_TRUE(roll.isOpen());
  // The held answers are let go after the second open has finished and before its frames are cut.
  // They were asked for on a roll of three frames and now meet one of six scans.
  fake().release("pf_preview", fake().held("pf_preview"));
  fake().script("pf_frame", replyOf(frameReply({0, 0, 0, 0, 0, 0})));
  await(roll.go(Step::Adjust));
  ASSERT_EQ(roll.step(), Step::Adjust);
  key(step.get(), Qt::Key_Space);
  settleNativeCalls();
  ASSERT_NE(step->grid(), nullptr);
  // Six tiles and six edits belong to the new roll; a leftover of the old one would show as a 3.
  EXPECT_EQ(step->grid()->count(), 6);
  EXPECT_EQ(roll.edits().size(), 6u);
}

TEST_F(AdjustStepTest, FilmstripLooksChangeOverTheirOwnAnimation) {
  using Look = FilmstripItem::Look;
  FilmstripItem *was = step->filmstrip()->item(0);
  FilmstripItem *next = step->filmstrip()->item(1);
  // Let any animation from building the strip finish first.
  for (int i = 0; i < step->filmstrip()->count(); ++i) step->filmstrip()->item(i)->lookAnimation()->setCurrentTime(120);
  ASSERT_EQ(next->shownLook(), FilmstripItem::lookOf(FilmstripItem::State::Plain));
  roll.select(1);
  QVariantAnimation *animation = next->lookAnimation();
  EXPECT_EQ(animation->duration(), 120);
  ASSERT_EQ(animation->state(), QAbstractAnimation::Running);
  // State and look part here: the state changes at once with the selection, while the shown look
  // still has the whole animation before it.
  EXPECT_EQ(next->state(), FilmstripItem::State::Current);
  EXPECT_EQ(next->shownLook(), FilmstripItem::lookOf(FilmstripItem::State::Plain));  // starts where it was
  // Half of the 120 ms, set by hand. The look must lie strictly between both ends, which an abrupt
  // switch at the start or the end would fail.
  animation->setCurrentTime(60);
  Look half = next->shownLook();
  EXPECT_NE(half, FilmstripItem::lookOf(FilmstripItem::State::Plain));
  EXPECT_NE(half, FilmstripItem::lookOf(FilmstripItem::State::Current));
  EXPECT_GT(half.line, 1.0);
  EXPECT_LT(half.line, 1.5);
  animation->setCurrentTime(120);
  EXPECT_EQ(animation->state(), QAbstractAnimation::Stopped);
  EXPECT_EQ(next->shownLook(), FilmstripItem::lookOf(FilmstripItem::State::Current));
  // The item that lost the selection runs an animation of its own and has to be finished
  // separately. Its look is compared with that of whatever state it now has, which need only
  // differ from Current.
  was->lookAnimation()->setCurrentTime(120);
  EXPECT_EQ(was->shownLook(), FilmstripItem::lookOf(was->state()));
  EXPECT_NE(was->state(), FilmstripItem::State::Current);
}

TEST(RoundedClipTest, ThumbnailCornersAreCutAndTheMiddleKept) {
  QWidget holder;
  holder.setFixedSize(60, 40);
  holder.setStyleSheet(QStringLiteral("background: rgb(0, 0, 255);"));
  auto *thumb = new QWidget(&holder);
  thumb->setGeometry(10, 10, 40, 20);
  thumb->setStyleSheet(QStringLiteral("background: rgb(255, 0, 0);"));
  // Has the style sheet's background painted on a bare QWidget; without a solid red area the pixel
  // checks would have nothing to tell apart.
  thumb->setAttribute(Qt::WA_StyledBackground);
  holder.setAttribute(Qt::WA_StyledBackground);
  // The widget takes ownership of the effect, so it is not deleted here.
  thumb->setGraphicsEffect(new RoundedClip(thumb));
  QImage shot = holder.grab().toImage();
  // The holder is pure blue with a red part of 0 and the thumbnail pure red with 255, so a
  // threshold of 200 tells them apart and counts a blended edge pixel as cut.
  auto red = [&](int x, int y) { return QColor(shot.pixel(x, y)).red() > 200; };
  EXPECT_TRUE(red(30, 20));  // middle
  // x = 15 is 5 pixels in from the left edge at 10, just where a curve of radius 5 has ended.
  EXPECT_TRUE(red(15, 10));  // along the top edge, past the curve
  // The thumbnail starts at (10, 10) and is 40 by 20, so its last pixels are at x = 49 and y = 29,
  // not 50 and 30.
  for (QPoint corner : {QPoint(10, 10), QPoint(49, 10), QPoint(10, 29), QPoint(49, 29)}) {
    SCOPED_TRACE(corner.x() * 100 + corner.y());
    EXPECT_FALSE(red(corner.x(), corner.y()));
  }
  EXPECT_EQ(RoundedClip::kRadius, 5);
}

TEST_F(AdjustStepTest, GridTilingTriesEveryColumnCount) {
  // Six tiles of 190 take 1140 of the 1200 in width, and six of 126 take 756 of the 800 in height;
  // the rest is left for the space between and around them.
  RollGrid::Tiling t = RollGrid::tiling(36, 1200, 800);
  EXPECT_EQ(t.columns, 6);
  EXPECT_EQ(t.rows, 6);
  EXPECT_EQ(t.tileWidth, 190);
  EXPECT_EQ(t.tileHeight, 126);
}

TEST_F(AdjustStepTest, HoldingOriginalDropsOnlyTheColour) {
  roll.editPicked([](const Edit &e) { return e.withClicks("cr", 4).turned(90); });
  QTest::mousePress(step->originalButton(), Qt::LeftButton);
  EXPECT_TRUE(roll.original());
  // The shown edit is derived from the stored one: it loses the red of 4 but keeps the turn of 90.
  // The stored edit is untouched, which is why the 4 is back after the release.
  EXPECT_FALSE(step->shownEdit().hasColour());
  EXPECT_EQ(step->shownEdit().rotate(), 90);
  EXPECT_FALSE(step->preview()->settings().edit.hasColour());
  QTest::mouseRelease(step->originalButton(), Qt::LeftButton);
  EXPECT_FALSE(roll.original());
  EXPECT_EQ(step->shownEdit()["cr"], 4);
  // The button shows the unedited view while it is pressed; the key switches it and leaves it on.
  key(step.get(), Qt::Key_Backslash);
  EXPECT_TRUE(roll.original());
}

// Held down, the key repeats as the desktop repeats keys: presses and
// releases marked as repeats between the first press and the last release.
// Each hold switches the unedited view once, however long it lasts.
TEST_F(AdjustStepTest, HoldingBackslashSwitchesTheOriginalOnce) {
  roll.editPicked([](const Edit &e) { return e.withClicks("cr", 4); });
  // Built by hand because the repeat flag has to be set on the event. Returns whether the step
  // accepted it.
  auto send = [this](QEvent::Type type, bool repeat) {
    QKeyEvent event(type, Qt::Key_Backslash, Qt::NoModifier, QStringLiteral("\\"), repeat);
    QApplication::sendEvent(step.get(), &event);
    return event.isAccepted();
  };
  auto hold = [&](int repeats) {
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
      send(QEvent::KeyRelease, true);
      // A repeated press changes nothing but must still be accepted, or it would travel on to
      // other handlers.
      EXPECT_TRUE(send(QEvent::KeyPress, true));
    }
    send(QEvent::KeyRelease, false);
  };
  for (bool expected : {true, false, true}) {
    // With 7 repeats there are 8 presses in one hold. Were each of them to switch the view, an
    // even number of switches would end where it began and the first expectation would fail.
    hold(7);
    EXPECT_EQ(roll.original(), expected);
    EXPECT_EQ(step->shownEdit().hasColour(), !expected);
  }
}

// Every way the one-frame view zooms: the wheel about the pointer, from the
// frame fitted whole (100 %) to four times that, and a double-click to twice
// about the point clicked and back; while picking grey only the wheel.
TEST_F(AdjustStepTest, TheFrameZoomsWithTheWheelAndADoubleClick) {
  ZoomView *zoom = step->zoomView();
  ASSERT_NE(zoom, nullptr);
  QWidget *frame = step->preview();
  auto wheel = [&](int notches, QPointF at) {
    // One notch of a wheel is 120 units of angle delta, so a single event can carry many notches.
    QWheelEvent event(at, zoom->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(zoom, &event);
  };
  // Off the centre in both directions, so that a zoom about the middle of the view would fail the
  // position checks.
  const QPoint at(zoom->width() / 3, zoom->height() / 4);
  EXPECT_EQ(zoom->zoom(), 1.0);
  EXPECT_EQ(frame->geometry(), zoom->rect());
  wheel(1, at);
  EXPECT_DOUBLE_EQ(zoom->zoom(), 1.2);
  // Twenty more notches at 1.2 each would go far past four times, so the zoom stops at its
  // maximum.
  wheel(20, at);
  EXPECT_EQ(zoom->zoom(), ZoomView::kMaxZoom);
  EXPECT_EQ(ZoomView::kMaxZoom, 4.0);
  // The point under the pointer stays under it.
  EXPECT_NEAR(frame->x(), at.x() - at.x() * 4, 1);
  EXPECT_NEAR(frame->y(), at.y() - at.y() * 4, 1);
  // Counted from the limit of 4 and not from the unlimited product, twenty notches back pass below
  // 1, where the zoom stops with the frame fitted exactly again.
  wheel(-20, at);
  EXPECT_EQ(zoom->zoom(), 1.0);
  EXPECT_EQ(frame->geometry(), zoom->rect());

  QTest::mouseDClick(frame, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(zoom->zoom(), 2.0);
  // The same sum at twice the size: p - 2p = -p.
  EXPECT_EQ(frame->pos(), -at);
  QTest::mouseDClick(frame, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(zoom->zoom(), 1.0);

  // While grey is being picked the frame's clicks belong to the pick, so the double-click must
  // leave the zoom at 1.
  key(step.get(), Qt::Key_W);
  ASSERT_TRUE(roll.picking());
  QTest::mouseDClick(frame, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(zoom->zoom(), 1.0);
  wheel(1, at);
  EXPECT_DOUBLE_EQ(zoom->zoom(), 1.2);
}

TEST_F(AdjustStepTest, GreyPickTurnsAClickIntoANeutralPick) {
  FramePreview *preview = step->preview();
  // The click is placed by pictureRect(), so there has to be a picture first.
  ASSERT_TRUE(waitUntil([&] { return preview->hasPicture(); }));
  key(step.get(), Qt::Key_W);
  EXPECT_TRUE(roll.picking());
  EXPECT_EQ(step->panel()->pickGrey()->text(), "Click something grey");
  fake().script("pf_pick_neutral", replyOf(Json{{"ok", true}, {"red", 2}, {"green", -1}, {"blue", 0}, {"at_limit", false}}));
  QRectF picture = preview->pictureRect();
  QPoint at = (picture.topLeft() + QPointF(picture.width() / 4, picture.height() / 2)).toPoint();
  QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, at);
  // The release is 3 across and 4 down from the press, a distance of 5, which still counts as a
  // click.
  QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, at + QPoint(3, 4));
  // Picking ends with the release, before the answer is there; balancing() stays true until the
  // roll has it.
  EXPECT_FALSE(roll.picking());
  ASSERT_TRUE(waitUntil([&] { return !roll.balancing(); }));
  auto calls = fake().calls("pf_pick_neutral");
  ASSERT_EQ(calls.size(), 1u);
  // The pick is sent as a fraction of the picture's width and taken at the release, hence the
  // added 3.
  EXPECT_NEAR(std::stod(calls[0].args[2]), (at.x() + 3 - picture.left()) / picture.width(), 1e-9);
  // The answer's red goes to the cr slider and its green to mg.
  EXPECT_EQ(roll.edits()[0]["cr"], 2);
  EXPECT_EQ(roll.edits()[0]["mg"], -1);

  // 9 points apart is a drag, not a pick; Esc ends picking.
  key(step.get(), Qt::Key_W);
  QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, at + QPoint(9, 0));
  EXPECT_TRUE(roll.picking());
  key(step.get(), Qt::Key_Escape);
  EXPECT_FALSE(roll.picking());
  EXPECT_EQ(fake().count("pf_pick_neutral"), 1);
}

// The picture follows a pick as soon as the roll holds its answer: when
// nothing else is drawn, and when the pictures of the edit before are still
// being drawn as the answer lands.
TEST_F(AdjustStepTest, ThePreviewShowsAPicksResultAsSoonAsItIsStored) {
  FramePreview *preview = step->preview();
  for (bool renderingMeanwhile : {false, true}) {
    SCOPED_TRACE(renderingMeanwhile ? "pictures of the edit before in flight" : "nothing in flight");
    // Each round starts with nothing under way, so that the requests counted below belong to this
    // round.
    ASSERT_TRUE(waitUntil([&] { return preview->hasPicture() && !preview->inFlight(); }));
    settleNativeCalls();
    if (renderingMeanwhile) {
      // A step of the density: the preview and the frame's thumbnail ask
      // for pictures that do not come yet.
      FakeReply held;
      held.bytes = pngBytes(60, 40);
      held.hold = true;
      // Scripted once for each of the two requests that the key press causes.
      fake().script("pf_preview", held);
      fake().script("pf_preview", held);
      key(step.get(), Qt::Key_D);
      ASSERT_TRUE(waitUntil([&] { return fake().held("pf_preview") == 2; }));
    }
    // Three more than the value now stored, so each round brings a visible change: 3 in the first
    // and 6 in the second.
    int red = roll.edits()[0]["cr"] + 3;
    fake().script("pf_pick_neutral", replyOf(Json{{"ok", true}, {"red", red}, {"green", 0}, {"blue", 0}, {"at_limit", false}}));
    key(step.get(), Qt::Key_W);
    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, preview->pictureRect().center().toPoint());
    ASSERT_TRUE(waitUntil([&] { return !roll.balancing(); }));
    EXPECT_EQ(roll.edits()[0]["cr"], red);
    EXPECT_EQ(step->panel()->sliderRow("cr")->track()->value(), red);
    // The preview must already want the new edit here, even while the pictures of the former one
    // are held back.
    EXPECT_EQ(preview->settings().edit, roll.edits()[0]);
    if (renderingMeanwhile) fake().release("pf_preview", 2);
    ASSERT_TRUE(waitUntil([&] { return !preview->inFlight(); }));
    drainEvents();
    // shownKey() stands for the picture on screen and key() for the one wanted. They match once
    // the late answers of the older edit have been followed by the picture of the newest.
    EXPECT_EQ(preview->shownKey(), preview->key());
  }
}

// A picture that fails after a pick leaves the picture before it on screen
// with the failure's text, and the next change of the roll asks for it again
// (before, it stayed away until another frame was shown and this one again).
TEST_F(AdjustStepTest, APictureThatFailedIsAskedForAgain) {
  FramePreview *preview = step->preview();
  ASSERT_TRUE(waitUntil([&] { return preview->hasPicture() && !preview->inFlight(); }));
  settleNativeCalls();
  FakeReply failed;
  // No bytes together with an error text is how the fake reports a picture that could not be made.
  failed.nullBytes = true;
  failed.lastError = "out of memory";
  fake().script("pf_preview", failed);  // the preview's and the thumbnail's
  fake().script("pf_preview", failed);
  fake().script("pf_pick_neutral", replyOf(Json{{"ok", true}, {"red", 2}, {"green", 0}, {"blue", 0}, {"at_limit", false}}));
  key(step.get(), Qt::Key_W);
  QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, preview->pictureRect().center().toPoint());
  ASSERT_TRUE(waitUntil([&] { return !roll.balancing() && fake().count("pf_preview") > 0 && !preview->inFlight(); }));
  settleNativeCalls();
  drainEvents();
  EXPECT_TRUE(preview->hasPicture());
  EXPECT_EQ(preview->errorText(), "out of memory");
  // The failed request must not count as shown: the keys still differ, and this lets the next
  // refresh know that a picture is due.
  EXPECT_NE(preview->shownKey(), preview->key());
  roll.setSharpen("off");  // any change of the roll
  ASSERT_TRUE(waitUntil([&] { return !preview->inFlight() && preview->shownKey() == preview->key(); }));
  EXPECT_FALSE(preview->errorText().has_value());
}

TEST_F(AdjustStepTest, AnEngineWithoutColourLeavesOnlyTurnsAndMirrors) {
  // The old step goes before the roll changes under it, and a new one is built once the roll is
  // known to have no colour.
  step.reset();
  fake().script("pf_frame", replyOf(frameReply({0, 0, 0}, "quorix24", false)));
  roll.setBox(0, Box({0.1, 0.1, 0.9, 0.9}, 0));
  await(roll.go(Step::Adjust));
  ASSERT_FALSE(roll.adjustable());
  makeStep();
  AdjustPanel *panel = step->panel();
  // The row is dimmed and its buttons are disabled too, so that it neither looks nor acts as if it
  // could be used.
  EXPECT_FALSE(row("cr")->rowEnabled());
  EXPECT_DOUBLE_EQ(row("cr")->opacity(), 0.45);
  EXPECT_FALSE(row("cr")->plus()->isEnabled());
  EXPECT_FALSE(panel->sharpenSelect()->isEnabled());
  EXPECT_FALSE(panel->pickGrey()->isEnabled());
  ASSERT_NE(panel->framesGroup()->info(), nullptr);
  EXPECT_TRUE(panel->framesGroup()->info()->warning());
  EXPECT_EQ(panel->framesGroup()->info()->text(), AdjustPanel::kNotAdjustable);
  // The choice of engine must stay open, as it is the way back to one with colour.
  EXPECT_TRUE(panel->engineSelect()->isEnabled());
  EXPECT_EQ(panel->engineSelect()->currentText(), "Quorix 2.4");
  EXPECT_EQ(panel->engineInfo(), "Quorix 3: Balanced\n\nQuorix 2.4: Older");
  // The keys reach the step and not the disabled controls, so they have to be refused on their
  // own.
  key(step.get(), Qt::Key_R);
  key(step.get(), Qt::Key_W);
  EXPECT_FALSE(roll.edits()[0].hasColour());
  EXPECT_FALSE(roll.picking());
  key(step.get(), Qt::Key_BracketLeft);
  // A left turn from 0 is stored as 270, not as -90.
  EXPECT_EQ(roll.edits()[0].rotate(), 270);
}

// The keys of the step keep working after a click on a thumbnail or on a
// control of the panel, as in the Frames step.
TEST_F(AdjustStepTest, KeysKeepWorkingAfterAClickOnAThumbnailOrThePanel) {
  step->activateWindow();
  // Keys sent to a window go to its focus widget, so the window has to be active first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(step.get()));
  const std::vector<std::pair<const char *, QWidget *>> clicked{
      {"thumbnail", step->filmstrip()->item(1)},
      {"plus of the red", row("cr")->plus()},
      {"Pick grey", step->panel()->pickGrey()},
  };
  for (const auto &[name, widget] : clicked) {
    SCOPED_TRACE(name);
    QTest::mouseClick(widget, Qt::LeftButton);
    drainEvents();
    // Clicking Pick grey turns picking on and clicking the thumbnail makes frame 1 current. Both
    // are put back, so that each round starts at frame 0 and the Right key leads to 1.
    roll.setPicking(false);
    roll.select(0);
    // Sent to the window and not to the step, so the widget that took the focus with the click
    // gets the key first and has to let it through.
    QTest::keyClick(step->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(roll.current(), 1);
    // Read anew each time because the rounds add up on the same frame: 5, then 10, then 15.
    int before = roll.edits()[1]["dn"];
    QTest::keyClick(step->windowHandle(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(roll.edits()[1]["dn"], before + 5);
  }
}

// The selects of the panel show every entry whole, and their lists open
// below them, where they opened before: a choice does not move the entries
// under the pointer.
TEST_F(AdjustStepTest, TheSelectsShowTheirEntriesWholeAndTheirListsStayPut) {
  step.reset();
  Json engines = engineList();
  // A longer name than the usual ones, to put the width of the closed select to the test.
  engines.push_back(Json{{"id", "quorix3premium"}, {"name", "Quorix 3 Premium"}, {"about", "Finer"}, {"adjustable", true}});
  Json reply = frameReply({0, 0, 0});
  reply["engines"] = engines;
  fake().script("pf_frame", replyOf(reply));
  roll.setBox(0, Box({0.1, 0.1, 0.9, 0.9}, 0));
  await(roll.go(Step::Adjust));
  makeStep();
  step->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(step.get()));
  for (QComboBox *select : {step->panel()->engineSelect(), step->panel()->sharpenSelect()}) {
    ASSERT_GE(select->count(), 3);
    QStyleOptionComboBox option;
    option.initFrom(select);
    option.editable = false;
    // The style says how much of the select is left for text beside its arrow; that width, not the
    // whole widget's, has to hold each entry.
    QRect field = select->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, select);
    for (int i = 0; i < select->count(); ++i)
      EXPECT_LE(select->fontMetrics().horizontalAdvance(select->itemText(i)), field.width())
          << select->itemText(i).toStdString();
    std::vector<QRect> placed;
    for (int chosen = 0; chosen < select->count(); ++chosen) {
      {
        // Keeps the roll from hearing of the choice, which would count as a real change of engine
        // or sharpening. The blocker ends with the braces, so the list opens with signals on.
        QSignalBlocker quiet(select);
        select->setCurrentIndex(chosen);
      }
      select->showPopup();
      QAbstractItemView *list = select->view();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
      QRect first = list->visualRect(list->model()->index(0, 0));
      // Taken in screen coordinates, as the list is in a window of its own and its place there
      // would not show whether that window had moved.
      placed.push_back(QRect(list->viewport()->mapToGlobal(first.topLeft()), first.size()));
      // The list may overlap the lower edge of the select by one pixel, no more.
      EXPECT_GE(list->window()->geometry().top(), select->mapToGlobal(QPoint(0, select->height())).y() - 1);
      select->hidePopup();
    }
    // The first entry must be at the same place whichever entry was chosen; a list that lays its
    // current entry over the select would move by a row each time.
    for (const QRect &rect : placed) EXPECT_EQ(rect, placed.front());
  }
}

TEST_F(AdjustStepTest, ThreeQuickEditsRenderAtMostTwice) {
  FramePreview *preview = step->preview();
  ASSERT_TRUE(waitUntil([&] { return preview->hasPicture() && !preview->inFlight(); }));
  // The thumbnails use the same native call, so the size tells the preview's requests apart from
  // theirs.
  QString size = QString::number(preview->settings().size);
  auto mainRenders = [&] {
    int n = 0;
    for (const FakeCall &call : fake().calls("pf_preview"))
      if (call.args[0] == "0" && call.args[2] == size.toStdString()) ++n;
    return n;
  };
  int before = mainRenders();
  // Three steps before any answer can arrive: one request in flight, then
  // only the last state.
  key(step.get(), Qt::Key_D);
  key(step.get(), Qt::Key_D);
  key(step.get(), Qt::Key_D);
  EXPECT_TRUE(preview->hasPicture());  // the old picture stays meanwhile
  ASSERT_TRUE(waitUntil([&] { return mainRenders() - before >= 2 && !preview->inFlight(); }));
  drainEvents();
  // The events are drained first so that a third request, had there been one, would be in the
  // count.
  EXPECT_EQ(mainRenders() - before, 2);
  std::string last;
  for (const FakeCall &call : fake().calls("pf_preview"))
    if (call.args[0] == "0" && call.args[2] == size.toStdString()) last = call.args[1];
  // All three steps are in the last request, at -25 each; a request with the first step alone
  // would hold -25.
  EXPECT_NE(last.find("\"brightness\":-75"), std::string::npos) << last;
}

}  // namespace
