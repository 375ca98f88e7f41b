/*
 * Builds the Adjust panel once and lets refresh() copy the roll's state into it. Control flows the
 * other way for the user's actions: the handlers connected in the constructor call the roll,
 * either for a roll-wide setting or for an edit of the picked frames, and do not update the panel
 * themselves. A change therefore shows when refresh() runs next. The two combo boxes remember what
 * they last showed, so a refresh leaves them alone when their part of the roll is the same.
 */
#include "ui/adjust_panel/adjust_panel.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "edit/slider.h"
#include "roll/roll.h"
#include "ui/adjust_panel/slider_row.h"
#include "ui/adjust_panel/white_balance_button.h"
#include "ui/common/icons.h"
#include "ui/common/info_tip.h"
#include "ui/common/modifiers.h"
#include "ui/common/panel_group.h"
#include "ui/common/panel_row.h"
#include "ui/common/switch.h"
#include "ui/common/tool_button.h"

namespace korvel::ui {

const QString AdjustPanel::kNotAdjustable =
    QStringLiteral("This colour engine has no colour path here: only the turn and mirrors apply.");

AdjustPanel::AdjustPanel(Roll &roll, QWidget *parent)
    : QWidget(parent), roll_(roll), engine_(new QComboBox), lock_(new Switch), sharpen_(new QComboBox) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto *rollGroup = new PanelGroup(QStringLiteral("Roll"));
  // 150 points, or as wide as the longest engine name needs, so that none is
  // cut off.
  engine_->setMinimumWidth(150);
  engine_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  engine_->setFocusPolicy(Qt::NoFocus);
  engineRow_ = new PanelRow(QStringLiteral("Colour"), QString(), engine_);
  rollGroup->addBody(engineRow_);
  rollGroup->addBody(new PanelRow(
      QStringLiteral("One colour"),
      QStringLiteral("Every frame takes the roll's average colour balance and keeps its own brightness. Off: each "
                     "frame is balanced on its own, which can drift from frame to frame."),
      lock_));
  sharpen_->setFixedWidth(150);
  sharpen_->setFocusPolicy(Qt::NoFocus);
  sharpenRow_ = new PanelRow(QStringLiteral("Sharpen"),
                             QStringLiteral("For the whole roll: on the large preview and the export."), sharpen_);
  rollGroup->addBody(sharpenRow_);
  column->addWidget(rollGroup);

  // activated() is emitted for a choice by the user, not for setCurrentIndex(), so filling the box
  // in refresh() does not set the engine again.
  connect(engine_, &QComboBox::activated, this, [this](int index) {
    QString id = engine_->itemData(index).toString();
    if (!id.isEmpty()) roll_.setEngine(id);
  });
  connect(lock_, &Switch::clicked, this, [this](bool on) { roll_.setColourLock(on); });
  connect(sharpen_, &QComboBox::activated, this, [this](int index) {
    roll_.setSharpen(sharpen_->itemData(index).toString());
  });

  frames_ = new PanelGroup(QString());
  copy_ = new ToolButton(icons::kCopy, keyNames(QStringLiteral("Copy colour (\u2318 C)")));
  paste_ = new ToolButton(icons::kPaste, keyNames(QStringLiteral("Paste colour (\u2318 V)")));
  reset_ = new ToolButton(icons::kReset, QStringLiteral("Reset colour, turn and mirrors (0)"));
  frames_->addTool(copy_);
  frames_->addTool(paste_);
  frames_->addTool(reset_);
  connect(copy_, &QPushButton::clicked, this, [this] { roll_.copyColour(); });
  connect(paste_, &QPushButton::clicked, this, [this] { roll_.pasteColour(); });
  connect(reset_, &QPushButton::clicked, this, [this] { roll_.reset(); });
  pick_ = new WhiteBalanceButton(roll_);
  frames_->addBody(pick_);
  for (const Slider &slider : Slider::all()) {
    auto *row = new SliderRow(slider);
    // The handlers run long after this loop, so they capture copies of the id and the limit
    // instead of the loop's reference.
    QString id = slider.id;
    int limit = slider.limit;
    connect(row, &SliderRow::set, this, [this, id](int value) {
      roll_.editPicked([&](const Edit &edit) { return edit.withClicks(id, value); });
    });
    // A step is relative and clamped for each frame by itself, so frames that differ keep their
    // distance until one meets the limit. With a limit of 20, clicks of 5 and 19 become 6 and 20,
    // and after another step 7 and 20.
    connect(row, &SliderRow::step, this, [this, id, limit](int delta) {
      roll_.editPicked([&](const Edit &edit) { return edit.withClicks(id, std::clamp(edit[id] + delta, -limit, limit)); });
    });
    frames_->addBody(row);
    sliders_.push_back(row);
  }
  column->addWidget(frames_);
  column->addStretch(1);
  // Must come last, as it writes to the widgets and rows made above.
  refresh();
}

// Null when no slider has this id.
SliderRow *AdjustPanel::sliderRow(const QString &id) const {
  for (SliderRow *row : sliders_)
    if (row->slider().id == id) return row;
  return nullptr;
}

QString AdjustPanel::engineInfo() const {
  QStringList entries;
  for (const Engine &engine : roll_.engines()) entries << engine.name + QStringLiteral(": ") + engine.about;
  return entries.join(QStringLiteral("\n\n"));
}

void AdjustPanel::fillEngines() {
  // Chosen engine, ids and names form one text, and the list is rebuilt only when that text
  // changes. The descriptions are left out because refresh() sets them in the row's help each
  // time.
  QStringList signature{roll_.engine()};
  for (const Engine &engine : roll_.engines()) signature << engine.id << engine.name;
  QString shown = signature.join('\x1f');
  if (shown == enginesShown_) return;
  enginesShown_ = shown;
  // Clearing and refilling moves the current index several times; the blocker keeps these passing
  // states from the box's listeners.
  QSignalBlocker quiet(engine_);
  engine_->clear();
  int chosen = -1;
  for (const Engine &engine : roll_.engines()) {
    engine_->addItem(engine.name, engine.id);
    if (engine.id == roll_.engine()) chosen = engine_->count() - 1;
  }
  if (chosen < 0) {
    // An engine the list does not hold shows its id.
    engine_->addItem(roll_.engine(), roll_.engine());
    chosen = engine_->count() - 1;
  }
  engine_->setCurrentIndex(chosen);
}

void AdjustPanel::fillSharpen() {
  // The levels are fixed, so they are added once, with the roll's own value as item data: "low" is
  // shown as "Low".
  if (sharpen_->count() == 0) {
    for (const char *level : {"off", "low", "medium", "high"}) {
      QString value = QString::fromLatin1(level);
      sharpen_->addItem(value.left(1).toUpper() + value.mid(1), value);
    }
  }
  if (sharpenShown_ == roll_.sharpen()) return;
  sharpenShown_ = roll_.sharpen();
  QSignalBlocker quiet(sharpen_);
  // findData() gives -1 for a level that is not in the list; the maximum makes that 0, so "Off" is
  // shown.
  sharpen_->setCurrentIndex(std::max(0, sharpen_->findData(roll_.sharpen())));
}

// Reads everything from the roll again, so it can be called after any change without saying what
// changed.
void AdjustPanel::refresh() {
  bool adjustable = roll_.adjustable();
  fillEngines();
  if (auto *info = engineRow_->help()) info->setText(engineInfo());
  lock_->setChecked(roll_.colourLock());
  fillSharpen();
  sharpen_->setEnabled(adjustable);
  sharpenRow_->setRowEnabled(adjustable);

  int picked = static_cast<int>(roll_.picked().size());
  const auto &scans = roll_.scans();
  int current = roll_.current();
  // The title follows the roll's current frame and counts from 1, so index 0 reads "Frame 1". The
  // subtitle is left out when the index lies outside the scans.
  if (picked == 1) {
    frames_->setTitle(QStringLiteral("Frame %1").arg(current + 1));
    frames_->setSubtitle(current >= 0 && current < static_cast<int>(scans.size())
                             ? std::optional<QString>(scans[static_cast<std::size_t>(current)].name)
                             : std::nullopt);
  } else {
    frames_->setTitle(QStringLiteral("%1 frames").arg(picked));
    frames_->setSubtitle(std::nullopt);
  }
  // The note explains why the sliders are disabled, and goes away with an engine that can be
  // adjusted.
  frames_->setInfo(adjustable ? std::nullopt : std::optional<QString>(kNotAdjustable), true);
  paste_->setEnabled(roll_.copiedColour().has_value());
  pick_->refresh();

  const auto &edits = roll_.edits();
  for (SliderRow *row : sliders_) {
    const QString &id = row->slider().id;
    // The current frame's clicks are for the row's handle when the picked frames share no value.
    // An index outside the edits gives 0.
    int currentClicks = current >= 0 && current < static_cast<int>(edits.size()) ? edits[static_cast<std::size_t>(current)][id] : 0;
    row->setState(roll_.pickedValue(id), currentClicks, adjustable);
  }
}

}  // namespace korvel::ui
