// A small file of the application's (the session file) replaced whole and on
// the disk. The bytes go to a new temporary part of ours beside the file,
// ".<name>.<12 random letters and digits>.korvel-part", made and held as
// new_part.h tells; it is synced, put in place in one step, and then the
// folder is synced, so that neither a stopped program nor a power cut leaves
// the file partial, and a save that succeeded is still there after either.
// Only files of ours are ever removed: the part of a failed replace, the
// file the part replaced, and the stale parts of this file that a stopped
// one left, by the export's own rules (stale_parts.h).
//
// A caller that must not replace a file another program changed (the
// session, which an editor or another window may have written) gives its
// check, and the check holds up to the moment the part takes the name. (A
// test changes the file while the part is synced through the file calls,
// file_calls.h.)
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace korvel {

// What went wrong: "write" (creating, writing, syncing or closing the
// temporary file, or syncing the folder), "rename", with the system's error
// number, or "changed" (the caller's check refused the file under the name;
// error 0).
struct ReplaceFailure {
  QString step;
  int error = 0;
};

struct ReplaceOptions {
  // Whether the file under the name now (or its absence) is one the caller
  // may replace. Asked once the part is written and synced, at the last
  // moment before it is put in place; the putting in place then replaces
  // only that very file, unchanged since (replace_file.cpp). None: any.
  std::function<bool()> replaceable = {};
};

// Replaces the file `name` of the open folder `folder` with `bytes`.
std::optional<ReplaceFailure> replaceFile(int folder, const QByteArray &name, const QByteArray &bytes,
                                          const ReplaceOptions &options = {});

// True when `entry` is a temporary name that replaceFile gives for `name`.
bool isTemporaryNameOf(const QByteArray &entry, const QByteArray &name);

}  // namespace korvel
