// The question put before a roll whose latest edits could not be saved is
// left: keep them in the state folder, as an end without a question keeps
// them, for the roll's next open in a window that can save it to offer
// back (the default); go back (to free some space, mend the folder, or
// export what is needed); or leave without them, which drops them for
// good. Escape goes back. Edits that are in roll.json already, only not
// confirmed by the disk, have nothing to keep: that question goes back or
// leaves. It is asked as every question is (question_box.h).
#pragma once

#include <QString>

#include "roll/values.h"
#include "ui/common/question_box.h"

namespace korvel::ui {

// What leaving the roll is for: quitting, or opening another folder.
enum class Leaving { Quit, Open };

// The question: `yes` keeps the edits and leaves, `drop` leaves without
// them (and `yes` leaves when there is nothing to keep). `why` is the
// failed save's text, which tells the reason; `trouble` decides the
// advice, and `folderWritable` whether the roll's folder can be written at
// all (a window of a roll another holds says what that one can save).
Question unsavedQuestion(Leaving leaving, const QString &why, SaveTrouble trouble, bool folderWritable = true);

// What the question advises, for the reason the edits are not saved.
QString unsavedAdvice(SaveTrouble trouble, bool folderWritable = true);

}  // namespace korvel::ui
