// The program's folder in the user's state folder, for what must outlast a
// session that could not finish its work (kept edits, the records of
// running exports): $XDG_STATE_HOME/korvel-invert, or
// ~/.local/state/korvel-invert when XDG_STATE_HOME is not set.
#pragma once

#include <QString>

namespace korvel {

QString programState();

}  // namespace korvel
