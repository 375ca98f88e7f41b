// A counted handle to a DroskError on the heap, through which failures are
// returned instead of thrown. The count is the error's own refCount, changed
// without atomics: a handle and its copies belong to one thread at a time.
#pragma once

#include "DroskError.h"

class DroskErrorRef {
 public:
  DroskErrorRef() noexcept = default;
  DroskErrorRef(DroskError *error) noexcept;
  DroskErrorRef(const DroskErrorRef &other) noexcept;
  DroskErrorRef &operator=(const DroskErrorRef &other) noexcept;
  DroskErrorRef &operator=(DroskError *error) noexcept;
  ~DroskErrorRef() { release(); }

  void release() noexcept;
  bool isNull() const noexcept { return error_ == nullptr; }
  DroskError *get() const noexcept { return error_; }
  DroskError *operator->() const noexcept { return error_; }
  DroskError &operator*() const noexcept { return *error_; }

 private:
  DroskErrorRef &hold(DroskError *error) noexcept;

  DroskError *error_ = nullptr;
};
