/*
 * Puts the current scan in a box editor beside a panel of box tools, above a filmstrip of boxed
 * thumbnails. Buttons, the straighten row and keys change boxes only through roll operations, and
 * refresh() reads scans, boxes and the copied box back from the roll to set the labels, enabled
 * states, editor and filmstrip. The constructor therefore builds the stage, side panel and
 * filmstrip before its closing refresh(), which uses all three. Apart from that, pictures arrive
 * in their own time: an update from the editor's image or a thumbnail leads to lookAtPictures(),
 * which announces when the ones in sight are drawn.
 */
#include "ui/steps/frames_step.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "roll/roll.h"
#include "ui/box_editor/box_editor.h"
#include "ui/box_editor/box_overlay.h"
#include "ui/box_editor/boxed_scan.h"
#include "ui/common/buttons.h"
#include "ui/common/modifiers.h"
#include "ui/common/panel_group.h"
#include "ui/common/panel_row.h"
#include "ui/common/theme.h"
#include "ui/filmstrip/filmstrip.h"
#include "ui/preview/scan_image.h"
#include "ui/steps/side_panel.h"
#include "ui/steps/straighten_row.h"

namespace korvel::ui {
namespace {

// A scan thumbnail with the frame's box drawn over it.
BoxedScan *boxedThumbnail(Roll &roll, int frame) {
  // The callback holds the roll by reference and the frame by value, so the roll must outlive the
  // thumbnail. It looks the box up on each call and keeps no copy that could go stale.
  return new BoxedScan(roll, frame, 320, [&roll, frame]() -> std::vector<BoxOverlay> {
    const auto &boxes = roll.boxes();
    // A thumbnail whose index has no box gets no overlay, which keeps the lookup below in range.
    if (frame >= static_cast<int>(boxes.size())) return {};
    return {BoxOverlay{boxes[static_cast<std::size_t>(frame)], theme::colour(theme::kPrimary), 0.5, false, false}};
  });
}

}  // namespace

const QString FramesStep::kInfo = QStringLiteral(
    "The box is found on each scan and turned with the film when the scan is crooked. Drag inside it to move it, "
    "an edge or corner to resize it, the knob above it to turn it, or outside it to draw a new one.");

bool FramesStep::moved(const Roll &roll, int frame) {
  // A frame that lacks a scan or a box, or a negative index, counts as not moved, so callers need
  // no range check of their own.
  if (frame < 0 || frame >= static_cast<int>(roll.scans().size()) || frame >= static_cast<int>(roll.boxes().size()))
    return false;
  // Compares values, not history: a box brought back to equal the found one counts as unmoved
  // again.
  return roll.boxes()[static_cast<std::size_t>(frame)] != roll.scans()[static_cast<std::size_t>(frame)].box;
}

FramesStep::FramesStep(Roll &roll, QWidget *parent) : StepScreen(roll, parent) {
  setFocusPolicy(Qt::StrongFocus);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *row = new QHBoxLayout;
  row->setSpacing(0);

  // The stage body starts empty; refresh() puts the editor in and replaces it when the current
  // frame changes.
  stageBody_ = new QWidget;
  auto *stageLayout = new QVBoxLayout(stageBody_);
  stageLayout->setContentsMargins(0, 0, 0, 0);
  row->addWidget(makeStage(20, stageBody_), 1);
  row->addWidget(buildSide());
  column->addLayout(row, 1);

  Filmstrip::Parts parts;
  parts.makeThumbnail = [this](int index) {
    BoxedScan *thumbnail = boxedThumbnail(roll_, index);
    // Each thumbnail reports its picture, since any one of them may be the last that
    // picturesShown() waits for.
    connect(thumbnail->image(), &ScanImage::updated, this, &FramesStep::lookAtPictures);
    return thumbnail;
  };
  // The cast holds because makeThumbnail above creates nothing but BoxedScan widgets.
  parts.updateThumbnail = [](int, QWidget *thumbnail) { static_cast<BoxedScan *>(thumbnail)->refresh(); };
  parts.onSelect = [this](int index) { roll_.select(index); };
  parts.changed = [this](int index) -> std::optional<QString> {
    if (moved(roll_, index)) return QStringLiteral("Box moved by hand");
    return std::nullopt;
  };
  filmstrip_ = new Filmstrip(roll_, std::move(parts));
  column->addWidget(filmstrip_);
  refresh();
}

bool FramesStep::picturesShown() const {
  // This test must stay first: while the constructor runs, filmstrip_ may not be set yet and the
  // screen is not visible, so nothing below is reached.
  if (!isVisible() || !editor_) return true;
  if (!editor_->scanImage()->drawn()) return false;
  const QRect inSight = filmstrip_->viewport()->rect();
  for (int i = 0; i < filmstrip_->count(); ++i) {
    const FilmstripItem *item = filmstrip_->item(i);
    // The item's place is taken in viewport coordinates, so scrolling counts. An item at x -50 and
    // 80 wide still shows its last 30 pixels and must be drawn; one scrolled fully out is ignored.
    const QRect at(item->mapTo(filmstrip_->viewport(), QPoint()), item->size());
    if (at.intersects(inSight) && !static_cast<const BoxedScan *>(item->thumbnail())->image()->drawn())
      return false;
  }
  return true;
}

void FramesStep::lookAtPictures() {
  // Can emit repeatedly: each later image update while everything in sight is drawn sends the
  // signal again, and so does an update while the screen is hidden.
  if (picturesShown()) emit picturesDrawn();
}

QWidget *FramesStep::buildSide() {
  auto *side = new SidePanel;

  frameGroup_ = new PanelGroup(QString());
  frameGroup_->setInfo(kInfo);
  badge_ = new QLabel;
  badge_->setProperty("role", QStringLiteral("badge"));
  frameGroup_->addTool(badge_);
  boxSize_ = new QLabel;
  frameGroup_->addBody(new PanelRow(QStringLiteral("Box"), std::nullopt, boxSize_));
  // The angle goes to the roll and comes back through refresh(), which sets the row from the box.
  straighten_ = new StraightenRow(0, [this](double angle) { roll_.setAngle(angle); });
  frameGroup_->addBody(straighten_);

  auto *copyPaste = new QWidget;
  auto *copyPasteRow = new QHBoxLayout(copyPaste);
  copyPasteRow->setContentsMargins(0, 0, 0, 0);
  copy_ = makeButton(QStringLiteral("Copy"), Look::Ghost, Size::Small);
  copy_->setToolTip(keyNames(QStringLiteral("Copy this box (\u2318 C)")));
  paste_ = makeButton(QStringLiteral("Paste"), Look::Ghost, Size::Small);
  paste_->setToolTip(keyNames(QStringLiteral("Put the copied box on this frame (\u2318 V)")));
  copyPasteRow->addWidget(copy_);
  copyPasteRow->addWidget(paste_);
  frameGroup_->addBody(copyPaste);
  reset_ = makeButton(QStringLiteral("Reset box"), Look::Outline, Size::Small);
  reset_->setToolTip(QStringLiteral("Back to the box found (A)"));
  frameGroup_->addBody(reset_);
  connect(copy_, &QPushButton::clicked, this, [this] { roll_.copyBox(); });
  connect(paste_, &QPushButton::clicked, this, [this] { roll_.pasteBox(); });
  // The frame is read at the click, not when the panel is built, so one button serves whichever
  // frame is current.
  connect(reset_, &QPushButton::clicked, this, [this] { roll_.autoBox(roll_.current()); });
  side->add(frameGroup_);

  auto *allGroup = new PanelGroup(QStringLiteral("All frames"));
  auto *allButtons = new QWidget;
  auto *allRow = new QHBoxLayout(allButtons);
  allRow->setContentsMargins(0, 0, 0, 0);
  toAll_ = makeButton(QStringLiteral("This box on all"), Look::Ghost, Size::Small);
  toAll_->setToolTip(
      QStringLiteral("This box, as it is, on every frame (scans shot on a copy stand that did not move)"));
  resetAll_ = makeButton(QStringLiteral("Reset all"), Look::Ghost, Size::Small);
  resetAll_->setToolTip(QStringLiteral("Every frame back to the box found"));
  allRow->addWidget(toAll_);
  allRow->addWidget(resetAll_);
  allGroup->addBody(allButtons);
  connect(toAll_, &QPushButton::clicked, this, [this] { roll_.boxToAll(); });
  connect(resetAll_, &QPushButton::clicked, this, [this] { roll_.autoAll(); });
  side->add(allGroup);
  side->addStretch();
  return side;
}

void FramesStep::refresh() {
  int n = static_cast<int>(roll_.scans().size());
  // With no scans there is nothing to index, so the widgets keep what they showed before.
  if (n == 0) return;
  int current = std::clamp(roll_.current(), 0, n - 1);
  const Scan &scan = roll_.scans()[static_cast<std::size_t>(current)];
  // Relies on the roll holding a box for each scan; the index is clamped to the scans only.
  const Box &box = roll_.boxes()[static_cast<std::size_t>(current)];

  // A new current frame gets a fresh editor, with no drag in progress.
  if (!editor_ || editor_->frame() != current) {
    // On the first pass this deletes null, which does nothing. Later it also takes the old editor
    // out of the stage layout, so the new one does not share the space.
    delete editor_;
    editor_ = new BoxEditor(roll_, current);
    connect(editor_->scanImage(), &ScanImage::updated, this, &FramesStep::lookAtPictures);
    stageBody_->layout()->addWidget(editor_);
  }
  editor_->refresh();

  bool isMoved = moved(roll_, current);
  frameGroup_->setTitle(QStringLiteral("Frame %1").arg(current + 1));
  frameGroup_->setSubtitle(scan.name);
  badge_->setText(isMoved ? QStringLiteral("Moved") : QStringLiteral("Auto"));
  // The box edges are fractions of the scan, so the size shown is in scan pixels: left 0.1 and
  // right 0.9 on a scan 6000 wide give 4800. Rounding comes after the multiplication, so the two
  // edges are not rounded separately.
  long w = std::lround((box.rect().right - box.rect().left) * double(scan.w));
  long h = std::lround((box.rect().bottom - box.rect().top) * double(scan.h));
  boxSize_->setText(QStringLiteral("%1 \u00D7 %2").arg(w).arg(h));
  straighten_->setAngle(box.angle());
  paste_->setEnabled(roll_.copiedBox().has_value());
  reset_->setEnabled(isMoved);
  bool anyMoved = false;
  // Stops at the first moved frame, as one is enough to enable "Reset all".
  for (int i = 0; i < n && !anyMoved; ++i) anyMoved = moved(roll_, i);
  resetAll_->setEnabled(anyMoved);
  filmstrip_->refresh();
}

void FramesStep::showEvent(QShowEvent *event) {
  StepScreen::showEvent(event);
  // The arrow and letter keys reach keyPressEvent only with the focus, so the screen takes it each
  // time it is shown.
  setFocus(Qt::OtherFocusReason);
}

void FramesStep::turnBy(double degrees) {
  int current = roll_.current();
  if (current < 0 || current >= static_cast<int>(roll_.boxes().size())) return;
  // Turns are relative to the present angle, so repeated presses add up: from 1.2, a turn of -1.0
  // asks for 0.2.
  roll_.setAngle(roll_.boxes()[static_cast<std::size_t>(current)].angle() + degrees);
}

void FramesStep::keyPressEvent(QKeyEvent *event) {
  Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  bool shift = mods.testFlag(Qt::ShiftModifier);
  bool alt = mods.testFlag(Qt::AltModifier);
  // Qt reports the Command key on a Mac as ControlModifier and the Control key as MetaModifier;
  // either one counts here.
  bool mod = mods.testFlag(Qt::ControlModifier) || mods.testFlag(Qt::MetaModifier);
  int step = shift ? 10 : 1;
  int n = static_cast<int>(roll_.scans().size());
  int current = roll_.current();
  int key = event->key();

  // Returns whether the arrow was used. Alt is tested before mod, so with both held the box moves
  // and keeps its size.
  auto arrow = [&](int dx, int dy) {
    if (alt) {
      // The first two values shift the box and the last two change its size. Shift makes the step
      // 10, so Shift+Alt+Right sends {10, 0, 0, 0}.
      roll_.nudgeBox({dx * step, dy * step, 0, 0});
    } else if (mod) {
      // ⌘↑ makes the box taller, ⌘↓ shorter.
      roll_.nudgeBox({0, 0, dx * step, -dy * step});
    } else if (dy == 0 && !shift) {
      // At either end the key still counts as used: Right on the last frame selects nothing and is
      // not passed on.
      if (current + dx >= 0 && current + dx < n) roll_.select(current + dx);
    } else {
      // Plain Up and Down, and Shift with an arrow alone, are left for the base class.
      return false;
    }
    return true;
  };

  bool handled = true;
  switch (key) {
    case Qt::Key_Left: handled = arrow(-1, 0); break;
    case Qt::Key_Right: handled = arrow(1, 0); break;
    case Qt::Key_Up: handled = arrow(0, -1); break;
    case Qt::Key_Down: handled = arrow(0, 1); break;
    case Qt::Key_Home: if (n > 0) roll_.select(0); break;
    case Qt::Key_End: if (n > 0) roll_.select(n - 1); break;
    // With Shift held, many keyboard layouts send the brace instead of the bracket, so both codes
    // share a case and Shift picks the larger turn.
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: turnBy(shift ? -1.0 : -0.1); break;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: turnBy(shift ? 1.0 : 0.1); break;
    case Qt::Key_0:
      if (mod || shift) handled = false;
      else roll_.setAngle(0);
      break;
    case Qt::Key_A:
      if (mod) handled = false;
      else roll_.autoBox(current);
      break;
    case Qt::Key_C:
      if (mod) roll_.copyBox();
      else handled = false;
      break;
    case Qt::Key_V:
      if (mod) roll_.pasteBox();
      else handled = false;
      break;
    default: handled = false;
  }
  // Keys not used here go to StepScreen, so shortcuts it handles keep working while this screen
  // has the focus.
  if (handled) event->accept();
  else StepScreen::keyPressEvent(event);
}

}  // namespace korvel::ui
