// The edits of a roll that could not be saved in the roll itself when a
// session ended with no one to ask (a logout, a signal, the display gone):
// its session kept in the user's own state folder,
// $XDG_STATE_HOME/korvel-invert/kept-edits (~/.local/state when unset), one
// file for each roll folder, named by a hash of the folder's resolved path.
// The next open of that roll offers them; once the roll has saved, or the
// user has chosen, they go.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace korvel {

struct KeptEdits {
  QString folder;    // the roll folder, as the window had it open
  QString session;   // the session text that could not be saved there
  QDateTime keptAt;  // when the session ended

  // Keeps `session` for `folder`, replacing what was kept for it before.
  // False when the state folder cannot be written.
  static bool keep(const QString &folder, const QString &session);
  // What is kept for `folder`, if anything readable is.
  static std::optional<KeptEdits> find(const QString &folder);
  // Drops what is kept for `folder`.
  static void drop(const QString &folder);
  // The file that keeps the edits of `folder`.
  static QString fileOf(const QString &folder);
};

}  // namespace korvel
