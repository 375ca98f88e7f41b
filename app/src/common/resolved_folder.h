// One name for a folder however it was reached (a link, "..", a trailing
// "/"): its canonical path, or, for a folder that no longer exists, its
// cleaned absolute path. The state folder's records (kept edits, running
// exports) name their roll so.
#pragma once

#include <QString>

namespace korvel {

QString resolvedFolder(const QString &folder);

}  // namespace korvel
