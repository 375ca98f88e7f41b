/*
 * Builds the question asked when a roll with edits that are not safely saved is about to be left.
 * unsavedQuestion picks the answers from the way of leaving and the trouble, and puts the caller's
 * reason and the text from unsavedAdvice above them. Nothing is asked or saved here; the caller
 * gets a Question to show and acts on the answer.
 */
#include "ui/common/unsaved_question.h"

namespace korvel::ui {

Question unsavedQuestion(Leaving leaving, const QString &why, SaveTrouble trouble, bool folderWritable) {
  const bool quit = leaving == Leaving::Quit;
  const QString drop = quit ? QStringLiteral("Quit without saving") : QStringLiteral("Open without saving");
  const QString advice = why + QStringLiteral("\n\n") + unsavedAdvice(trouble, folderWritable);
  // Here the edits are already in the file, so there is nothing to keep aside and no third answer.
  // The leaving text becomes `yes`, so leaving comes back as Answer::Yes, not Answer::Drop, and
  // "Go back" is the default.
  if (trouble == SaveTrouble::NotSynced)
    return Question{QStringLiteral("The latest edits of this roll may not be on the disk yet"), advice, drop,
                    QStringLiteral("Go back"), false, true};
  const QString keep = quit ? QStringLiteral("Keep edits and quit") : QStringLiteral("Keep edits and open");
  const QString answers =
      QStringLiteral("\u201C%1\u201D keeps them in your state folder, as a logout does, and the roll's next open in "
                     "a window that can save it offers them back. \u201CGo back\u201D returns to the roll. "
                     "\u201C%2\u201D drops them for good.")
          .arg(keep, drop);
  // Quitting with a full disk gives "Keep edits and quit" as the default Yes, "Go back" as No and
  // "Quit without saving" as Drop.
  return Question{QStringLiteral("The latest edits of this roll are not saved"),
                  advice + QStringLiteral("\n\n") + answers,
                  keep,
                  QStringLiteral("Go back"),
                  true,
                  true,
                  drop};
}

QString unsavedAdvice(SaveTrouble trouble, bool folderWritable) {
  // Shared by the two cases in which the roll's folder cannot be written.
  const QString exportElsewhere =
      QStringLiteral("Go back to export the frames you need to a folder that can be written: choose it with "
                     "\u201CChange\u201D on the Export step.");
  switch (trouble) {
    case SaveTrouble::NoSpace:
      return QStringLiteral("Go back to free some space on the disk: the edits are saved with your next change.");
    case SaveTrouble::NotWritable:
      return QStringLiteral("The roll's folder cannot be written, so its session cannot be kept there. ") +
             exportElsewhere;
    case SaveTrouble::FolderGone:
      // "Kept" refers to the keeping answer, which unsavedQuestion offers for this trouble.
      return QStringLiteral("The roll's folder is no longer where it was opened, so its session cannot be saved "
                            "there. Kept, the edits are offered at the roll's next open where its raws are again "
                            "(the folder put back, its disk mounted again, or a copy).");
    case SaveTrouble::NotSynced:
      return QStringLiteral("The edits are in roll.json, but the disk has not confirmed them yet: a power cut could "
                            "still lose them. Go back to try again with your next change, or leave with the edits as "
                            "they are.");
    case SaveTrouble::HeldElsewhere:
      // Only this case reads folderWritable: taking over is suggested only where this window could
      // then save.
      if (!folderWritable)
        return QStringLiteral("The roll's folder cannot be written, so neither this window nor the other one can "
                              "save edits in it. ") +
               exportElsewhere;
      return QStringLiteral("The other window holds this roll's session; the edits made here are not saved in it. "
                            "Go back to export the frames you need, or, once that window has ended, choose "
                            "\u201CTake over\u201D in the top bar to open the roll here with its saved edits.");
    case SaveTrouble::Changed:
      return QStringLiteral("roll.json was changed under this window and was left as it is. Go back to export the "
                            "frames you need, or take the roll over to see its edits, with yours offered back.");
    // These two leave the switch for the general advice below. Without a default label, a compiler
    // that checks enum switches can point out a value added later.
    case SaveTrouble::None:
    case SaveTrouble::Other: break;
  }
  return QStringLiteral("Go back to fix the disk or the folder: the edits are saved with your next change.");
}

}  // namespace korvel::ui
