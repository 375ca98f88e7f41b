// Roll: the pictures of frames and raws, the slider and colour operations on
// the picked frames, the grey pick and the roll-wide settings.
#include <QPromise>
#include <QStringList>
#include <algorithm>

#include "edit/slider.h"
#include "native/native.h"
#include "roll/roll.h"
#include "roll/roll_async.h"
#include "telemetry/telemetry.h"

namespace korvel {

// ---- pictures --------------------------------------------------------------

Json Roll::editJson(const Edit &edit, bool sharpened) const {
  // The edit's own toJson is also given adjustable_, so the same Edit can serialise differently
  // once setEngine has changed that flag. The sharpen level goes in only when both the caller and
  // adjustable_ allow it.
  Json json = edit.toJson(adjustable_);
  if (sharpened && adjustable_) json["sharpen"] = utf8(sharpen_);
  return json;
}

// Called when something outside the render key changes what a picture looks like. Clearing
// pending_ makes the next request start a new native call instead of joining an outdated one.
// Calls still running carry the old number in their key, so when they end they cannot remove an
// entry of the new generation.
void Roll::newRenders() {
  ++generation_;
  renders_.clear();
  pending_.clear();
}

// Answers from the cache, else joins an identical request still in flight, else starts a native
// call through limiter_. A joined request keeps the urgency it was started with.
QFuture<QByteArray> Roll::render(int frame, const Edit &edit, int size, bool sharpened, bool urgent) {
  // adjustable_ affects the picture but is not part of the key, so a change to it must go with
  // newRenders(). The sharpen level counts only for sharpened pictures; the others stay valid when
  // it changes.
  QString key = QStringList{QString::number(generation_), QString::number(frame), edit.key(),
                            sharpened ? sharpen_ : QString(), QString::number(size)}
                    .join('|');
  if (std::optional<QByteArray> cached = renders_.take(key)) {
    QPromise<QByteArray> ready;
    ready.start();
    ready.addResult(*cached);
    ready.finish();
    return ready.future();
  }
  if (auto inFlight = pending_.find(key); inFlight != pending_.end()) return inFlight.value();

  int generation = generation_;
  // Built now rather than inside the queued task, so the request matches its key even if sharpen_
  // or adjustable_ changes while it waits its turn.
  Json json = editJson(edit, sharpened);
  auto promise = detail::newPromise<QByteArray>();
  // Must come before the continuation is attached, because that continuation is what removes the
  // entry.
  pending_.insert(key, promise->future());
  detail::whenDone(
      limiter_.run(urgent, [frame, json, size] { return native::preview(frame, json, size); }), this,
      [this, key, generation, promise](QFuture<QByteArray> done) {
        // Removed on failure too, so the next request for this picture tries again.
        pending_.remove(key);
        try {
          QByteArray bytes = done.result();
          // A picture of an earlier generation (another cut, engine or lock)
          // is handed to its callers but not kept.
          if (generation == generation_) renders_.put(key, bytes);
          promise->addResult(bytes);
          promise->finish();
        } catch (...) {
          detail::fail(*promise, std::current_exception());
        }
      });
  return promise->future();
}

// Keeps the future itself, so callers during and after the load share one native call. The key has
// no generation: edits, engine and colour lock are not passed to scanPreview. Sizes above 600 are
// run as urgent; 600 itself is not.
QFuture<QByteArray> Roll::scanImage(int scan, int size) {
  QString key = QString::number(scan) + '|' + QString::number(size);
  if (auto known = scanImages_.find(key); known != scanImages_.end()) return known.value();
  QFuture<QByteArray> request =
      limiter_.run(size > 600, [scan, size] { return native::scanPreview(scan, size); });
  scanImages_.insert(key, request);
  return request;
}

// ---- sliders and colour ----------------------------------------------------

void Roll::editPicked(const std::function<Edit(const Edit &)> &change) {
  // Picked indices outside edits_ are skipped, and listeners are told once after the whole loop,
  // not per frame.
  for (int frame : picked_)
    if (frame >= 0 && frame < static_cast<int>(edits_.size()))
      edits_[static_cast<std::size_t>(frame)] = change(edits_[static_cast<std::size_t>(frame)]);
  notify();
}

void Roll::stepSlider(const QString &id, int clicks) {
  if (!adjustable_) return;
  const Slider *slider = Slider::find(id);
  if (slider == nullptr) return;
  // The step is relative and clamped for each frame by itself, so frames can lose their distance
  // at the end of the range: with a limit of 10, frames at 9 and 4 stepped by 3 end at 10 and 7.
  editPicked([&](const Edit &edit) {
    return edit.withClicks(id, std::clamp(edit[id] + clicks, -slider->limit, slider->limit));
  });
}

// The value shared by the picked frames: 2 and 2 give 2, while 2 and 3 give nullopt. An empty pick
// gives nullopt as well, and an index outside edits_ counts as 0.
std::optional<int> Roll::pickedValue(const QString &id) const {
  std::optional<int> value;
  for (int frame : picked_) {
    int clicks = frame >= 0 && frame < static_cast<int>(edits_.size()) ? edits_[static_cast<std::size_t>(frame)][id] : 0;
    if (value && *value != clicks) return std::nullopt;
    value = clicks;
  }
  return value;
}

// Without an argument the picked frames are reset. Each edit is replaced as a whole, keeping only
// the angle recorded in upright_, or 0 where none is recorded.
void Roll::reset(std::optional<int> frame) {
  std::vector<int> frames = frame ? std::vector<int>{*frame} : picked_;
  for (int i : frames) {
    if (i < 0 || i >= static_cast<int>(edits_.size())) continue;
    int angle = i < static_cast<int>(upright_.size()) ? upright_[static_cast<std::size_t>(i)] : 0;
    edits_[static_cast<std::size_t>(i)] = Edit::upright(angle);
  }
  notify();
}

void Roll::copyColour() {
  if (current_ < 0 || current_ >= static_cast<int>(edits_.size())) return;
  // The whole edit is stored; withColourOf selects the colour part when pasting. Later changes to
  // the source frame do not reach this copy.
  copiedColour_ = edits_[static_cast<std::size_t>(current_)];
  notice_ = QStringLiteral("Colour of frame %1 copied").arg(current_ + 1);
  notify();
}

void Roll::pasteColour() {
  if (!copiedColour_) return;
  Edit copied = *copiedColour_;
  editPicked([&](const Edit &edit) { return edit.withColourOf(copied); });
}

// ---- grey pick -------------------------------------------------------------

const QString Roll::kAlreadyNeutral =
    QStringLiteral("That spot is already neutral: the colour sliders stay as they are.");

void Roll::setPicking(bool on) {
  picking_ = on;
  notify();
}

QFuture<void> Roll::pickNeutral(double x, double y) {
  // balancing_ allows one pick at a time; a second one returns an already finished future and
  // changes nothing.
  if (!adjustable_ || balancing_) return detail::finished();
  int frame = current_;
  if (frame < 0 || frame >= static_cast<int>(edits_.size())) return detail::finished();
  // Serves both as the edit sent to the native call and as the baseline from which the shift for
  // the other frames is measured.
  Edit before = edits_[static_cast<std::size_t>(frame)];
  // Fixed at the start, so changing the selection while the call runs does not alter which frames
  // move. The current frame is left out because it receives the absolute result.
  std::vector<int> others;
  for (int i : picked_)
    if (i != frame) others.push_back(i);
  balancing_ = true;
  picking_ = false;
  notice_.reset();
  error_.reset();
  notify();

  auto promise = detail::newPromise<void>();
  detail::whenDone(
      native::pickNeutral(frame, editJson(before), x, y), this,
      [this, frame, before, others, promise](QFuture<Json> done) {
        try {
          Json reply = done.result();
          // The two arrays are paired by index: cr takes red, mg takes green and yb takes blue.
          static const char *colourIds[3] = {"cr", "mg", "yb"};
          static const char *replyKeys[3] = {"red", "green", "blue"};
          int picked[3];
          for (int c = 0; c < 3; ++c) picked[c] = static_cast<int>(integerMember(reply, replyKeys[c]));
          bool atLimit = boolMember(reply, "at_limit");
          bool unmoved = true;
          for (int c = 0; c < 3; ++c) unmoved = unmoved && before[QString::fromLatin1(colourIds[c])] == picked[c];

          auto &edits = edits_;
          if (frame < static_cast<int>(edits.size())) {
            // Read afresh instead of using `before`, so changes made to other sliders during the
            // call survive.
            Edit edit = edits[static_cast<std::size_t>(frame)];
            for (int c = 0; c < 3; ++c) edit = edit.withClicks(QString::fromLatin1(colourIds[c]), picked[c]);
            edits[static_cast<std::size_t>(frame)] = edit;
          }
          // The other picked frames move by the same amount.
          for (int i : others) {
            if (i < 0 || i >= static_cast<int>(edits.size())) continue;
            Edit edit = edits[static_cast<std::size_t>(i)];
            for (int c = 0; c < 3; ++c) {
              QString id = QString::fromLatin1(colourIds[c]);
              const Slider *slider = Slider::find(id);
              // If the sampled frame went from 2 to 5, a frame at 4 goes to 7, or to the slider's
              // limit if that is lower.
              int moved = edit[id] + (picked[c] - before[id]);
              edit = edit.withClicks(id, std::clamp(moved, -slider->limit, slider->limit));
            }
            edits[static_cast<std::size_t>(i)] = edit;
          }
          if (atLimit) notice_ = QStringLiteral("A colour slider reached its end: the spot is as grey as the sliders go.");
          // A pick that moves no slider changes nothing on screen: say so,
          // or the user cannot tell that it worked.
          else if (unmoved)
            notice_ = kAlreadyNeutral;
          balancing_ = false;
          notify();
          promise->finish();
        } catch (const KorvelError &failure) {
          // A KorvelError is reported through error_ and the future still finishes normally; other
          // exceptions reach the caller through the promise.
          error_ = failure.message();
          telemetry().error(QStringLiteral("Error"), QStringLiteral("white balance pick: ") + failure.message());
          balancing_ = false;
          notify();
          promise->finish();
        } catch (...) {
          balancing_ = false;
          notify();
          passOn(std::current_exception());
          detail::fail(*promise, std::current_exception());
        }
      });
  return promise->future();
}

// ---- roll-wide settings ----------------------------------------------------

QFuture<void> Roll::setEngine(const QString &id) {
  // Without cut boxes, or when the engine is already active, nothing is sent.
  if (id == engine_ || !cutBoxes_) return detail::finished();
  error_.reset();
  QString name = id;
  for (const Engine &engine : engines_)
    if (engine.id == id) {
      name = engine.name;
      break;
    }
  setBusy(QStringLiteral("Switching to ") + name, QStringLiteral("Scene balance"), 0);

  auto promise = detail::newPromise<void>();
  detail::whenDone(native::setEngine(id, progress()), this, [this, id, promise](QFuture<Json> done) {
    try {
      Json reply = done.result();
      // The engine named in the reply is stored, not the requested id.
      QString engine = textMember(reply, "engine");
      bool adjustable = boolMember(reply, "adjustable");
      engine_ = engine;
      adjustable_ = adjustable;
      // Comes after adjustable_ is set, since pictures made under the old engine no longer apply.
      newRenders();
      telemetry().event(QStringLiteral("engine"), Json{{"engine", utf8(engine)}});
    } catch (const KorvelError &failure) {
      error_ = failure.message();
      telemetry().error(QStringLiteral("Error"), QStringLiteral("engine ") + id + QStringLiteral(": ") + failure.message());
    } catch (...) {
      endBusyOnFailure();
      detail::fail(*promise, std::current_exception());
      return;
    }
    busy_.reset();
    notify();
    promise->finish();
  });
  return promise->future();
}

QFuture<void> Roll::setColourLock(bool on) {
  if (on == colourLock_) return detail::finished();
  error_.reset();
  auto promise = detail::newPromise<void>();
  detail::whenDone(native::setColourLock(on), this, [this, on, promise](QFuture<Json> done) {
    try {
      // The value is not needed, but result() rethrows a failed call, which leaves colourLock_ and
      // the cached pictures as they were.
      done.result();
      colourLock_ = on;
      newRenders();
      telemetry().event(QStringLiteral("colour_lock"), Json{{"on", on}});
    } catch (const KorvelError &failure) {
      error_ = failure.message();
      telemetry().error(QStringLiteral("Error"), QStringLiteral("colour lock: ") + failure.message());
    } catch (...) {
      notify();
      passOn(std::current_exception());
      detail::fail(*promise, std::current_exception());
      return;
    }
    notify();
    promise->finish();
  });
  return promise->future();
}

void Roll::setSharpen(const QString &level) {
  // No newRenders() is needed, because the level is part of the key of sharpened pictures.
  sharpen_ = level;
  notify();
}

void Roll::setOriginal(bool on) {
  if (on == original_) return;
  original_ = on;
  notify();
}

void Roll::setView(AdjustView view) {
  view_ = view;
  notify();
}

}  // namespace korvel
