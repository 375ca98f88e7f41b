// A pointer-sized counter with one value per thread, 0 on every thread until
// it sets one. The counter must outlive every thread that uses it.
#pragma once

#include <cstdint>

class DroskTLSCounter {
 public:
  // Takes a thread-local slot; when the system has none left, the failure
  // shows at the first get or set.
  DroskTLSCounter();
  DroskTLSCounter(const DroskTLSCounter &) = delete;
  DroskTLSCounter &operator=(const DroskTLSCounter &) = delete;
  ~DroskTLSCounter();

  // DroskError (component "DroskTLSCounter", code 0) "Thread Local Storage
  // Allocation Failure" without a slot, "Thread Local Storage Read Failure"
  // when the system reports a failed read.
  std::intptr_t get() const;
  // The same allocation error, or "Thread Local Storage Write Failure".
  void set(std::intptr_t value);

 private:
  std::uint32_t slot;
};
