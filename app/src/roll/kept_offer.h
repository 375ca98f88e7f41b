// One keep of a roll's edits (kept_edits.h) as the open roll sees it: which
// of its frames and roll-wide choices differ from the roll now, those the
// roll has not changed since the window last read or saved roll.json,
// which a restore puts back, and those it has (another window or program
// saved them since), which the user chooses for; with the texts that name
// them.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "roll/box.h"
#include "roll/kept_edits.h"

namespace korvel {

struct KeptOffer {
  KeptEdits kept;
  // Frames (indices) and roll-wide choices (session keys).
  std::vector<int> putBack, changedSince;
  std::vector<std::string> choicesPutBack, choicesChangedSince;
  // The roll folder they were made in when the roll has moved since; empty
  // where they were made here.
  QString madeIn;
  // How many of the raws of the roll they were made in this folder holds
  // (of `kept.raws`): fewer, it holds only part of that roll.
  int rawsHere = 0;

  int frames() const { return static_cast<int>(putBack.size() + changedSince.size()); }
  bool empty() const { return frames() == 0 && choicesPutBack.empty() && choicesChangedSince.empty(); }
  // The frames and choices the roll has changed since.
  int changedSinceCount() const { return static_cast<int>(changedSince.size() + choicesChangedSince.size()); }
  // "2027-01-01 16:53", as every text about the offer names it.
  QString when() const { return kept.keptAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")); }
  // "Edits of 3 frames made on <when> could not be saved in the roll",
  // naming the roll-wide choices too; made in another folder, "... made on
  // <when> to the roll at <folder> could not be saved there"; and "(this
  // folder holds 2 of its 6 raws)" where this folder holds only part of
  // that roll.
  QString what() const;
  // "frames 2 and 5 and the export formats": what a restore puts back of
  // the roll that has not changed since; and what the roll changed since.
  QString putBackText() const;
  QString changedSinceText() const;
  // What the roll changed since, as "the roll's ..." names it: "frame 2
  // and engine".
  QString changedSinceOwned() const;
  // The box kept of the raw `raw`; none when they keep no box of it.
  std::optional<Box> keptBox(const QString &raw) const;

  // The name of a roll-wide choice of the session in the texts: "the export
  // formats".
  static QString choiceName(const std::string &key);
  // Frames and choices as the texts list them: "frames 2 and 5, “Sharpen”
  // and the export formats".
  static QString named(const std::vector<int> &frames, const std::vector<std::string> &choices);
};

}  // namespace korvel
