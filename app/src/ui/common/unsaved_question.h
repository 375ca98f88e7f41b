// The question put before a roll whose latest edits could not be saved is
// left: go back (to free some space, mend the folder, or export what is
// needed), or leave without those edits. It is asked as every question is
// (question_box.h): going back is the default and what Escape does.
#pragma once

#include <QString>

#include "roll/values.h"
#include "ui/common/question_box.h"

namespace korvel::ui {

// What leaving the roll is for: quitting, or opening another folder.
enum class Leaving { Quit, Open };

// The question, whose `yes` leaves without the edits. `why` is the failed
// save's text, which tells the reason; `trouble` decides the advice.
Question unsavedQuestion(Leaving leaving, const QString &why, SaveTrouble trouble);

// What the question advises, for the reason the edits are not saved.
QString unsavedAdvice(SaveTrouble trouble);

}  // namespace korvel::ui
