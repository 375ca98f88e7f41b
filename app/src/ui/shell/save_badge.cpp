/*
 * Puts the state of a roll's saving into a short line, a longer tooltip and a button to take the
 * roll over. The texts are built from the roll alone, and refresh() sets them on the widgets and
 * hides the badge when the line is empty. Where several causes hold at once, troubleOf() picks the
 * one to tell. The badge only reads the roll and does not listen to it, so refresh() has to be
 * called after the roll's state changes; a click on the button is passed on as takeOverChosen.
 */
#include "ui/shell/save_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <cstring>

#include "roll/roll.h"
#include "ui/common/buttons.h"
#include "ui/common/theme.h"

namespace korvel::ui {

// The roll is kept by reference and must outlive the badge.
SaveBadge::SaveBadge(const Roll &roll, QWidget *parent)
    : QWidget(parent), roll_(roll), label_(new QLabel),
      takeOver_(makeButton(QStringLiteral("Take over"), Look::Ghost, Size::Small)) {
  setObjectName(QStringLiteral("SaveBadge"));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  // name() gives the colour as #rrggbb, which drops the alpha of the theme's value.
  label_->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(QColor::fromRgba(theme::kDestructive).name()));
  row->addWidget(label_);
  row->addWidget(takeOver_);
  connect(takeOver_, &QPushButton::clicked, this, &SaveBadge::takeOverChosen);
  refresh();
}

namespace {

// Why the roll's edits are not kept as they should be, known from a failed
// save or from the open: a folder that cannot be written is shown from the
// open, before any edit.
SaveTrouble troubleOf(const Roll &roll) {
  // Read only goes first: it holds whatever an earlier save reported.
  if (roll.readOnly()) return SaveTrouble::HeldElsewhere;
  // A failed save tells more than the open did. If the save found the folder gone and the open
  // found it not writable, FolderGone is the cause told.
  if (roll.saveTrouble() != SaveTrouble::None) return roll.saveTrouble();
  return roll.keeping() == Roll::Keeping::NotWritable ? SaveTrouble::NotWritable : SaveTrouble::None;
}

// What to do, for the badge's tooltip.
QString advice(const Roll &roll, SaveTrouble trouble) {
  // There is no default, so a compiler that warns about unhandled values can point to a new cause
  // without advice.
  switch (trouble) {
    case SaveTrouble::NoSpace: return QStringLiteral("Free some space on the disk: the edits are saved with your next change.");
    case SaveTrouble::NotWritable:
      return QStringLiteral("The roll's folder cannot be written, so its session cannot be kept there. Export the "
                            "frames you need to a folder that can be written: choose it with \u201CChange\u201D on "
                            "the Export step.");
    case SaveTrouble::NotSynced:
      return QStringLiteral("The edits are in roll.json, but the disk has not confirmed them yet: a power cut could "
                            "still lose them. The save is tried again with your next change.");
    case SaveTrouble::FolderGone:
      return QStringLiteral("The roll's folder is no longer where it was opened, and this window cannot follow it: "
                            "nothing is written in its place. The roll's next open where its raws are again (the "
                            "folder put back, its disk mounted again, or a copy) offers the edits made here.");
    case SaveTrouble::HeldElsewhere:
      if (roll.keeping() == Roll::Keeping::NotWritable)
        return QStringLiteral("The roll's folder cannot be written, so neither this window nor the other one can "
                              "save edits in it. Export the frames you need to a folder that can be written: choose "
                              "it with \u201CChange\u201D on the Export step.");
      // The cause stays HeldElsewhere after the other window has ended; only mayTakeOver() tells
      // the two cases apart, so it is asked again here.
      return roll.mayTakeOver()
                 ? QStringLiteral("The other window has ended. \u201CTake over\u201D opens the roll here with its "
                                  "saved edits, and offers the edits made here back.")
                 : QStringLiteral("The other window holds this roll's session; edits made here are not saved in "
                                  "the roll. Export the frames you need; once that window has ended, "
                                  "\u201CTake over\u201D opens the roll here.");
    case SaveTrouble::Changed:
      return QStringLiteral("Another window or program changed roll.json, which was left as it is. "
                            "\u201CTake over\u201D opens the roll with what roll.json holds now, and offers the "
                            "edits made here back.");
    case SaveTrouble::Other: return QStringLiteral("Check the disk or the folder: the edits are saved with your next change.");
    // tooltip() returns before it asks for advice on None, so the empty text is only a fallback.
    case SaveTrouble::None: break;
  }
  return {};
}

// What becomes of the edits not saved when the window ends, true for every
// cause: the program asks whether to keep or drop them, and an end without
// a question keeps them.
const QString kAtTheEnd = QStringLiteral(
    "Quitting or opening another folder with edits not saved asks whether to keep them or drop them. Kept, as a "
    "session that ends without a question (a logout) keeps them, they go to your state folder, and the roll's next "
    "open in a window that can save it offers them.");

}  // namespace

// The line for the badge, or an empty string when there is nothing to tell. The three read-only
// lines go from the special to the general: the last fits any read-only roll, so asked earlier it
// would hide the other two.
QString SaveBadge::text(const Roll &roll) {
  if (roll.readOnly() && roll.mayTakeOver())
    return QStringLiteral("Read only: the other window on %1 has ended; take the roll over to save here")
        .arg(roll.quotedName());
  if (roll.readOnly() && roll.keeping() == Roll::Keeping::NotWritable)
    return QStringLiteral("Read only: %1 is open in another window, and its folder cannot be written; export what "
                          "you need")
        .arg(roll.quotedName());
  if (roll.readOnly())
    return QStringLiteral("Read only: %1 is open in another window; export what you need, or take it over once "
                          "that window ends")
        .arg(roll.quotedName());
  switch (troubleOf(roll)) {
    case SaveTrouble::None: break;
    case SaveTrouble::NoSpace: return QStringLiteral("Not saved: the disk is full; free some space");
    case SaveTrouble::NotWritable:
      return QStringLiteral("Not saved: the roll's folder cannot be written; export what you need");
    case SaveTrouble::NotSynced: return QStringLiteral("Not confirmed: the disk has not confirmed the last save");
    case SaveTrouble::FolderGone:
      return QStringLiteral("Not saved: the roll's folder is gone from %1").arg(roll.folder().value_or(QString()));
    // Comes from the roll's own saveTrouble() here, since read-only rolls have returned above.
    case SaveTrouble::HeldElsewhere: return QStringLiteral("Not saved: the roll is open in another window");
    case SaveTrouble::Changed:
      return QStringLiteral("Not saved: roll.json changed under this window; take the roll over to see its edits, "
                            "with yours offered back");
    case SaveTrouble::Other: return QStringLiteral("Not saved: the last save failed; check the disk");
  }
  // Asked last, as this roll does save: a real trouble has already returned its own line, and
  // being unheld is only a warning.
  if (roll.keeping() == Roll::Keeping::Unheld)
    return QStringLiteral("Not held: another window that opens %1 may save over edits made here").arg(roll.quotedName());
  return {};
}

QString SaveBadge::tooltip(const Roll &roll) {
  const SaveTrouble trouble = troubleOf(roll);
  // The same test that leads text() to its "Not held" line, so the line and the tooltip speak of
  // one thing. A nonzero holdFailure() is read as a system error number and put into words by
  // strerror(); zero means that the disk offers no such hold. The brackets around the choice
  // matter: the closing sentence about edits is added to both forms.
  if (trouble == SaveTrouble::None && roll.keeping() == Roll::Keeping::Unheld)
    return (roll.holdFailure() ? QStringLiteral("%1 could not be held for this window (%2: %3).")
                                     .arg(roll.quotedName(), roll.folder().value_or(QString()),
                                          QString::fromLocal8Bit(std::strerror(roll.holdFailure())))
                               : QStringLiteral("%1 is on a disk that cannot hold a roll for one window (a file "
                                                "system without locks, as some network shares).")
                                     .arg(roll.quotedName())) +
           QStringLiteral(" Edits are saved, but another window that opens the roll may save over them; a roll.json "
                          "changed by another is never replaced unseen.");
  if (trouble == SaveTrouble::None) return {};
  QString why = roll.saveError();
  QString told = advice(roll, trouble);
  // The disk has the edits, only unconfirmed: nothing is kept aside for them.
  if (trouble != SaveTrouble::NotSynced) told += QStringLiteral(" ") + kAtTheEnd;
  // The roll's own error, if it has one, comes first, then a blank line and the advice; without an
  // error the advice stands alone.
  return why.isEmpty() ? told : why + QStringLiteral("\n\n") + told;
}

// Empty under the same test that hides the button in refresh(), so a button that shows has a tip.
// The two forms differ in what they promise: a read-only window gains the right to save, while one
// that could save already takes up what roll.json holds now.
QString SaveBadge::takeOverTip(const Roll &roll) {
  if (!roll.mayTakeOver()) return {};
  return roll.readOnly() ? QStringLiteral("Open the roll here with its saved edits; this window saves from then on, "
                                          "and the edits made here are offered back to restore or discard")
                         : QStringLiteral("Open the roll here with what roll.json holds now; the edits made here are "
                                          "offered back to restore or discard");
}

void SaveBadge::refresh() {
  QString shown = text(roll_);
  // Hiding the badge hides its children too, so the button shows only beside a line, even if
  // mayTakeOver() is true.
  setVisible(!shown.isEmpty());
  label_->setText(shown);
  label_->setToolTip(tooltip(roll_));
  takeOver_->setVisible(roll_.mayTakeOver());
  takeOver_->setToolTip(takeOverTip(roll_));
}

}  // namespace korvel::ui
