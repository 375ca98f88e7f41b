// A thread object: a counted object whose run() executes on a system thread
// of its own. The running thread holds a reference, so the object lives at
// least until run() has returned, whoever else lets go of it.
//
// Threads that start go into the process-wide handle table under their id;
// setPriority and waitForThread find them there, and a thread takes itself
// out as it ends.
#pragma once

#include <atomic>
#include <cstdint>

#include "DroskErrorRef.h"
#include "DroskMutex.h"
#include "DroskRefCount.h"

template <class Mutex>
class DroskThread : public DroskRefCount<Mutex> {
 public:
  enum State : std::int32_t {
    Created = 0,
    Running = 1,
    // run() has returned, or the thread could not be started.
    Ended = 2,
  };

  DroskThread() = default;
  DroskThread(const DroskThread &) = delete;
  DroskThread &operator=(const DroskThread &) = delete;
  virtual ~DroskThread();

  virtual void run() = 0;

  // Takes a reference for the thread and starts it (once). When the system
  // refuses, the reference is dropped again (deleting an object nobody
  // else holds), the state is Ended and getError tells why: component
  // "DROSK", the system's error number as code (-1 when it gave none).
  void start();
  // -2 lowest, -1 below normal, 0 normal, 1 above normal, 2 highest. False
  // for any other code (nothing changes), for a thread that is not running,
  // or when the system refuses.
  bool setPriority(int code);

  State getState() const { return static_cast<State>(state.load()); }
  // The system's id of the thread; 0 until it starts.
  std::uint32_t getThreadId() const { return threadId.load(); }
  // Set only when starting failed; read it after start has returned.
  const DroskErrorRef &getError() const { return error; }

 private:
  static std::uint32_t threadMain(void *self);

  DroskErrorRef error;
  std::atomic<std::int32_t> state{Created};
  std::atomic<std::uint32_t> threadId{0};
};

extern template class DroskThread<DroskMutex>;
