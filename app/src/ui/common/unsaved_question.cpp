#include "ui/common/unsaved_question.h"

namespace korvel::ui {

Question unsavedQuestion(Leaving leaving, const QString &why, SaveTrouble trouble) {
  return Question{trouble == SaveTrouble::NotSynced ? QStringLiteral("The latest edits of this roll may not be on the disk yet")
                                                    : QStringLiteral("The latest edits of this roll are not saved"),
                  why + QStringLiteral("\n\n") + unsavedAdvice(trouble),
                  leaving == Leaving::Quit ? QStringLiteral("Quit without saving") : QStringLiteral("Open without saving"),
                  QStringLiteral("Go back"), false, true};
}

QString unsavedAdvice(SaveTrouble trouble) {
  switch (trouble) {
    case SaveTrouble::NoSpace:
      return QStringLiteral("Go back to free some space on the disk: the edits are saved with your next change. "
                            "Leaving now loses them.");
    case SaveTrouble::NotWritable:
      return QStringLiteral("The roll's folder cannot be written, so its session cannot be kept there. Go back to "
                            "export the frames you need to a folder that can be written: choose it with \u201CChange\u201D "
                            "on the Export step. Leaving now loses the edits.");
    case SaveTrouble::NotSynced:
      return QStringLiteral("The edits are in roll.json, but the disk has not confirmed them yet: a power cut could "
                            "still lose them. Go back to try again with your next change, or leave with the edits as "
                            "they are.");
    case SaveTrouble::HeldElsewhere:
      return QStringLiteral("The other window keeps this roll's session, so edits made here are not saved. Go back "
                            "to export the frames you need, or, once that window has ended, choose \u201CTake over\u201D "
                            "in the top bar to open the roll here with its saved edits. Leaving now loses the edits "
                            "made here.");
    case SaveTrouble::Changed:
      return QStringLiteral("roll.json was changed under this window and was left as it is. Go back to export the "
                            "frames you need; leaving now loses the edits made here.");
    case SaveTrouble::None:
    case SaveTrouble::Other: break;
  }
  return QStringLiteral("Go back to fix the disk or the folder: the edits are saved with your next change. Leaving "
                        "now loses them.");
}

}  // namespace korvel::ui
