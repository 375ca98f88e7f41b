// A small file of the application's (the session file) replaced whole and on
// the disk. The bytes go to a new file under a temporary name of ours,
// ".<name>.<12 random letters and digits>.korvel-part", created exclusively
// beside the file; it is synced, renamed over the file in one step, and then
// the folder is synced, so that neither a stopped program nor a power cut
// leaves the file partial, and a save that succeeded is still there after
// either. Only files of ours are ever removed: the temporary file of a failed
// replace, and those that a stopped one left (no writer holds their lock).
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
