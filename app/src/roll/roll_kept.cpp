// Roll: the edits a window could not save in the roll, kept in the user's
// state folder (kept_edits.h). A window keeps what it changed since it last
// read or saved roll.json, with what the file held then; the open of a roll
// finds what was kept for it by its raws, wherever the roll was then; and a
// restore puts back only what the roll has not changed since, unless the
// user chooses the kept edits over the roll's changes too.
#include <QFileInfo>
#include <algorithm>

#include "common/counted.h"
#include "common/listed.h"
#include "roll/frame_list.h"
#include "roll/raw_print.h"
#include "roll/roll.h"
#include "roll/roll_async.h"

namespace korvel {
namespace {

// "frames 2 and 5, “Sharpen” and the export formats"
QString listOf(const std::vector<int> &frames, const std::vector<std::string> &choices) {
  QStringList parts;
  if (!frames.empty()) parts << frameList(frames);
  for (const std::string &key : choices) parts << Roll::choiceName(key);
  return listed(parts);
}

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

}  // namespace

QString Roll::choiceName(const std::string &key) {
  if (key == "engine") return QStringLiteral("the engine");
  if (key == "colour_lock") return QStringLiteral("\u201COne colour\u201D");
  if (key == "sharpen") return QStringLiteral("\u201CSharpen\u201D");
  if (key == "formats") return QStringLiteral("the export formats");
  if (key == "export_dir") return QStringLiteral("the export folder");
  return qtext(key);
}

QString Roll::KeptOffer::what() const {
  std::vector<std::string> choices = choicesPutBack;
  choices.insert(choices.end(), choicesChangedSince.begin(), choicesChangedSince.end());
  std::sort(choices.begin(), choices.end());
  QString edited = frames() > 0 ? counted(frames(), QStringLiteral("frame")) : QString();
  if (!choices.empty()) edited += (edited.isEmpty() ? QString() : QStringLiteral(" and of ")) + listOf({}, choices);
  return QStringLiteral("Edits of %1 made on %2 could not be saved in the roll").arg(edited, when());
}

QString Roll::KeptOffer::putBackText() const { return listOf(putBack, choicesPutBack); }
QString Roll::KeptOffer::changedSinceText() const { return listOf(changedSince, choicesChangedSince); }

KeptEdits Roll::changesSinceBase(KeptEdits::Why why) const {
  KeptEdits kept;
  kept.why = why;
  kept.folder = *folder_;
  kept.raws = raws_;
  Json now = session();
  std::map<QString, Json> base;
  for (const Json &frame : member(base_, "frames")) base[textMember(frame, "raw")] = frame;
  for (const Json &frame : now["frames"]) {
    QString raw = textMember(frame, "raw");
    auto was = base.find(raw);
    Json before = was == base.end() ? Json() : was->second;
    if (!sameFrame(before, frame)) kept.frames.push_back({raw, {before, frame}});
  }
  for (const char *key : KeptEdits::kChoiceKeys) {
    const Json &before = member(base_, key), &mine = member(now, key);
    if (before != mine) kept.choices[key] = {before, mine};
  }
  return kept;
}

bool Roll::keepChanges(KeptEdits::Why why) {
  KeptEdits changes = changesSinceBase(why);
  if (changes.empty()) return true;
  if (!changes.keep()) return false;
  // What this window restored is in the new keep.
  for (const QString &file : std::exchange(keptRestored_, {})) KeptEdits::drop(file);
  return true;
}

bool Roll::sameRaw(const QString &name, const QString &print, const QString &keptFolder) const {
  auto mine = raws_.find(name);
  if (mine == raws_.end()) return false;
  // A raw that could not be read has no print: it is the same one only
  // where it was.
  if (mine->second.isEmpty() && print.isEmpty()) return KeptEdits::sameFolder(keptFolder, *folder_);
  return mine->second == print;
}

std::optional<Roll::KeptOffer> Roll::offerOf(const KeptEdits &kept, const Json &now) const {
  KeptOffer offer{kept, {}, {}, {}, {}};
  std::map<QString, int> index;
  for (std::size_t i = 0; i < scans_.size(); ++i) index[scans_[i].name] = static_cast<int>(i);
  bool elsewhere = false;  // a kept frame of a raw this roll does not have
  for (const KeptEdits::Frame &frame : kept.frames) {
    checkFrame(frame.change.kept);
    auto at = index.find(frame.raw);
    auto print = kept.raws.find(frame.raw);
    bool here = at != index.end() &&
                (!kept.baseKnown || (print != kept.raws.end() && sameRaw(frame.raw, print->second, kept.folder)));
    if (!here) {
      elsewhere = true;
      continue;
    }
    const Json &mine = now["frames"][static_cast<std::size_t>(at->second)];
    if (sameFrame(mine, frame.change.kept)) continue;
    (kept.baseKnown && sameFrame(mine, frame.change.base) ? offer.putBack : offer.changedSince).push_back(at->second);
  }
  for (const auto &[key, change] : kept.choices) {
    checkChoice(key, change.kept);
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

void Roll::findKept() {
  keptOffers_.clear();
  raws_.clear();
  for (const Scan &scan : scans_) raws_[scan.name] = rawPrint(*folder_ + '/' + scan.name);
  KeptEdits::Found found = KeptEdits::all();
  QStringList notes;
  auto unreadable = [&notes](const QString &why, const QString &file) {
    notes << QStringLiteral("Kept edits of this roll could not be read (%1) and were left as they are: %2")
                 .arg(why, file);
  };
  for (const KeptEdits::Unreadable &bad : found.unreadable)
    if (KeptEdits::namedFor(bad.file, *folder_, raws_)) unreadable(bad.why, bad.file);
  // The open has just taken the roll as it is now for its base.
  const Json &now = base_;
  for (const KeptEdits &kept : found.readable) {
    // Edits kept by an earlier version name only the folder.
    bool ours = kept.baseKnown
                    ? std::any_of(kept.raws.begin(), kept.raws.end(),
                                  [&](const auto &raw) { return sameRaw(raw.first, raw.second, kept.folder); })
                    : KeptEdits::sameFolder(kept.folder, *folder_);
    if (!ours) continue;
    std::optional<KeptOffer> offer;
    try {
      offer = offerOf(kept, now);
    } catch (const std::exception &failure) {
      unreadable(QString::fromUtf8(failure.what()), kept.file);
      continue;
    }
    if (!offer) {
      KeptEdits::drop(kept.file);
    } else if (readOnly_ && !offer->empty()) {
      // Restored here they would be in no file either, and another
      // window's edits may still come: they wait for a window that saves.
      notes << offer->what() + QStringLiteral("; they are offered once a window can save the roll");
    } else if (!offer->empty()) {
      keptOffers_.push_back(*offer);
      notes << offer->what();
    }
  }
  if (!notes.isEmpty()) addNote(notes.join(QStringLiteral(". ")));
}

void Roll::reviewKept() {
  Json now = session();
  std::vector<KeptOffer> left;
  for (const KeptOffer &offer : keptOffers_) {
    // Checked whole at the open: it reads again.
    std::optional<KeptOffer> fresh = offerOf(offer.kept, now);
    // Equal to the roll here, they go once it is saved.
    if (!fresh && !keptRestored_.contains(offer.kept.file)) keptRestored_ << offer.kept.file;
    if (fresh && !fresh->empty()) left.push_back(*fresh);
  }
  keptOffers_ = std::move(left);
}

QFuture<void> Roll::restoreKept(bool overChangedSince) {
  if (keptOffers_.empty()) return detail::finished();
  KeptOffer offer = keptOffers_.front();
  keptOffers_.erase(keptOffers_.begin());
  if (!QFileInfo::exists(offer.kept.file)) {
    // Another window restored or discarded them meanwhile.
    notice_ = QStringLiteral(
                  "The edits made on %1 could not be restored (they are gone from %2); the roll's saved "
                  "edits are shown")
                  .arg(offer.when(), offer.kept.file);
    reviewKept();
    notify();
    return detail::finished();
  }
  std::vector<int> frames = offer.putBack;
  std::vector<std::string> choices = offer.choicesPutBack;
  if (overChangedSince) {
    frames.insert(frames.end(), offer.changedSince.begin(), offer.changedSince.end());
    std::sort(frames.begin(), frames.end());
    choices.insert(choices.end(), offer.choicesChangedSince.begin(), offer.choicesChangedSince.end());
  }
  if (frames.empty() && choices.empty()) {
    // The roll's own edits were chosen over every kept one: nothing is put
    // back, and they go as the user chose.
    KeptEdits::drop(offer.kept.file);
    notice_ = QStringLiteral(
                  "The roll's own edits of %1, changed since the edits made on %2, stay; those edits were "
                  "discarded")
                  .arg(offer.changedSinceText(), offer.when());
    reviewKept();
    notify();
    return detail::finished();
  }
  std::map<QString, const Json *> keptFrames;
  for (const KeptEdits::Frame &frame : offer.kept.frames) keptFrames[frame.raw] = &frame.change.kept;
  Json file = session();
  for (int frame : frames)
    file["frames"][static_cast<std::size_t>(frame)] = *keptFrames.at(scans_[static_cast<std::size_t>(frame)].name);
  TakenFrames taken = takeFrames(file);  // every frame was checked at the open

  std::optional<QString> engine;
  std::optional<bool> lock;
  for (const std::string &key : choices) {
    const Json &value = offer.kept.choices.at(key).kept;
    if (key == "engine")
      engine = qtext(value.get<std::string>());
    else if (key == "colour_lock")
      lock = value.get<bool>();
    else if (key == "sharpen")
      sharpen_ = qtext(value.get<std::string>());
    else if (key == "export_dir")
      exportDir_ = value.is_null() ? std::nullopt : std::optional(qtext(value.get<std::string>()));
    else if (key == "formats") {
      formats_.clear();
      for (const Json &format : value) formats_ << qtext(format.get<std::string>());
    }
  }
  // Before the cut, the engine is only the one the cut asks for.
  if (engine && !cutBoxes_) engine_ = *std::exchange(engine, std::nullopt);
  setScrubNames();
  keptRestored_ << offer.kept.file;
  newRenders();

  QString told = QStringLiteral("Restored the edits of %1 made on %2").arg(listOf(frames, choices), offer.when());
  if (!offer.changedSince.empty() || !offer.choicesChangedSince.empty())
    told += overChangedSince
                ? QStringLiteral(", over the roll's changes since")
                : QStringLiteral("; the roll's own edits of %1, changed since, stay").arg(offer.changedSinceText());
  for (const QString &reset : taken.resetBoxes) told += QStringLiteral("; ") + reset;
  if (!engine && !lock) {
    finishRestore(told);
    return detail::finished();
  }
  auto promise = detail::newPromise<void>();
  QFuture<void> engineSet = engine ? setEngine(*engine) : detail::finished();
  QString kept = offer.kept.file;
  detail::whenDone(engineSet, this, [this, engine, lock, told, kept, promise](QFuture<void>) {
    QFuture<void> lockSet = lock ? setColourLock(*lock) : detail::finished();
    detail::whenDone(lockSet, this, [this, engine, lock, told, kept, promise](QFuture<void>) {
      // The library may refuse either (its error is shown): the kept edits
      // stay, and offer it again at the next open.
      QStringList refused;
      if (engine && engine_ != *engine) refused << choiceName("engine");
      if (lock && colourLock_ != *lock) refused << choiceName("colour_lock");
      QString said = told;
      if (!refused.isEmpty()) {
        keptRestored_.removeAll(kept);
        said +=
            QStringLiteral("; %1 could not be set: kept for the next open").arg(refused.join(QStringLiteral(" and ")));
      }
      finishRestore(said);
      promise->finish();
    });
  });
  return promise->future();
}

void Roll::finishRestore(const QString &told) {
  // The offers left may now be in the roll, or changed in it since.
  reviewKept();
  // Told as the save went: a roll that refuses it keeps its badge, and the
  // edits stay kept until a save takes them.
  saveSession();
  notice_ = told + (unsaved() ? QStringLiteral("; they are not saved in the roll yet (%1)").arg(saveError_)
                              : QStringLiteral("; they are saved in the roll now"));
  notify();
}

void Roll::discardKept() {
  if (keptOffers_.empty()) return;
  KeptOffer offer = keptOffers_.front();
  keptOffers_.erase(keptOffers_.begin());
  KeptEdits::drop(offer.kept.file);
  notice_ = QStringLiteral("The edits made on %1 were discarded; the roll's saved edits are shown").arg(offer.when());
  reviewKept();
  notify();
}

}  // namespace korvel
