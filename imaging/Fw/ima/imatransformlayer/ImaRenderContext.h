// What one render shares between the thread that started it and every worker
// that computes for it: the work announced and finished (as a percentage),
// the errors met anywhere in the render, its state, a cancellation request
// and the priority wanted for an asynchronous render thread.
//
// The four notifications are empty: a caller derives from the context to
// follow a render. They run outside the context's lock, so an override may
// call back into the context; onProgress and onError may run on any worker
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DroskError.h"
#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"

class ImaRenderContext : public virtual DroskRefCount<DroskMutex> {
 public:
  enum State : std::int32_t {
    Init = 0,
    Running = 1,
    Done = 2,
    Failed = 3,
    CancelRequested = 4,
    Cancelled = 5,
  };

  // Something a caller hangs on the context for the life of the render; the
  // context releases it when it goes.
  class Attachment : public DroskRefCount<DroskMutex> {
   public:
    virtual ~Attachment() = default;
  };

  ImaRenderContext();
  ImaRenderContext(const ImaRenderContext &) = delete;
  ImaRenderContext &operator=(const ImaRenderContext &) = delete;
  virtual ~ImaRenderContext();

  virtual void onAllWorkAdded() {}
  // Only when the percentage strictly rose; values arrive in rising order.
  virtual void onProgress(unsigned percent) { (void)percent; }
  virtual void onError(const DroskError &error) { (void)error; }
  virtual void onAllWorkDone() {}

  // ImaError 204 once cancellation was asked for, 3 outside Init.
  void addWork(int amount);
  // Init becomes Running; the same errors as addWork.
  void allWorkAdded();
  // ImaError 204 once cancellation was asked for, 3 outside Running.
  void workDone(int amount);
  // 100 with no work announced; never above 100.
  unsigned percentDone() const;
  // Cancelled after a cancellation request; otherwise Done unless Failed.
  // Raises nothing; the sink calls it once at the end of every render.
  void allWorkDone();
  // The context's own cancellation error (IMA 204) is dropped; any other is
  // stored, and moves every state but the two cancellation states to Failed.
  void addError(const DroskError &error);

  // Init or Running moves to CancelRequested; later work calls then raise
  // the cancellation error that unwinds the render.
  void requestCancel();
  // Priority for an asynchronous render thread (-2 lowest .. 2 highest).
  void setThreadPriority(std::int32_t priority);
  // False when no priority was given; `priority` is then left alone.
  bool getThreadPriority(std::int32_t &priority) const;
  void setAttachment(Attachment *attachment);
  DroskSmartPtr<Attachment> getAttachment() const;

  State getState() const;
  bool isCancelRequested() const;
  std::uint32_t getExpectedWork() const;
  std::uint32_t getWorkDone() const;

  std::size_t errorCount() const;
  // ImaError 7 for an index outside the list.
  DroskError getError(std::size_t index) const;
  // Each message followed by a line break; a message that ends in a line
  // break of its own does not get a second one after the last error.
  std::string allErrorMessages() const;

 private:
  mutable DroskMutex lock;
  std::uint32_t expectedWork = 0;
  std::uint32_t workCompleted = 0;
  std::uint32_t lastPercent = 0;
  std::vector<DroskError> errors;
  State state = Init;
  bool cancelRequested = false;
  std::int32_t threadPriority = 0;
  bool priorityGiven = false;
  DroskSmartPtr<Attachment> attachment;
  // Orders the progress notifications of concurrent workers, which run
  // outside `lock`: the highest percentage delivered so far.
  DroskMutex progressLock;
  std::uint32_t deliveredPercent = 0;
};
