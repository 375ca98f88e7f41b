/*
 * Keeps the number of handles in the error itself: taking an error adds one, and release takes one
 * off and deletes the error at zero.
 */
#include "DroskErrorRef.h"

DroskErrorRef::DroskErrorRef(DroskError *error) noexcept : error_(error) {
  if (error_ != nullptr) ++error_->refCount;
}

DroskErrorRef::DroskErrorRef(const DroskErrorRef &other) noexcept : DroskErrorRef(other.error_) {}

DroskErrorRef &DroskErrorRef::operator=(const DroskErrorRef &other) noexcept { return hold(other.error_); }
DroskErrorRef &DroskErrorRef::operator=(DroskError *error) noexcept { return hold(error); }

DroskErrorRef &DroskErrorRef::hold(DroskError *error) noexcept {
  // Without this, assigning the last handle to itself would delete the error it holds.
  if (error == error_) return *this;
  release();
  error_ = error;
  if (error_ != nullptr) ++error_->refCount;
  return *this;
}

void DroskErrorRef::release() noexcept {
  if (error_ == nullptr) return;
  if (--error_->refCount == 0) delete error_;
  error_ = nullptr;
}
