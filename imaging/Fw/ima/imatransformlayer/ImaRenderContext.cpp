/*
 * Tracks one render's progress, errors and state under a single lock. Work is announced with
 * addWork() in Init, allWorkAdded() opens Running, workers report through workDone(), and
 * allWorkDone() settles the final state. Each work call decides under the lock whether it is
 * refused, and throws or notifies only after leaving it. A second lock puts progress deliveries in
 * order.
 */
#include "ImaRenderContext.h"

#include "DroskMutexLock.h"
#include "ImaError.h"

namespace ima_render_context {

const char *const kImaRenderContextFile = "ImaRenderContext";

// Which error a work call raises, decided under the lock and thrown after it
// is left.
struct Refusal {
  std::uint32_t code = 0;
  // Null means that the call may go on; raiseRefusal() and the work calls test this field, not the
  // code.
  const char *text = nullptr;
  std::int32_t line = 0;
};

void raiseRefusal(const Refusal &refusal) {
  if (refusal.text != nullptr) throw ImaError(refusal.code, refusal.text, kImaRenderContextFile, refusal.line);
}

// A work call may go on only in the state it belongs to; after a
// cancellation request it raises the cancellation error instead.
Refusal refusalFor(ImaRenderContext::State state, ImaRenderContext::State wanted, const char *cancelled,
                   const char *invalid, std::int32_t line) {
  if (state == ImaRenderContext::CancelRequested) return {204, cancelled, line};
  // Other states get code 3, so once an error has moved the render to Failed, the next workDone()
  // of any worker raises it.
  if (state != wanted) return {3, invalid, line};
  return {};
}

}  // namespace ima_render_context

using ima_render_context::Refusal;
using ima_render_context::raiseRefusal;
using ima_render_context::refusalFor;

ImaRenderContext::ImaRenderContext() = default;

ImaRenderContext::~ImaRenderContext() = default;

void ImaRenderContext::addWork(int amount) {
  Refusal refusal;
  {
    DroskMutexLock hold(&lock);
    refusal = refusalFor(state, Init, "Render cancelled during init state", "Invalid rendering state for addWork",
                         __LINE__);
    if (refusal.text == nullptr) expectedWork += static_cast<std::uint32_t>(amount);
  }
  raiseRefusal(refusal);
}

void ImaRenderContext::allWorkAdded() {
  Refusal refusal;
  {
    DroskMutexLock hold(&lock);
    refusal = refusalFor(state, Init, "Render cancelled at completion of init state",
                         "Invalid rendering state for allWorkAdded", __LINE__);
    if (refusal.text == nullptr) state = Running;
  }
  // Raised before the notification, so a refused call does not reach onAllWorkAdded().
  raiseRefusal(refusal);
  onAllWorkAdded();
}

void ImaRenderContext::workDone(int amount) {
  Refusal refusal;
  bool rose = false;
  std::uint32_t percent = 0;
  {
    DroskMutexLock hold(&lock);
    refusal = refusalFor(state, Running, "Render cancelled in progress", "Invalid rendering state for workDone",
                         __LINE__);
    if (refusal.text == nullptr) {
      workCompleted += static_cast<std::uint32_t>(amount);
      // percentDone() takes the same lock again, so this call needs a mutex that its holder may
      // re-enter.
      percent = percentDone();
      // Small steps often leave the whole percentage unchanged, and then nothing is delivered.
      if (percent > lastPercent) {
        lastPercent = percent;
        rose = true;
      }
    }
  }
  raiseRefusal(refusal);
  if (!rose) return;
  // Two workers may leave the lock in either order; the later of two rises
  // must not be delivered before the earlier, so a value already passed by
  // another delivery is not delivered at all.
  DroskMutexLock deliver(&progressLock);
  // If one worker rises to 40 and another to 50, and the 50 is delivered first, the 40 is dropped
  // here.
  if (percent <= deliveredPercent) return;
  deliveredPercent = percent;
  onProgress(percent);
}

unsigned ImaRenderContext::percentDone() const {
  DroskMutexLock hold(&lock);
  if (expectedWork == 0) return 100;
  double percent = static_cast<double>(workCompleted) / static_cast<double>(expectedWork) * 100.0;
  if (percent > 100.0) percent = 100.0;
  // The fraction is cut off: 1 of 8 units is 12.5 and gives 12, while 9 of 8 is capped at 100.
  return static_cast<unsigned>(percent);
}

void ImaRenderContext::allWorkDone() {
  {
    DroskMutexLock hold(&lock);
    // Tests the flag and not the state: a request made after a failure leaves the state at Failed,
    // but the render still ends as Cancelled.
    if (cancelRequested)
      state = Cancelled;
    else if (state != Failed)
      state = Done;
  }
  onAllWorkDone();
}

void ImaRenderContext::addError(const DroskError &error) {
  // Error 204 is what work calls raise to unwind a cancelled render, so it neither counts as a
  // failure nor reaches onError().
  if (error.getComponent() == "IMA" && error.getCode() == 204) return;
  {
    DroskMutexLock hold(&lock);
    if (state != CancelRequested && state != Cancelled) state = Failed;
    // Stored even during a cancellation, where the state stays as it is.
    errors.push_back(error);
  }
  onError(error);
}

void ImaRenderContext::requestCancel() {
  DroskMutexLock hold(&lock);
  // Set in every state, even where the state itself no longer changes, as allWorkDone() and
  // isCancelRequested() rely on it.
  cancelRequested = true;
  if (state == Init || state == Running) state = CancelRequested;
}

void ImaRenderContext::setThreadPriority(std::int32_t priority) {
  DroskMutexLock hold(&lock);
  threadPriority = priority;
  priorityGiven = true;
}

bool ImaRenderContext::getThreadPriority(std::int32_t &priority) const {
  DroskMutexLock hold(&lock);
  if (priorityGiven) priority = threadPriority;
  return priorityGiven;
}

void ImaRenderContext::setAttachment(Attachment *attachment_) {
  DroskMutexLock hold(&lock);
  attachment = attachment_;
}

DroskSmartPtr<ImaRenderContext::Attachment> ImaRenderContext::getAttachment() const {
  DroskMutexLock hold(&lock);
  // The counted pointer is copied while the lock is held, so a concurrent setAttachment() cannot
  // release the object in between.
  return attachment;
}

ImaRenderContext::State ImaRenderContext::getState() const {
  DroskMutexLock hold(&lock);
  return state;
}

bool ImaRenderContext::isCancelRequested() const {
  DroskMutexLock hold(&lock);
  return cancelRequested;
}

std::uint32_t ImaRenderContext::getExpectedWork() const {
  DroskMutexLock hold(&lock);
  return expectedWork;
}

std::uint32_t ImaRenderContext::getWorkDone() const {
  DroskMutexLock hold(&lock);
  return workCompleted;
}

std::size_t ImaRenderContext::errorCount() const {
  DroskMutexLock hold(&lock);
  // Errors are only ever appended, so an index below this count stays valid for getError() while
  // workers add more.
  return errors.size();
}

DroskError ImaRenderContext::getError(std::size_t index) const {
  {
    DroskMutexLock hold(&lock);
    // Returns a copy, as a reference into the vector could dangle once another thread adds an
    // error.
    if (index < errors.size()) return errors[index];
  }
  throw ImaError(7, "Bad error index to render context", ima_render_context::kImaRenderContextFile, __LINE__);
}

std::string ImaRenderContext::allErrorMessages() const {
  std::string text;
  {
    DroskMutexLock hold(&lock);
    for (const DroskError &error : errors) {
      text += error.getMessage();
      text += '\n';
    }
  }
  if (text.size() >= 2 && text[text.size() - 2] == '\n') text.erase(text.size() - 2);
  return text;
}
