/*
 * The bar keeps no edit state of its own: its buttons act on the roll, and refresh() reads the
 * roll back to decide which of them look active. Turns and mirrors go through editPicked(), while
 * the mirror marks come from the current frame alone. The click handlers do not call refresh(), so
 * the marks follow a change only once the bar's user calls it.
 */
#include "ui/steps/stage_tools.h"

#include <QHBoxLayout>

#include "roll/roll.h"
#include "ui/common/icons.h"
#include "ui/common/tool_button.h"

namespace korvel::ui {

StageTools::StageTools(Roll &roll, QWidget *parent)
    : QFrame(parent), roll_(roll), turnLeft_(new ToolButton(icons::kTurnLeft, QStringLiteral("Turn left ( [ )"))),
      turnRight_(new ToolButton(icons::kTurnRight, QStringLiteral("Turn right ( ] )"))),
      mirrorH_(new ToolButton(icons::kMirror, QStringLiteral("Mirror left to right (H)"))),
      mirrorV_(new ToolButton(icons::kMirror, QStringLiteral("Mirror top to bottom (V)"), nullptr, 90)),
      one_(new ToolButton(icons::kOneFrame, QStringLiteral("One frame (Space)"))),
      grid_(new ToolButton(icons::kGrid, QStringLiteral("The whole roll (Space)"))) {
  setObjectName(QStringLiteral("StageTools"));
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->setSpacing(2);
  for (ToolButton *button : {turnLeft_, turnRight_, mirrorH_, mirrorV_}) layout->addWidget(button);
  auto *divider = new QFrame;
  divider->setObjectName(QStringLiteral("Divider"));
  divider->setFixedSize(1, 18);
  layout->addSpacing(3);
  layout->addWidget(divider);
  layout->addSpacing(3);
  layout->addWidget(one_);
  layout->addWidget(grid_);

  // A left turn is written as 270 degrees forward, which lands where -90 would: an edit at 90
  // reaches 360, which is kept as 0.
  connect(turnLeft_, &QPushButton::clicked, this, [this] { roll_.editPicked([](const Edit &e) { return e.turned(270); }); });
  connect(turnRight_, &QPushButton::clicked, this, [this] { roll_.editPicked([](const Edit &e) { return e.turned(90); }); });
  connect(mirrorH_, &QPushButton::clicked, this,
          [this] { roll_.editPicked([](const Edit &e) { return e.flipped({true, false}); }); });
  connect(mirrorV_, &QPushButton::clicked, this,
          [this] { roll_.editPicked([](const Edit &e) { return e.flipped({false, true}); }); });
  connect(one_, &QPushButton::clicked, this, [this] { roll_.setView(AdjustView::One); });
  connect(grid_, &QPushButton::clicked, this, [this] { roll_.setView(AdjustView::Grid); });
  // Sets the marks for the roll as it is now, so they are right before its first change.
  refresh();
}

void StageTools::refresh() {
  const auto &edits = roll_.edits();
  int current = roll_.current();
  // With no current frame, or an index past the edits, a default Edit stands in: neither mirror
  // button is marked and nothing is read out of range.
  Edit edit = current >= 0 && current < static_cast<int>(edits.size()) ? edits[static_cast<std::size_t>(current)] : Edit();
  mirrorH_->setActive(edit.flipH());
  mirrorV_->setActive(edit.flipV());
  one_->setActive(roll_.view() == AdjustView::One);
  grid_->setActive(roll_.view() == AdjustView::Grid);
}

}  // namespace korvel::ui
