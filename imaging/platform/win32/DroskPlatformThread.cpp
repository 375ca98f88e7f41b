// What the thread handle's holders, the owned thread and the thread-local
// slot do the same on both targets, over each target's thread body and raw
// slots.
#include <new>

#include "DroskPlatform.h"

namespace drosk_platform {

SharedThreadHandle::SharedThreadHandle(const SharedThreadHandle &other) noexcept : body_(other.body_) {
  if (body_ != nullptr) hold(body_);
}

SharedThreadHandle &SharedThreadHandle::operator=(const SharedThreadHandle &other) noexcept {
  if (other.body_ != nullptr) hold(other.body_);
  if (body_ != nullptr) release(body_);
  body_ = other.body_;
  return *this;
}

void SharedThreadHandle::reset() noexcept {
  if (body_ != nullptr) release(body_);
  body_ = nullptr;
}

Thread::~Thread() { join(); }

bool Thread::start(ThreadRoutine routine, void *argument) {
  return handle_.isNull() && handle_.start(routine, argument);
}

bool Thread::setPriority(int priority) { return handle_.setPriority(priority); }

std::uint32_t Thread::join() {
  if (handle_.isNull() || !handle_.wait()) return 0;
  const std::uint32_t code = handle_.exitCode();
  handle_.reset();
  return code;
}

ThreadLocalSlot::ThreadLocalSlot() : index_(allocateThreadLocalSlot()) {
  if (index_ == kNoThreadLocalSlot) throw std::bad_alloc();
}

ThreadLocalSlot::~ThreadLocalSlot() { freeThreadLocalSlot(index_); }

void *ThreadLocalSlot::get() const {
  bool failed = false;
  return threadLocalValue(index_, failed);
}

void ThreadLocalSlot::set(void *value) { setThreadLocalValue(index_, value); }

}  // namespace drosk_platform
