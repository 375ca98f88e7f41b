#include "ui/shell/save_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "roll/roll.h"
#include "ui/common/buttons.h"
#include "ui/common/theme.h"
#include "ui/common/unsaved_question.h"

namespace korvel::ui {

SaveBadge::SaveBadge(const Roll &roll, QWidget *parent)
    : QWidget(parent), roll_(roll), label_(new QLabel),
      takeOver_(makeButton(QStringLiteral("Take over"), Look::Ghost, Size::Small)) {
  setObjectName(QStringLiteral("SaveBadge"));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  label_->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(QColor::fromRgba(theme::kDestructive).name()));
  row->addWidget(label_);
  row->addWidget(takeOver_);
  connect(takeOver_, &QPushButton::clicked, this, &SaveBadge::takeOverChosen);
  refresh();
}

QString SaveBadge::text(const Roll &roll) {
  if (roll.readOnly() && roll.mayTakeOver())
    return QStringLiteral("Read only: the other window on %1 has ended; take the roll over to save here")
        .arg(roll.quotedName());
  if (roll.readOnly())
    return QStringLiteral("Read only: %1 is open in another window; export what you need, or take it over once "
                          "that window ends")
        .arg(roll.quotedName());
  switch (roll.saveTrouble()) {
    case SaveTrouble::None: return {};
    case SaveTrouble::NoSpace: return QStringLiteral("Not saved: the disk is full; free some space");
    case SaveTrouble::NotWritable:
      return QStringLiteral("Not saved: the roll's folder cannot be written; export what you need");
    case SaveTrouble::NotSynced: return QStringLiteral("Not confirmed: the disk has not confirmed the last save");
    case SaveTrouble::HeldElsewhere: return QStringLiteral("Not saved: the roll is open in another window");
    case SaveTrouble::Changed:
      return QStringLiteral("Not saved: roll.json changed under this window; take the roll over to see its edits, "
                            "with yours offered back");
    case SaveTrouble::Other: return QStringLiteral("Not saved: the last save failed; check the disk");
  }
  return {};
}

void SaveBadge::refresh() {
  QString shown = text(roll_);
  setVisible(!shown.isEmpty());
  label_->setText(shown);
  QString why = roll_.saveError();
  SaveTrouble trouble = roll_.readOnly() ? SaveTrouble::HeldElsewhere : roll_.saveTrouble();
  label_->setToolTip(why.isEmpty() ? unsavedAdvice(trouble) : why + QStringLiteral("\n\n") + unsavedAdvice(trouble));
  takeOver_->setVisible(roll_.mayTakeOver());
}

}  // namespace korvel::ui
