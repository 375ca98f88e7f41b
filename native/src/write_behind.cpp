/*
 * Passes jobs from workers to writer threads through a single slot, with one condition variable
 * signalling every change. Nothing may be handed over after finish(), which leaves no writer to
 * take it.
 */
#include "write_behind.h"

namespace korvel {

WriteBehind::WriteBehind(std::size_t threads) {
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { write(); });
}

WriteBehind::~WriteBehind() {
  {
    std::lock_guard guard(lock_);
    closing_ = true;
  }
  changed_.notify_all();
  threads_.clear();  // each writer ends once nothing waits
}

void WriteBehind::hand_over(std::function<void()> job) {
  std::unique_lock guard(lock_);
  changed_.wait(guard, [&] { return !waiting_.has_value(); });
  waiting_ = std::move(job);
  const std::size_t ticket = ++handed_;
  changed_.notify_all();
  // Waiting for an empty slot would not do, as another worker may refill it before this one wakes.
  // The third job holds ticket 3 and returns once taken_ reaches 3.
  changed_.wait(guard, [&] { return taken_ >= ticket; });
}

bool WriteBehind::failed() const {
  std::lock_guard guard(lock_);
  return failure_ != nullptr;
}

void WriteBehind::finish() {
  {
    std::lock_guard guard(lock_);
    closing_ = true;
  }
  changed_.notify_all();
  // Joins the writers, so failure_ can then be read without the lock.
  threads_.clear();
  if (failure_) std::rethrow_exception(failure_);
}

void WriteBehind::write() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock guard(lock_);
      changed_.wait(guard, [&] { return waiting_.has_value() || closing_; });
      // Closing alone ends no writer while a job still waits.
      if (!waiting_) return;
      job = std::move(*waiting_);
      waiting_.reset();
      ++taken_;
      // After a failure the export ends: what waits is not written.
      if (failure_) job = nullptr;
    }
    changed_.notify_all();
    if (!job) continue;
    try {
      job();
    } catch (...) {
      std::lock_guard guard(lock_);
      if (!failure_) failure_ = std::current_exception();
    }
  }
}

}  // namespace korvel
