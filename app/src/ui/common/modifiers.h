// The keyboard's modifier state at this moment, for click handlers that
// change their meaning with ⌘ or ⇧ held, and the names the keys go by.
#pragma once

#include <QString>

namespace korvel::ui {

// ⌘ (Ctrl on Linux) is held down.
bool modHeld();
// ⇧ is held down.
bool shiftHeld();

// A text that names keys, as the keyboard in front of the user labels them:
// ⌘ and ⌥ on a Mac, Ctrl and Alt elsewhere.
QString keyNames(QString text);

}  // namespace korvel::ui
