// The edits of a roll that a window could not save in the roll itself when
// its session ended with no one to ask (a logout, a signal, the display
// gone), or that it set aside to take the roll over: what it changed since
// it last read or saved roll.json, kept in the user's own state folder,
// $XDG_STATE_HOME/korvel-invert/kept-edits (~/.local/state when unset).
//
// Every keep is a file of its own, made under a name no other file has, so
// that no keep replaces another: two windows that end together, a Take
// over after an end, two ends days apart all stay until the user restores
// or discards each. A kept file names the roll by what it is (each raw's
// name and print, raw_print.h) and by where it was; its name starts with a
// hash of each, so that one that cannot be read can still be told at the
// open of its roll. Which roll a keep is offered to is kept_offers.h's to
// say.
#pragma once

#include <QDateTime>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "common/json.h"
#include "roll/raw_print.h"

namespace korvel {

struct KeptEdits {
  // Why they were kept: the session ended with no one to ask, the window
  // took the roll over, or the user chose to keep them when leaving the
  // roll ("Keep edits and quit").
  enum class Why { Ended, TakenOver, Chosen };
  // One thing the window changed: what roll.json held of it when the
  // window last read or saved it (a frame object or a roll-wide value of
  // the session; null when not known: edits kept by an earlier version,
  // which kept its whole session), and the window's own value.
  struct Change {
    Json base;
    Json kept;
  };
  struct Frame {
    QString raw;
    Change change;
  };
  // A kept file that cannot be read, and why.
  struct Unreadable {
    QString file;
    QString why;
  };

  QString file;    // where they are kept, once found
  QString folder;  // the roll folder the window had open
  QDateTime keptAt;
  Why why = Why::Ended;
  std::map<QString, QString> raws;  // every raw of the roll then, with its print (RawPrint)
  std::vector<Frame> frames;        // in the roll's frame order
  // The roll-wide choices of a session that a keep holds, by their key:
  // "export_dir" is null when none was chosen.
  static constexpr const char *kChoiceKeys[] = {"engine", "colour_lock", "sharpen", "formats", "export_dir"};
  std::map<std::string, Change> choices;  // by a key of kChoiceKeys
  // False for edits kept by an earlier version: every base is unknown.
  bool baseKnown = true;
  // The other roll folders (copies of the roll, or the roll moved) that
  // restored them already, resolved: they are not offered there again, and
  // stay for the folder they were made in and every other copy.
  std::vector<QString> restoredIn;

  bool empty() const { return frames.empty() && choices.empty(); }

  // Keeps them in a new file; its path, or none when they could not be
  // kept, with why in `failure` ("Cannot write the file: No space left on
  // device").
  std::optional<QString> keep(QString *failure = nullptr) const;
  // What a kept file holds, kept at `at`.
  Json toJson(const QDateTime &at) const;
  // Everything kept in the state folder, oldest first, and the files there
  // that cannot be read.
  struct Found {
    std::vector<KeptEdits> readable;
    std::vector<Unreadable> unreadable;
  };
  static Found all();
  // Whether the name of `file` says it was kept for the roll at `folder` or
  // for a roll of these raws (by their prints of either kind).
  static bool namedFor(const QString &file, const QString &folder, const std::map<QString, RawPrint> &raws);
  // Whether two paths lead to one folder.
  static bool sameFolder(const QString &a, const QString &b);
  // Drops one kept file.
  static void drop(const QString &file);
  // Notes in the kept file that the roll at `folder` restored them; false
  // when the file could not be written.
  static bool noteRestored(const QString &file, const QString &folder);
  // Whether `folder` restored them already.
  bool restoredAt(const QString &folder) const;
  // The state folder that holds them.
  static QString place();
};

}  // namespace korvel
