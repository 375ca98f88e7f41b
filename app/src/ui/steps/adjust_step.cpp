/*
 * Runs the Adjust screen: a stage with one large frame or the whole roll as a grid, the panel
 * beside it and the filmstrip below. Picks, edits and the view mode are kept in the roll; clicks
 * and keys here call the roll, and refresh brings the widgets in line with it. refresh first lets
 * buildView make the stage for the roll's view, then lets refreshView fill it. A resize of the
 * stage area also leads to refreshView, because the preview's size follows the area.
 */
#include "ui/steps/adjust_step.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "roll/roll.h"
#include "ui/adjust_panel/adjust_panel.h"
#include "ui/common/buttons.h"
#include "ui/common/icons.h"
#include "ui/common/modifiers.h"
#include "ui/common/theme.h"
#include "ui/filmstrip/filmstrip.h"
#include "ui/preview/frame_preview.h"
#include "ui/preview/zoom_view.h"
#include "ui/steps/roll_grid.h"
#include "ui/steps/side_panel.h"
#include "ui/steps/stage_tools.h"

namespace korvel::ui {
namespace {

// Looks at the slider clicks alone: a frame that is only turned or mirrored does not count as
// adjusted, and neither does one whose sliders were stepped back to 0.
bool colourAdjusted(const Edit &edit) {
  for (const auto &[id, clicks] : edit.clicks())
    if (clicks != 0) return true;
  return false;
}

// The thumbnail of a frame in the Adjust step's filmstrip.
FramePreview::Settings thumbnailSettings(const Roll &roll, int frame) {
  // Takes the frame's own edit and not shownEdit, so the thumbnails keep their colours while the
  // unedited view is on.
  return {frame, 360, roll.editOf(frame), false, false};
}

}  // namespace

const QString AdjustStep::kOriginalTip =
    QStringLiteral("Hold to see the frame without its colour changes (\\ turns it on and off)");

AdjustStep::AdjustStep(Roll &roll, QWidget *parent) : StepScreen(roll, parent) {
  setFocusPolicy(Qt::StrongFocus);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *row = new QHBoxLayout;
  row->setSpacing(0);

  stageArea_ = new QWidget;
  stageArea_->installEventFilter(this);
  // The tools and the "Original" button are children of stageArea_ but in no layout: they float
  // over the stage, and placeOverlays positions them.
  tools_ = new StageTools(roll_, stageArea_);
  original_ = makeButton(QString(), Look::Secondary, Size::Small, stageArea_);
  original_->setText(QStringLiteral("Original"));
  original_->setIcon(icons::icon(icons::kOriginal, 14, theme::colour(theme::kForeground)));
  original_->setToolTip(kOriginalTip);
  connect(original_, &QPushButton::pressed, this, [this] { roll_.setOriginal(true); });
  connect(original_, &QPushButton::released, this, [this] { roll_.setOriginal(false); });
  row->addWidget(stageArea_, 1);

  auto *side = new SidePanel;
  panel_ = new AdjustPanel(roll_);
  side->add(panel_);
  row->addWidget(side);
  column->addLayout(row, 1);

  Filmstrip::Parts parts;
  parts.makeThumbnail = [this](int index) { return new FramePreview(roll_, thumbnailSettings(roll_, index)); };
  parts.updateThumbnail = [this](int index, QWidget *thumbnail) {
    static_cast<FramePreview *>(thumbnail)->setSettings(thumbnailSettings(roll_, index));
  };
  parts.onSelect = [this](int index) { tap(index); };
  parts.isMarked = [this](int index) {
    const auto &picked = roll_.picked();
    return std::find(picked.begin(), picked.end(), index) != picked.end();
  };
  parts.changed = [this](int index) { return changedText(index); };
  filmstrip_ = new Filmstrip(roll_, std::move(parts));
  column->addWidget(filmstrip_);
  refresh();
}

std::optional<QString> AdjustStep::changedText(int frame) const {
  if (colourAdjusted(roll_.editOf(frame))) return QStringLiteral("Colour adjusted");
  return std::nullopt;
}

void AdjustStep::tap(int index) { roll_.pick(index, shiftHeld(), modHeld()); }

Edit AdjustStep::shownEdit() const {
  Edit edit = roll_.editOf(roll_.current());
  // Drops the clicks but keeps the turn and the mirrors, so that the picture does not change its
  // orientation during the comparison.
  if (roll_.original()) return Edit({}, edit.rotate(), edit.flipH(), edit.flipV());
  return edit;
}

int AdjustStep::previewSize() const {
  QSize space = stage_ ? stage_->contentsRect().size() : stageArea_->size();
  // Rounds the longer side, in device pixels, up to a multiple of 500, so that small resizes keep
  // the same size: 800 by 600 at a ratio of 2 gives 1600, then 3.2, 4 and 2000. The clamp turns
  // the 0 of an empty area into 500 and stops at 3000.
  int size = static_cast<int>(std::ceil(std::max(space.width(), space.height()) * devicePixelRatioF() / 500.0)) * 500;
  return std::clamp(size, 500, 3000);
}

void AdjustStep::buildView() {
  AdjustView view = roll_.view();
  // Builds the first time, when built_ is empty, and then on a change of view. Building on each
  // refresh would throw away the stage's widgets and the state they hold.
  if (built_ == view) return;
  built_ = view;
  delete stage_;
  // preview_, zoom_ and grid_ are not reset by hand: as QPointers they become null when their
  // widget is destroyed.
  stage_ = nullptr;
  if (view == AdjustView::One) {
    // 500 is a first size; refreshView sets the fitting one after the stage has been placed.
    preview_ = new FramePreview(roll_, {roll_.current(), 500, shownEdit(), true, true});
    zoom_ = new ZoomView(preview_);
    stage_ = makeStage(20, zoom_);
  } else {
    RollGrid::Options options;
    options.showCurrent = true;
    options.onClick = [this](int index) { tap(index); };
    options.onDoubleClick = [this](int index) {
      roll_.select(index);
      roll_.setView(AdjustView::One);
    };
    options.isPicked = [this](int index) {
      const auto &picked = roll_.picked();
      return std::find(picked.begin(), picked.end(), index) != picked.end();
    };
    options.changed = [this](int index) { return changedText(index); };
    grid_ = new RollGrid(roll_, std::move(options));
    stage_ = makeStage(12, grid_);
    // The tiles start below the stage tools, which float over the stage's top
    // right corner and would cover a frame's corner there.
    stage_->layout()->setContentsMargins(12, 12 + tools_->sizeHint().height() + RollGrid::kGap, 12, 12);
  }
  stage_->setParent(stageArea_);
  // setParent hides a widget, so the stage has to be shown again; lower then puts it beneath the
  // tools that float over it.
  stage_->show();
  stage_->lower();
  placeOverlays();
}

void AdjustStep::placeOverlays() {
  if (stage_) stage_->setGeometry(stageArea_->rect());
  tools_->adjustSize();
  tools_->move(stageArea_->width() - 12 - tools_->width(), 12);
  tools_->raise();
  original_->adjustSize();
  original_->move(stageArea_->width() - 12 - original_->width(), stageArea_->height() - 12 - original_->height());
  original_->raise();
}

bool AdjustStep::eventFilter(QObject *watched, QEvent *event) {
  if (watched == stageArea_ && event->type() == QEvent::Resize) {
    // placeOverlays gives the stage its new size first, because previewSize reads that size in
    // refreshView.
    placeOverlays();
    refreshView();
  }
  return StepScreen::eventFilter(watched, event);
}

void AdjustStep::refreshView() {
  if (preview_ && roll_.view() == AdjustView::One) {
    preview_->setSettings({roll_.current(), previewSize(), shownEdit(), true, true});
    bool picking = roll_.picking();
    // Panning and picking exclude each other: while a grey is picked, a press on the picture must
    // not drag it.
    zoom_->setPanning(!picking);
    if (picking) {
      preview_->setOnPick([this](double x, double y) { roll_.pickNeutral(x, y); });
    } else {
      preview_->setOnPick({});
    }
  }
  if (grid_ && roll_.view() == AdjustView::Grid) grid_->refresh();
}

void AdjustStep::refresh() {
  if (!roll_.isOpen()) return;
  buildView();
  refreshView();
  bool one = roll_.view() == AdjustView::One;
  original_->setVisible(one);
  setLook(original_, roll_.original() ? Look::Primary : Look::Secondary);
  original_->setIcon(icons::icon(icons::kOriginal, 14,
                                 theme::colour(roll_.original() ? theme::kPrimaryText : theme::kForeground)));
  filmstrip_->setVisible(one);
  tools_->refresh();
  panel_->refresh();
  if (one) filmstrip_->refresh();
  placeOverlays();
}

void AdjustStep::showEvent(QShowEvent *event) {
  StepScreen::showEvent(event);
  // Takes the keyboard as soon as the step is shown, so that its keys work without a click first.
  setFocus(Qt::OtherFocusReason);
}

void AdjustStep::keyPressEvent(QKeyEvent *event) {
  Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  bool shift = mods.testFlag(Qt::ShiftModifier);
  bool alt = mods.testFlag(Qt::AltModifier);
  // On macOS Qt reports ⌘ as Control and the Control key as Meta, so either of them works there.
  bool mod = mods.testFlag(Qt::ControlModifier) || mods.testFlag(Qt::MetaModifier);
  int n = static_cast<int>(roll_.scans().size());
  int current = roll_.current();
  auto turn = [this](int degrees) { roll_.editPicked([degrees](const Edit &e) { return e.turned(degrees); }); };
  auto mirror = [this](bool h, bool v) { roll_.editPicked([h, v](const Edit &e) { return e.flipped({h, v}); }); };

  static const QHash<int, QString> sliderKeys{{Qt::Key_R, QStringLiteral("cr")}, {Qt::Key_G, QStringLiteral("mg")},
                                              {Qt::Key_B, QStringLiteral("yb")}, {Qt::Key_D, QStringLiteral("dn")},
                                              {Qt::Key_C, QStringLiteral("ct")}, {Qt::Key_S, QStringLiteral("sat")}};
  int key = event->key();
  bool handled = true;
  if (mod) {
    // With ⌘ only the copy, paste and pick-all keys act.
    if (key == Qt::Key_A) roll_.pickAll();
    else if (key == Qt::Key_C) roll_.copyColour();
    else if (key == Qt::Key_V) roll_.pasteColour();
    else handled = false;
  } else if (sliderKeys.contains(key)) {
    // Alt multiplies by five and Shift turns the sign: Alt, Shift and R together step "cr" by -5.
    int clicks = (alt ? 5 : 1) * (shift ? -1 : 1);
    roll_.stepSlider(sliderKeys.value(key), clicks);
  } else {
    switch (key) {
      case Qt::Key_Left:
      case Qt::Key_Right: {
        int next = current + (key == Qt::Key_Left ? -1 : 1);
        // At either end of the roll the arrow moves nothing but still counts as handled. A roll
        // without scans has n at 0, so no index passes.
        if (next < 0 || next >= n) break;
        if (shift) roll_.pick(next, true);
        else roll_.select(next);
        break;
      }
      case Qt::Key_Home: if (n > 0) roll_.select(0); break;
      case Qt::Key_End: if (n > 0) roll_.select(n - 1); break;
      case Qt::Key_Space:
        roll_.setView(roll_.view() == AdjustView::One ? AdjustView::Grid : AdjustView::One);
        break;
      case Qt::Key_Backslash:
        // The key switches the view per press: the presses a held key
        // repeats would make the picture flicker.
        if (!event->isAutoRepeat()) roll_.setOriginal(!roll_.original());
        break;
      case Qt::Key_0: roll_.reset(); break;
      // With Shift held, many layouts send these keys as braces, so both codes are taken. 270
      // degrees is a quarter turn the opposite way from 90.
      case Qt::Key_BracketLeft:
      case Qt::Key_BraceLeft: turn(270); break;
      case Qt::Key_BracketRight:
      case Qt::Key_BraceRight: turn(90); break;
      case Qt::Key_H: mirror(true, false); break;
      case Qt::Key_V: mirror(false, true); break;
      case Qt::Key_W:
        if (roll_.adjustable()) roll_.setPicking(!roll_.picking());
        break;
      case Qt::Key_Escape: roll_.setPicking(false); break;
      default: handled = false;
    }
  }
  if (handled) event->accept();
  else StepScreen::keyPressEvent(event);
}

}  // namespace korvel::ui
