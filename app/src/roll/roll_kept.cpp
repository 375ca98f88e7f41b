// Roll: the edits a window could not save in the roll, kept in the user's
// state folder (kept_edits.h) and offered at the open (kept_offers.h): a
// restore puts back only what the roll has not changed since, unless the
// user chooses the kept edits over the roll's changes too.
#include <QFileInfo>
#include <algorithm>

#include "common/listed.h"
#include "roll/roll.h"
#include "roll/roll_async.h"

namespace korvel {

void Roll::findKept() {
  std::vector<QString> raws;
  for (const Scan &scan : scans_) raws.push_back(scan.name);
  // A window that cannot save the roll only tells them: restored here they
  // would be in no file either. Told once the open knows whether the
  // folder can be written.
  std::optional<QString> notOffered;
  if (keeping_ == Keeping::NotWritable)
    notOffered = QStringLiteral("the roll's folder cannot be written, so they are offered where the roll can be "
                                "saved: copy its folder to a disk that can be written and open the copy");
  else if (readOnly_)
    notOffered = QStringLiteral("they are offered once a window can save the roll");
  // The open has just taken the roll as it is now for its base.
  if (std::optional<QString> note = kept_.open(*folder_, raws, base_, notOffered)) addNote(*note);
}

void Roll::dropKeptProblems() {
  kept_.dropProblems();
  // Nothing of the session changed: no save is scheduled.
  notifyQuietly();
}

void Roll::leaveKeptProblems() {
  kept_.leaveProblems();
  notifyQuietly();
}

QFuture<void> Roll::restoreKept(bool overChangedSince) {
  std::optional<KeptOffer> taken = kept_.takeFront();
  if (!taken) return detail::finished();
  const KeptOffer &offer = *taken;
  if (!QFileInfo::exists(offer.kept.file)) {
    // Another window restored or discarded them meanwhile.
    notice_ = QStringLiteral(
                  "The edits made on %1 could not be restored (they are gone from %2); the roll's saved "
                  "edits are shown")
                  .arg(offer.when(), offer.kept.file);
    kept_.review(session());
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
    kept_.review(session());
    notify();
    return detail::finished();
  }
  std::map<QString, const Json *> keptFrames;
  for (const KeptEdits::Frame &frame : offer.kept.frames) keptFrames[frame.raw] = &frame.change.kept;
  Json file = session();
  for (int frame : frames)
    file["frames"][static_cast<std::size_t>(frame)] = *keptFrames.at(scans_[static_cast<std::size_t>(frame)].name);
  TakenFrames put = takeFrames(file);  // every frame was checked at the open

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
  kept_.restored(offer.kept.file);
  newRenders();

  QString told = QStringLiteral("Restored the edits of %1 made on %2").arg(KeptOffer::named(frames, choices), offer.when());
  if (!offer.changedSince.empty() || !offer.choicesChangedSince.empty())
    told += overChangedSince
                ? QStringLiteral(", over the roll's changes since")
                : QStringLiteral("; the roll's own edits of %1, changed since, stay").arg(offer.changedSinceText());
  for (const QString &reset : put.resetBoxes) told += QStringLiteral("; ") + reset;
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
      if (engine && engine_ != *engine) refused << KeptOffer::choiceName("engine");
      if (lock && colourLock_ != *lock) refused << KeptOffer::choiceName("colour_lock");
      QString said = told;
      if (!refused.isEmpty()) {
        kept_.unrestored(kept);
        said += QStringLiteral("; %1 could not be set: kept for the next open").arg(listed(refused));
      }
      finishRestore(said);
      promise->finish();
    });
  });
  return promise->future();
}

void Roll::finishRestore(const QString &told) {
  // The offers left may now be in the roll, or changed in it since.
  kept_.review(session());
  // Told as the save went: a roll that refuses it keeps its badge, and the
  // edits stay kept until a save takes them.
  saveSession();
  notice_ = told + (unsaved() ? QStringLiteral("; they are not saved in the roll yet (%1)").arg(saveError_)
                              : QStringLiteral("; they are saved in the roll now"));
  notify();
}

void Roll::discardKept() {
  std::optional<KeptOffer> offer = kept_.takeFront();
  if (!offer) return;
  KeptEdits::drop(offer->kept.file);
  notice_ = QStringLiteral("The edits made on %1 were discarded; the roll's saved edits are shown").arg(offer->when());
  kept_.review(session());
  notify();
}

}  // namespace korvel
