#include "roll/kept_offers.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "edit/edit.h"
#include "edit/slider.h"
#include "roll/box.h"
#include "roll/session_write_error.h"

namespace korvel {
namespace {

// A frame object without the edit a cut gives by itself (none but the
// upright turn): a window that cut the roll changed nothing of that frame
// that the next cut would not give again.
Json withoutPlainEdit(const Json &frame) {
  const Json &edit = member(frame, "edit"), &upright = member(frame, "upright");
  if (edit.is_null() || upright.is_null()) return frame;
  try {
    if (Edit::fromSession(edit).key() != Edit::upright(truncatedInt(upright, "\"upright\"")).key()) return frame;
  } catch (const FormatError &) {
    return frame;
  }
  Json plain = frame;
  plain.erase("edit");
  plain.erase("upright");
  return plain;
}

bool sameFrame(const Json &a, const Json &b) { return a == b || withoutPlainEdit(a) == withoutPlainEdit(b); }

// A kept frame must be one an edit of the roll can be: a box an editor
// makes (within the reach beyond its picture, which the roll's own
// roll.json is brought to, as earlier versions' editors let an edge go
// anywhere), a whole upright turn and an edit whose sliders lie within
// their limits. FormatError otherwise.
void checkKeptFrame(const Json &frame) {
  if (!frame.is_object()) throw FormatError("a frame is not an object");
  textMember(frame, "raw");
  const BoxRect r = Box::fromSession(member(frame, "box")).rect();
  for (double edge : {r.left, r.top, r.right, r.bottom})
    if (edge < -Box::kReach || edge > 1 + Box::kReach)
      throw FormatError("a \"box\" has an edge at " + utf8(QString::number(edge)) +
                        ", further beyond its picture than any box reaches");
  if (const Json &upright = member(frame, "upright"); !upright.is_null()) truncatedInt(upright, "\"upright\"");
  if (const Json &value = member(frame, "edit"); !value.is_null()) {
    const Edit edit = Edit::fromSession(value);
    for (const auto &[id, clicks] : edit.clicks())
      if (const Slider *slider = Slider::find(id); slider && std::abs(clicks) > slider->limit)
        throw FormatError("\u201C" + utf8(slider->label) + "\u201D is " + std::to_string(clicks) +
                          " clicks from its middle, beyond its limit of " + std::to_string(slider->limit));
  }
}

void checkKeptChoice(const std::string &key, const Json &value) {
  auto text = [&] {
    if (!value.is_string()) throw FormatError("\"" + key + "\" is not a text");
  };
  if (key == "engine" || key == "sharpen") {
    text();
  } else if (key == "colour_lock") {
    if (!value.is_boolean()) throw FormatError("\"colour_lock\" is not true or false");
  } else if (key == "export_dir") {
    if (!value.is_null()) text();
  } else if (key == "formats") {
    if (!value.is_array()) throw FormatError("\"formats\" is not a list");
    for (const Json &format : value)
      if (!format.is_string()) throw FormatError("a format is not a text");
  } else {
    throw FormatError("\"" + key + "\" is no choice of a roll");
  }
}

// "Edits of this roll from 3 sessions, made from <first> to <last>, could
// not be saved in the roll": many keeps told in one short note, however
// many there are.
QString noteOf(const std::vector<KeptOffer> &offers) {
  if (offers.size() == 1) return offers.front().what();
  QString first = offers.front().when(), last = offers.back().when();
  QString when = first == last ? QStringLiteral("on ") + first : QStringLiteral("from %1 to %2").arg(first, last);
  return QStringLiteral("Edits of this roll from %1 sessions, made %2, could not be saved in the roll")
      .arg(offers.size())
      .arg(when);
}

// Whether the folder the keep was made in still holds a raw of it: the roll
// is still there, whatever other folder holds its raws too.
bool heldWhereMade(const KeptEdits &kept) {
  return std::any_of(kept.raws.begin(), kept.raws.end(), [&](const auto &raw) {
    return !raw.second.isEmpty() && RawPrint::of(kept.folder + '/' + raw.first).matches(raw.second);
  });
}

}  // namespace

std::optional<QString> KeptOffers::open(const QString &folder, const std::vector<QString> &raws, const Json &now,
                                        const std::optional<QString> &notOffered) {
  clear();
  folder_ = folder;
  names_ = raws;
  for (const QString &raw : raws) raws_[raw] = RawPrint::of(folder + '/' + raw);
  KeptEdits::Found found = KeptEdits::all();
  for (const KeptEdits::Unreadable &bad : found.unreadable)
    if (KeptEdits::namedFor(bad.file, folder_, raws_)) problems_.push_back(bad);
  std::vector<KeptOffer> waiting;
  for (const KeptEdits &kept : found.readable) {
    if (!ours(kept)) continue;
    std::optional<KeptOffer> offer;
    try {
      offer = offerOf(kept, now);
    } catch (const std::exception &failure) {
      problems_.push_back({kept.file, QString::fromUtf8(failure.what())});
      continue;
    }
    const bool madeHere = KeptEdits::sameFolder(kept.folder, folder_);
    if (!madeHere) elsewhere_.emplace(kept.file, kept);
    // Equal to the roll: they go, where they were made; another folder of
    // the roll's raws may still want them.
    if (!offer && madeHere) KeptEdits::drop(kept.file);
    else if (offer && !offer->empty()) (notOffered ? waiting : offers_).push_back(*offer);
  }
  if (!waiting.empty()) return noteOf(waiting) + QStringLiteral("; ") + *notOffered;
  if (offers_.size() > 1) return noteOf(offers_) + QStringLiteral("; each is offered in turn");
  if (!offers_.empty()) return noteOf(offers_);
  return std::nullopt;
}

void KeptOffers::clear() {
  folder_.clear();
  names_.clear();
  raws_.clear();
  offers_.clear();
  problems_.clear();
  restored_.clear();
  elsewhere_.clear();
}

std::optional<KeptOffer> KeptOffers::takeFront() {
  if (offers_.empty()) return std::nullopt;
  KeptOffer offer = offers_.front();
  offers_.erase(offers_.begin());
  return offer;
}

void KeptOffers::review(const Json &now) {
  std::vector<KeptOffer> left;
  for (const KeptOffer &offer : offers_) {
    // Checked whole at the open: it reads again.
    std::optional<KeptOffer> fresh = offerOf(offer.kept, now);
    // Equal to the roll here, they go once it is saved.
    if (!fresh && !restored_.contains(offer.kept.file)) restored_ << offer.kept.file;
    if (fresh && !fresh->empty()) left.push_back(*fresh);
  }
  offers_ = std::move(left);
}

void KeptOffers::dropProblems() {
  for (const KeptEdits::Unreadable &bad : std::exchange(problems_, {})) KeptEdits::drop(bad.file);
}

void KeptOffers::dropRestored() {
  for (const QString &file : std::exchange(restored_, {})) settle(file);
}

void KeptOffers::settle(const QString &file) {
  // Restored in a copy while the folder they were made in still holds the
  // roll: it, or another copy, may want them still; this one is not offered
  // them again. Where the note cannot be written, they stay as they were:
  // offered here again rather than lost elsewhere. Restored where they were
  // made, or in the roll moved from there (its raws are no longer there: it
  // went to another disk by a copy and a removal), they are taken for good,
  // as nowhere else would they be offered.
  auto made = elsewhere_.find(file);
  if (made != elsewhere_.end() && heldWhereMade(made->second)) KeptEdits::noteRestored(file, folder_);
  else KeptEdits::drop(file);
}

bool KeptOffers::keep(const Json &base, const Json &now, KeptEdits::Why why, QString *failure) {
  if (failure) failure->clear();
  KeptEdits kept;
  kept.why = why;
  kept.folder = folder_;
  for (const auto &[raw, print] : raws_) kept.raws[raw] = print.picture;
  std::map<QString, Json> before;
  for (const Json &frame : member(base, "frames")) before[textMember(frame, "raw")] = frame;
  for (const Json &frame : member(now, "frames")) {
    QString raw = textMember(frame, "raw");
    auto was = before.find(raw);
    Json then = was == before.end() ? Json() : was->second;
    if (!sameFrame(then, frame)) kept.frames.push_back({raw, {then, frame}});
  }
  for (const char *key : KeptEdits::kChoiceKeys) {
    const Json &then = member(base, key), &mine = member(now, key);
    if (then != mine) kept.choices[key] = {then, mine};
  }
  if (kept.empty()) return true;
  if (!kept.keep(failure)) return false;
  // What this window restored is in the new keep.
  for (const QString &file : std::exchange(restored_, {})) settle(file);
  return true;
}

bool KeptOffers::sameRaw(const QString &name, const QString &print, const QString &keptFolder) const {
  auto mine = raws_.find(name);
  if (mine == raws_.end()) return false;
  // A raw that could not be read has no print: it is the same one only
  // where it was.
  if (mine->second.empty() && print.isEmpty()) return KeptEdits::sameFolder(keptFolder, folder_);
  return mine->second.matches(print);
}

bool KeptOffers::ours(const KeptEdits &kept) const {
  // Edits kept by an earlier version name only the folder.
  if (!kept.baseKnown) return KeptEdits::sameFolder(kept.folder, folder_);
  auto here = [&](const auto &raw) { return sameRaw(raw.first, raw.second, kept.folder); };
  if (!std::any_of(kept.raws.begin(), kept.raws.end(), here)) return false;
  if (KeptEdits::sameFolder(kept.folder, folder_)) return true;
  // Made in another folder, and not restored here yet: this roll is the
  // roll there moved, or a copy of it. A copy (a backup) is not offered
  // them while that folder still holds their raws and can save them; where
  // it cannot (a card, a read-only share), a copy is where they can be.
  if (kept.restoredAt(folder_)) return false;
  return !heldWhereMade(kept) || sessionWriteError(kept.folder).error != 0;
}

std::optional<KeptOffer> KeptOffers::offerOf(const KeptEdits &kept, const Json &now) const {
  KeptOffer offer{kept, {}, {}, {}, {}, {}};
  if (!KeptEdits::sameFolder(kept.folder, folder_)) offer.madeIn = kept.folder;
  for (const auto &[name, print] : kept.raws)
    if (sameRaw(name, print, kept.folder)) ++offer.rawsHere;
  std::map<QString, int> index;
  for (std::size_t i = 0; i < names_.size(); ++i) index[names_[i]] = static_cast<int>(i);
  bool elsewhere = false;  // a kept frame of a raw this roll does not have
  for (const KeptEdits::Frame &frame : kept.frames) {
    checkKeptFrame(frame.change.kept);
    auto at = index.find(frame.raw);
    auto print = kept.raws.find(frame.raw);
    bool here = at != index.end() &&
                (!kept.baseKnown || (print != kept.raws.end() && sameRaw(frame.raw, print->second, kept.folder)));
    if (!here) {
      elsewhere = true;
      continue;
    }
    const Json &mine = member(now, "frames")[static_cast<std::size_t>(at->second)];
    if (sameFrame(mine, frame.change.kept)) continue;
    (kept.baseKnown && sameFrame(mine, frame.change.base) ? offer.putBack : offer.changedSince).push_back(at->second);
  }
  for (const auto &[key, change] : kept.choices) {
    checkKeptChoice(key, change.kept);
    const Json &mine = member(now, key.c_str());
    if (mine == change.kept) continue;
    (kept.baseKnown && mine == change.base ? offer.choicesPutBack : offer.choicesChangedSince).push_back(key);
  }
  std::sort(offer.putBack.begin(), offer.putBack.end());
  std::sort(offer.changedSince.begin(), offer.changedSince.end());
  // Every kept value read whole, of a raw of this roll, and equal to the
  // roll's: nothing in them is lost when they go. Kept for raws this roll
  // does not have, they are left for those.
  if (offer.empty() && !elsewhere) return std::nullopt;
  return offer;
}

}  // namespace korvel
