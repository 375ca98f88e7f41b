#include "roll/roll.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <algorithm>
#include <array>
#include <cmath>

#include "common/counted.h"
#include "common/file_stem.h"
#include "common/fixed_text.h"
#include "native/native.h"
#include "roll/left_out_note.h"
#include "roll/roll_async.h"
#include "telemetry/telemetry.h"

namespace korvel {
namespace {

qint64 wholeSeconds(const QElapsedTimer &clock) { return clock.elapsed() / 1000; }

// "DNG" for "x.dng"; the whole name in capitals when it has no ".".
QString fileType(const QString &name) {
  int dot = name.lastIndexOf('.');
  return (dot < 0 ? name : name.mid(dot + 1)).toUpper();
}

// A cut refused or failed for the roll folder gone, told as `message`.
ExportFailure cutWithoutFolder(const QString &message) {
  return ExportFailure{message, QStringLiteral("Cannot cut the frames: the roll's folder is gone"),
                       QStringLiteral("Put the folder back where it was, or open the roll again where it is now")};
}

}  // namespace

Roll::Roll(QObject *parent) : QObject(parent) {
  saveTimer_.setSingleShot(true);
  saveTimer_.setInterval(kSaveDelayMs);
  connect(&saveTimer_, &QTimer::timeout, this, &Roll::saveSession);
  connect(this, &Roll::changed, this, &Roll::saveSoon);
  // A read-only window looks every few seconds whether its holder has ended,
  // to offer the roll to this one: a flock that is not waited for costs nothing.
  holdTimer_.setInterval(kHoldLookMs);
  connect(&holdTimer_, &QTimer::timeout, this, &Roll::lookAtHold);
}

Roll::~Roll() = default;

bool Roll::boxesChanged() const { return !cutBoxes_ || *cutBoxes_ != boxes_; }

void Roll::setBusy(const QString &title, const QString &step, double fraction) {
  busy_ = Busy{title, step, fraction};
  notify();
}

native::Progress Roll::progress() {
  QPointer<Roll> self(this);
  return [self](const QString &step, double fraction) {
    if (!self) return;
    self->setBusy(self->busy_ ? self->busy_->title : QString(), step, fraction);
  };
}

void Roll::passOn(std::exception_ptr failure) { telemetry().uncaught(failure); }

void Roll::endBusyOnFailure() {
  busy_.reset();
  notify();
  passOn(std::current_exception());
}

// ---- opening ---------------------------------------------------------------

QFuture<void> Roll::open(const QString &path) {
  // The roll on screen is written out first: its pending save must not land
  // on the new roll's folder or be lost.
  saveSession();
  // The roll is the folder the path leads to now, whatever a link on its
  // way leads to later: it is opened, followed, saved and kept by that name.
  const QString resolved = QFileInfo(path).canonicalFilePath();
  return readFolder(resolved.isEmpty() ? path : resolved);
}

QFuture<void> Roll::readFolder(const QString &path) {
  notice_.reset();
  error_.reset();
  QElapsedTimer clock;
  clock.start();
  setBusy(QStringLiteral("Opening ") + shortName(path), QStringLiteral("Reading the raws"), 0);

  auto promise = detail::newPromise<void>();
  detail::whenDone(native::openFolder(path, progress()), this, [this, path, clock, promise](QFuture<Json> done) {
    try {
      takeOpenReply(path, done.result());
    } catch (const KorvelError &failure) {
      // The message names the folder that failed to open, and may name the
      // files it holds: keep them from the report.
      const QStringList named = QStringList{path} + QDir(path).entryList(QDir::Files);
      if (!isOpen()) clearRoll();
      setScrubNames(named);
      telemetry().error(QStringLiteral("OpenFailed"), failure.message());
      // The roll that was open stays, with its step, as it was.
      detail::whenDone(isOpen() ? keepAfterFailedOpen() : detail::finished(), this,
                       [this, message = failure.message(), promise](QFuture<void> kept) {
                         try {
                           kept.waitForFinished();
                         } catch (...) {
                           endBusyOnFailure();
                           detail::fail(*promise, std::current_exception());
                           return;
                         }
                         error_ = message;
                         busy_.reset();
                         notify();
                         promise->finish();
                       });
      return;
    } catch (...) {
      endBusyOnFailure();
      detail::fail(*promise, std::current_exception());
      return;
    }
    detail::whenDone(restore(), this, [this, path, clock, promise](QFuture<void> restored) {
      try {
        restored.waitForFinished();
      } catch (...) {
        endBusyOnFailure();
        detail::fail(*promise, std::current_exception());
        return;
      }
      base_ = session();
      tellLeftOut();
      tellSessionKeeping();
      findKept();
      findStoppedExports();
      finishOpen(path, clock.elapsed());
      busy_.reset();
      notify();
      promise->finish();
    });
  });
  return promise->future();
}

void Roll::takeOpenReply(const QString &path, const Json &reply) {
  const Json &list = member(reply, "scans");
  if (!list.is_array()) throw FormatError("the reply's \"scans\" is not a list");
  std::vector<Scan> scans;
  for (const Json &item : list) {
    if (!item.is_object()) throw FormatError("a scan is not an object");
    scans.push_back(Scan{textMember(item, "name"), integerMember(item, "w"), integerMember(item, "h"),
                         Box::fromJson(member(item, "box"))});
  }
  LeftOut leftOut = LeftOut::of(reply);

  folder_ = path;
  scans_ = std::move(scans);
  leftOut_ = std::move(leftOut);
  int n = static_cast<int>(scans_.size());
  colourLock_ = false;
  boxes_.clear();
  for (const Scan &scan : scans_) boxes_.push_back(scan.box);
  cutBoxes_.reset();
  upright_.clear();
  edits_.clear();
  checked_.clear();
  for (int i = 0; i < n; ++i) checked_.insert(i);
  current_ = 0;
  picked_ = {0};
  anchor_ = 0;
  copiedColour_.reset();
  copiedBox_.reset();
  view_ = AdjustView::One;
  lastExport_.reset();
  exportFailure_.reset();
  toldFailure_.reset();
  exportRecordProblem_.reset();
  stoppedExports_.clear();
  exportDir_.reset();
  scanImages_.clear();
  ++opened_;
  newRenders();
  step_ = Step::Frames;
  saved_.reset();
  onDisk_.reset();
  unsaved_ = false;  // the edits that could not be saved were the roll before's
  told_ = SaveTrouble::None;
  keeping_ = Keeping::Kept;
  // The hold of the roll before goes first: opening the same folder again
  // must not find this window's own hold in the way.
  hold_.release();
  hold_ = RollHold::take(path);
  place_ = RollPlace::of(path);
  readOnly_ = hold_.heldElsewhere();
  kept_.clear();
  base_ = Json();
  if (readOnly_) holdTimer_.start();
  else holdTimer_.stop();
}

void Roll::clearRoll() {
  saveTimer_.stop();
  folder_.reset();
  place_ = RollPlace();
  scans_.clear();
  leftOut_ = {};
  boxes_.clear();
  cutBoxes_.reset();
  upright_.clear();
  edits_.clear();
  checked_.clear();
  current_ = 0;
  picked_ = {0};
  anchor_ = 0;
  copiedColour_.reset();
  copiedBox_.reset();
  lastExport_.reset();
  exportFailure_.reset();
  toldFailure_.reset();
  exportRecordProblem_.reset();
  stoppedExports_.clear();
  exportDir_.reset();
  colourLock_ = false;
  picking_ = false;
  scanImages_.clear();
  ++opened_;
  newRenders();
  step_ = Step::Open;
  saved_.reset();
  onDisk_.reset();
  unsaved_ = false;
  told_ = SaveTrouble::None;
  keeping_ = Keeping::Kept;
  hold_.release();
  readOnly_ = false;
  holdTimer_.stop();
  kept_.clear();
  base_ = Json();
  telemetry().setScrubNames({});
}

QFuture<void> Roll::keepAfterFailedOpen() {
  // The library keeps its roll through an open refused before it reads a
  // raw (a folder of no raw), and drops it once it has begun reading.
  lookWhere();
  try {
    native::follow(*folder_);
    return detail::finished();
  } catch (const KorvelError &) {
  }
  // It reads the roll again where it is, for its pictures and its cut;
  // every member of the model stays.
  const bool wasCut = cutBoxes_.has_value();
  const bool locked = colourLock_;
  const std::vector<Box> cutWith = cutBoxes_.value_or(std::vector<Box>());
  auto promise = detail::newPromise<void>();
  // Where it cannot be had again, the edits that are in no file yet go to
  // the state folder, which offers them where the roll is opened again.
  auto drop = [this] {
    keepAtEnd();
    clearRoll();
  };
  detail::whenDone(native::openFolder(*folder_, progress()), this,
                   [this, wasCut, locked, cutWith, promise, drop](QFuture<Json> done) {
    try {
      const Json reply = done.result();
      const Json &list = member(reply, "scans");
      bool same = list.is_array() && list.size() == scans_.size();
      for (std::size_t i = 0; same && i < scans_.size(); ++i) same = textMember(list[i], "name") == scans_[i].name;
      if (!same) {
        // Its raws changed meanwhile: the roll as the library has it now is
        // not the one shown, and none is shown.
        drop();
        promise->finish();
        return;
      }
    } catch (const KorvelError &) {
      // It cannot be read where it is either: nothing of it can be shown.
      drop();
      promise->finish();
      return;
    } catch (...) {
      detail::fail(*promise, std::current_exception());
      return;
    }
    colourLock_ = false;
    cutBoxes_.reset();
    newRenders();
    // A roll shown cut is cut again, with the boxes it was cut with, so that
    // its pictures and its export are there as before.
    auto afterCut = [this, locked, promise](QFuture<bool>) {
      if (!locked) {
        promise->finish();
        return;
      }
      detail::whenDone(native::setColourLock(true), this, [this, promise](QFuture<Json> set) {
        try {
          set.result();
          colourLock_ = true;
        } catch (const KorvelError &) {
        }
        promise->finish();
      });
    };
    if (!wasCut) {
      afterCut(detail::finished(true));
      return;
    }
    detail::whenDone(cut(cutWith), this, afterCut);
  });
  return promise->future();
}

void Roll::tellLeftOut() {
  QStringList raws;
  for (const Scan &scan : scans_) raws << scan.name;
  if (std::optional<QString> note = leftOutNote(leftOut_, raws)) addNote(*note);
}

void Roll::finishOpen(const QString &path, qint64 startedMs) {
  Q_UNUSED(path);
  setScrubNames();
  QStringList types;
  for (const Scan &scan : scans_) {
    QString type = fileType(scan.name);
    if (!types.contains(type)) types << type;
  }
  types.sort();
  telemetry().event(QStringLiteral("open_done"), Json{{"frames", scans_.size()},
                                                      {"raw", utf8(types.join(','))},
                                                      {"seconds", startedMs / 1000}});
}

QString Roll::shortName(const QString &folder) {
  const QString clean = QDir::cleanPath(folder);
  return clean.mid(clean.lastIndexOf('/') + 1);
}

void Roll::setScrubNames(const QStringList &more) {
  QStringList names = more;
  if (folder_) names << *folder_;
  if (exportDir_) names << *exportDir_;
  for (const Scan &scan : scans_) names << scan.name << fileStem(scan.name);
  telemetry().setScrubNames(names);
}

// ---- steps and framing -----------------------------------------------------

QFuture<void> Roll::go(Step step) {
  if (step != Step::Open && !isOpen()) return detail::finished();
  picking_ = false;
  if ((step == Step::Adjust || step == Step::Export) && boxesChanged()) {
    auto promise = detail::newPromise<void>();
    detail::whenDone(cut(boxes_), this, [this, step, promise](QFuture<bool> done) {
      try {
        if (done.result()) {
          step_ = step;
          notify();
        }
        promise->finish();
      } catch (...) {
        detail::fail(*promise, std::current_exception());
      }
    });
    return promise->future();
  }
  step_ = step;
  notify();
  return detail::finished();
}

QFuture<bool> Roll::cut(const std::vector<Box> &sent) {
  notice_.reset();
  error_.reset();
  toldFailure_.reset();
  // The raws are read where the roll folder is now; a folder gone is told in
  // the window's words, not by a raw the library cannot find.
  if (lookWhere() == RollPlace::State::Lost) {
    toldFailure_ = cutWithoutFolder(goneFrom(*folder_));
    error_ = toldFailure_->message;
    notify();
    return detail::finished(false);
  }
  setBusy(QStringLiteral("Cutting ") + counted(static_cast<qint64>(scans_.size()), QStringLiteral("frame")), QStringLiteral("Framing"), 0);
  QElapsedTimer clock;
  clock.start();

  // The boxes sent are the boxes recorded as cut: a box changed while the cut
  // runs stays changed, so the next step cuts again.
  std::vector<std::array<double, 5>> wire;
  for (const Box &box : sent) wire.push_back({box.rect().left, box.rect().top, box.rect().right, box.rect().bottom, box.angle()});

  auto promise = detail::newPromise<bool>();
  detail::whenDone(native::frame(wire, engine_, progress()), this, [this, sent, clock, promise](QFuture<Json> done) {
    try {
      Json reply = done.result();
      const Json &frames = member(reply, "frames");
      if (!frames.is_array() || frames.size() != scans_.size())
        throw FormatError("the reply's \"frames\" do not match the scans");
      std::vector<int> angles;
      for (const Json &frame : frames) angles.push_back(static_cast<int>(integerMember(frame, "rotate")));

      std::vector<Edit> edits;
      for (std::size_t i = 0; i < angles.size(); ++i) {
        if (i < edits_.size()) {
          int old = i < upright_.size() ? upright_[i] : 0;
          edits.push_back(edits_[i].turned(((angles[i] - old) % 360 + 360) % 360));
        } else {
          edits.push_back(Edit::upright(angles[i]));
        }
      }
      readEngines(reply);
      edits_ = std::move(edits);
      upright_ = std::move(angles);
      cutBoxes_ = sent;
      newRenders();
      qint64 turned = std::count_if(sent.begin(), sent.end(), [](const Box &b) { return b.angle() != 0; });
      telemetry().event(QStringLiteral("cut_done"),
                        Json{{"frames", scans_.size()}, {"turned", turned}, {"seconds", wholeSeconds(clock)}});
      busy_.reset();
      notify();
      promise->addResult(true);
      promise->finish();
    } catch (const KorvelError &failure) {
      const RollPlace::State where = lookWhere();
      // The folder moved while the cut read its raws: it is cut again where
      // it is now, which the library reads from now on.
      if (where == RollPlace::State::Moved) {
        // The user is told of the move, which the cut's start would clear.
        detail::whenDone(cut(sent), this, [this, moved = notice_, promise](QFuture<bool> again) {
          try {
            if (!notice_ && moved) {
              notice_ = moved;
              notify();
            }
            promise->addResult(again.result());
            promise->finish();
          } catch (...) {
            detail::fail(*promise, std::current_exception());
          }
        });
        return;
      }
      error_ = failure.message();
      // A folder that went while the cut read it: that is what the user is told.
      if (where == RollPlace::State::Lost) {
        toldFailure_ = cutWithoutFolder(goneFrom(*folder_) + QStringLiteral(" while its frames were cut"));
        error_ = toldFailure_->message;
      }
      telemetry().error(QStringLiteral("CutFailed"), failure.message());
      busy_.reset();
      notify();
      promise->addResult(false);
      promise->finish();
    } catch (...) {
      endBusyOnFailure();
      detail::fail(*promise, std::current_exception());
    }
  });
  return promise->future();
}

void Roll::readEngines(const Json &reply) {
  const Json &list = member(reply, "engines");
  if (!list.is_array()) throw FormatError("the reply's \"engines\" is not a list");
  std::vector<Engine> engines;
  for (const Json &item : list) {
    if (!item.is_object()) throw FormatError("an engine is not an object");
    boolMember(item, "adjustable");  // checked, not kept: the roll-wide value counts
    engines.push_back(Engine{textMember(item, "id"), textMember(item, "name"), textMember(item, "about")});
  }
  QString engine = textMember(reply, "engine");
  bool adjustable = boolMember(reply, "adjustable");
  engines_ = std::move(engines);
  engine_ = engine;
  adjustable_ = adjustable;
}

// ---- boxes -----------------------------------------------------------------

void Roll::setBox(int frame, const Box &box) {
  if (!inRange(frame)) return;
  boxes_[static_cast<std::size_t>(frame)] = box;
  notify();
}

void Roll::setAngle(double degrees) {
  if (!inRange(current_) || !std::isfinite(degrees)) return;
  Box &box = boxes_[static_cast<std::size_t>(current_)];
  box = box.withAngle(roundedTo(std::clamp(degrees, -45.0, 45.0), 2));
  notify();
}

void Roll::autoBox(std::optional<int> frame) {
  int i = frame.value_or(current_);
  if (!inRange(i)) return;
  boxes_[static_cast<std::size_t>(i)] = scans_[static_cast<std::size_t>(i)].box;
  notify();
}

void Roll::autoAll() {
  for (std::size_t i = 0; i < scans_.size(); ++i) boxes_[i] = scans_[i].box;
  notify();
}

void Roll::boxToAll() {
  if (!inRange(current_)) return;
  Box box = boxes_[static_cast<std::size_t>(current_)];
  std::fill(boxes_.begin(), boxes_.end(), box);
  notify();
}

void Roll::copyBox() {
  if (!inRange(current_)) return;
  copiedBox_ = boxes_[static_cast<std::size_t>(current_)];
  notice_ = QStringLiteral("Box of frame %1 copied").arg(current_ + 1);
  notify();
}

void Roll::pasteBox() {
  if (!copiedBox_ || !inRange(current_)) return;
  boxes_[static_cast<std::size_t>(current_)] = *copiedBox_;
  notify();
}

void Roll::nudgeBox(Nudge steps) {
  if (!inRange(current_)) return;
  const Scan &scan = scans_[static_cast<std::size_t>(current_)];
  if (scan.w <= 0 || scan.h <= 0) return;
  double step = 0.002 * static_cast<double>(std::max(scan.w, scan.h));
  double sx = step / static_cast<double>(scan.w);
  double sy = step / static_cast<double>(scan.h);
  Box &box = boxes_[static_cast<std::size_t>(current_)];
  const BoxRect &r = box.rect();
  double width = std::clamp(r.right - r.left + steps.dw * sx, 0.02, 1.0);
  double height = std::clamp(r.bottom - r.top + steps.dh * sy, 0.02, 1.0);
  double cx = std::clamp((r.left + r.right) / 2 + steps.dx * sx, 0.0, 1.0);
  double cy = std::clamp((r.top + r.bottom) / 2 + steps.dy * sy, 0.0, 1.0);
  box = box.withRect({cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2});
  notify();
}

// ---- selection -------------------------------------------------------------

void Roll::select(int frame) {
  if (!inRange(frame)) return;
  if (frame == current_ && picked_ == std::vector<int>{frame}) return;
  current_ = frame;
  anchor_ = frame;
  picked_ = {frame};
  notify();
}

void Roll::pick(int frame, bool shift, bool toggle) {
  if (!inRange(frame)) return;
  if (shift) {
    picked_.clear();
    for (int i = std::min(frame, anchor_); i <= std::max(frame, anchor_); ++i) picked_.push_back(i);
  } else if (toggle) {
    anchor_ = frame;
    auto found = std::find(picked_.begin(), picked_.end(), frame);
    if (found != picked_.end()) picked_.erase(found);
    else picked_.push_back(frame);
    if (picked_.empty()) picked_ = {frame};
    // When the frame is not picked afterwards, the first picked one is shown.
    if (std::find(picked_.begin(), picked_.end(), frame) == picked_.end()) frame = picked_.front();
  } else {
    picked_ = {frame};
    anchor_ = frame;
  }
  current_ = frame;
  notify();
}

void Roll::pickAll() {
  picked_.clear();
  for (int i = 0; i < static_cast<int>(scans_.size()); ++i) picked_.push_back(i);
  if (picked_.empty()) picked_ = {0};
  notify();
}

void Roll::dispose() {
  if (disposed_) return;
  saveSession();
  native::close();
  sessionEnded();
}

void Roll::sessionEnded() {
  holdTimer_.stop();
  hold_.release();
  disposed_ = true;
  disconnect(this, &Roll::changed, nullptr, nullptr);
}

}  // namespace korvel
