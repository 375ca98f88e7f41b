// The keyboard's modifier state at this moment, for click handlers that
// change their meaning with ⌘ or ⇧ held.
#pragma once

namespace korvel::ui {

// ⌘ (Ctrl on Linux) is held down.
bool modHeld();
// ⇧ is held down.
bool shiftHeld();

}  // namespace korvel::ui
