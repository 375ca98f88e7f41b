// The few system services the defect-correction library needs: memory, the
// millisecond tick count, one worker thread per frame, a lock, per-thread
// values and console output.
//
// The library is built twice from the same sources: for the host (tests and
// host tools) on the C++ standard library, and as a 32-bit Windows DLL whose
// only imports are KERNEL32 functions. Everything system-specific lives behind
// this header so the algorithms never touch a C runtime directly.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#define OMBREL_THREAD_CALL __attribute__((stdcall))
#else
#define OMBREL_THREAD_CALL
#endif

namespace ombrel::platform {

// Zero-filled memory; null when the system has none to give.
void *allocate_zeroed(std::size_t bytes);
void release(void *block);

// Milliseconds since an arbitrary origin, wrapping at 2^32.
uint32_t tick_count();

// The priority requests a frame correction makes before it splits its rows.
// They are requests only: their results are never looked at.
void request_frame_priorities();

// A thread routine in the system's own calling convention, so a worker can be
// started without a trampoline (and without allocating one).
using ThreadRoutine = uint32_t(OMBREL_THREAD_CALL *)(void *argument);

// One started thread that somebody will wait for.
class Thread {
 public:
  Thread() = default;
  Thread(const Thread &) = delete;
  Thread &operator=(const Thread &) = delete;
  ~Thread();

  // Starts the routine at normal priority; false when no thread could be made.
  bool start(ThreadRoutine routine, void *argument);
  // Waits without a time limit for the started thread to end.
  void wait();

 private:
  void *handle_ = nullptr;
};

// A plain mutual-exclusion lock (a critical section on Windows).
class Lock {
 public:
  Lock();
  Lock(const Lock &) = delete;
  Lock &operator=(const Lock &) = delete;
  ~Lock();
  void enter();
  void leave();

 private:
  alignas(8) unsigned char storage_[48];
};

class LockGuard {
 public:
  explicit LockGuard(Lock &lock) : lock_(lock) { lock_.enter(); }
  LockGuard(const LockGuard &) = delete;
  LockGuard &operator=(const LockGuard &) = delete;
  ~LockGuard() { lock_.leave(); }

 private:
  Lock &lock_;
};

// One pointer-sized value per thread (a TLS slot on Windows). Starts as null
// on every thread.
class ThreadLocalSlot {
 public:
  ThreadLocalSlot();
  ThreadLocalSlot(const ThreadLocalSlot &) = delete;
  ThreadLocalSlot &operator=(const ThreadLocalSlot &) = delete;
  ~ThreadLocalSlot();
  void *get() const;
  void set(void *value);

 private:
  uint32_t index_;
};

// Writes the bytes to the process's standard output as one piece.
void write_console(const char *text, std::size_t length);

}  // namespace ombrel::platform
