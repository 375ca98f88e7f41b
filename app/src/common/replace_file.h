// A small file of the application's (the session file) replaced whole and on
// the disk. The bytes go to a new temporary part of ours beside the file,
// ".<name>.<12 random letters and digits>.korvel-part", made and held as
// new_part.h tells; it is synced, renamed over the file in one step, and
// then the folder is synced, so that neither a stopped program nor a power
// cut leaves the file partial, and a save that succeeded is still there
// after either. Only files of ours are ever removed: the part of a failed
// replace, and the stale parts of this file that a stopped one left, by the
// export's own rules (stale_parts.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace korvel {

// What went wrong: "write" (creating, writing, syncing or closing the
// temporary file, or syncing the folder) or "rename", with the system's
// error number.
struct ReplaceFailure {
  QString step;
  int error = 0;
};

// Replaces the file `name` of the open folder `folder` with `bytes`.
std::optional<ReplaceFailure> replaceFile(int folder, const QByteArray &name, const QByteArray &bytes);

// True when `entry` is a temporary name that replaceFile gives for `name`.
bool isTemporaryNameOf(const QByteArray &entry, const QByteArray &name);

}  // namespace korvel
