// The question put before a roll whose latest edits could not be saved is
// left: go back (and free some space, or mend the folder), or leave without
// those edits. Tests put their own answer in place.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace korvel::ui {

// What leaving the roll is for: quitting, or opening another folder.
enum class Leaving { Quit, Open };

// True when the user chooses to leave without the edits. `why` is the failed
// save's text, which tells the reason.
using UnsavedQuestion = std::function<bool(QWidget *parent, Leaving leaving, const QString &why)>;
bool leaveWithoutEdits(QWidget *parent, Leaving leaving, const QString &why);
void setUnsavedQuestion(UnsavedQuestion question);

}  // namespace korvel::ui
