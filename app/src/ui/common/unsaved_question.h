// The question put before a roll whose latest edits could not be saved is
// left: go back (to free some space, mend the folder, or export what is
// needed), or leave without those edits. Tests put their own answer in place.
#pragma once

#include <QString>
#include <functional>

#include "roll/values.h"

class QWidget;

namespace korvel::ui {

// What leaving the roll is for: quitting, or opening another folder.
enum class Leaving { Quit, Open };

// True when the user chooses to leave without the edits. `why` is the failed
// save's text, which tells the reason; `trouble` decides the advice.
using UnsavedQuestion =
    std::function<bool(QWidget *parent, Leaving leaving, const QString &why, SaveTrouble trouble)>;
bool leaveWithoutEdits(QWidget *parent, Leaving leaving, const QString &why, SaveTrouble trouble);
void setUnsavedQuestion(UnsavedQuestion question);

// What the question advises, for the reason the edits are not saved.
QString unsavedAdvice(SaveTrouble trouble);

}  // namespace korvel::ui
