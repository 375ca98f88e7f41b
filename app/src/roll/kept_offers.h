// The kept edits (kept_edits.h) of the roll a window has open, sorted and
// offered: found at the open by the roll's raws and folder, each kept file
// told against the roll as it is (kept_offer.h) and offered in turn, oldest
// first, and told again after every restore or discard; the kept files
// of the roll that cannot be used, for the user to look at or drop; and
// the window's own keep of what it changed since it last read or saved
// roll.json. Roll puts back what the user chooses of an offer.
//
// Kept edits belong to the folder they were made in while it still holds
// their raws and can save them: a roll moved or renamed since is offered
// them, with the folder they were made in named, and a copy of the roll (a
// backup) is not, while the original is there; a copy of a roll whose
// folder cannot be written (a card, a read-only share) is, the original
// still there. Another film put in the folder under the same raw names is
// never offered them.
//
// A restore takes them for good in the folder they were made in, and in the
// roll moved from there (that folder holds none of their raws any more). A
// restore in a copy while the folder they were made in still holds the
// roll leaves the kept file, noting that copy in it: it is not offered them
// again, and the folder they were made in and every other copy still are,
// each told where they were made. So no copy's restore takes what the roll
// may still want, and none stays for a roll that is nowhere; a discard,
// the user's word that they are not wanted, drops them everywhere.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <optional>
#include <vector>

#include "common/json.h"
#include "roll/kept_edits.h"
#include "roll/kept_offer.h"
#include "roll/raw_print.h"

namespace korvel {

class KeptOffers {
 public:
  // At the end of an open of the roll at `folder` whose raws are `raws`, in
  // frame order, and whose session is `now`: takes each raw's print and
  // finds what was kept for the roll. A window that cannot save the roll
  // (another holds it, or its folder cannot be written) offers nothing,
  // and tells them followed by `notOffered`, which says where they are
  // offered: restored there the edits would be in no file either. Returns
  // a short note for the open's notice (what is offered, or told), or none
  // when nothing is kept for the roll.
  std::optional<QString> open(const QString &folder, const std::vector<QString> &raws, const Json &now,
                              const std::optional<QString> &notOffered);
  void clear();
  // The roll folder was renamed or moved to `folder` while open: what the
  // window keeps from now on names it there.
  void follow(const QString &folder) { folder_ = folder; }

  const KeptOffer *front() const { return offers_.empty() ? nullptr : &offers_.front(); }
  // The first offer, which leaves the list; none when there is none.
  std::optional<KeptOffer> takeFront();
  // The offers left, told again against the roll as it is now: kept edits
  // that all equal it go once it is saved.
  void review(const Json &now);
  // The question about them ended with no answer: every kept file stays as
  // it is, and is offered at the next open.
  void putOff() { offers_.clear(); }

  // The kept files of the roll, found at the open, that cannot be read or
  // that hold a value no edit can have (a box edge far beyond its picture):
  // nothing of them is restored, and they stay where they are until the
  // user drops them.
  const std::vector<KeptEdits::Unreadable> &problems() const { return problems_; }
  // Drops them for good, or leaves them as they are until the next open.
  void dropProblems();
  void leaveProblems() { problems_.clear(); }

  // A restore of `file`'s edits: the file goes once the roll has saved them
  // (or a keep holds them), unless a value could not be set after all.
  void restored(const QString &file) { restored_ << file; }
  void unrestored(const QString &file) { restored_.removeAll(file); }
  // The roll saved what was restored.
  void dropRestored();

  // Keeps what the window changed from `base` (the session as it last
  // read or saved roll.json) to `now`, when it changed anything; false when
  // it cannot be kept (why in `failure`). The kept edits it restored are in
  // the new keep, and go.
  bool keep(const Json &base, const Json &now, KeptEdits::Why why, QString *failure = nullptr);

 private:
  std::optional<KeptOffer> offerOf(const KeptEdits &kept, const Json &now) const;
  // Whether the raw `name` of a keep, printed `print`, is this roll's.
  bool sameRaw(const QString &name, const QString &print, const QString &keptFolder) const;
  // Whether the keep is this roll's: by its raws, and when it was made in
  // another folder, only when that folder no longer holds them or cannot
  // save them, and this one has not restored them yet.
  bool ours(const KeptEdits &kept) const;
  // A kept file whose edits the roll holds now: dropped where it was made,
  // noted as restored here elsewhere.
  void settle(const QString &file);

  QString folder_;
  std::vector<QString> names_;        // the raws in frame order
  std::map<QString, RawPrint> raws_;  // every raw with its print
  std::vector<KeptOffer> offers_;
  std::vector<KeptEdits::Unreadable> problems_;
  QStringList restored_;
  std::map<QString, KeptEdits> elsewhere_;  // the keeps found that were made in another folder, by file
};

}  // namespace korvel
