#include "DroskThread.h"

#include <string>

#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "DroskThreadHandleTable.h"

template <class Mutex>
DroskThread<Mutex>::~DroskThread() = default;

template <class Mutex>
void DroskThread<Mutex>::start() {
  std::int32_t created = Created;
  if (!state.compare_exchange_strong(created, Running)) return;
  this->incRef();
  DroskThreadHandleTable &table = DroskThreadHandleTable::get();
  drosk_platform::SharedThreadHandle handle;
  bool started = false;
  {
    // Entered before the thread can take itself out: it takes the same lock
    // to do so.
    DroskMutexLock hold(&table.lock());
    started = handle.start(&DroskThread::threadMain, this);
    if (started) table.insert(handle.id(), handle);
  }
  if (started) {
    std::uint32_t none = 0;
    threadId.compare_exchange_strong(none, handle.id());
    return;
  }
  const std::uint32_t number = drosk_platform::lastErrorCode();
  error = new DroskError("DROSK", number == 0 ? static_cast<std::uint32_t>(-1) : number, "DroskThread", __LINE__);
  state.store(Ended);
  if (this->decRef()) delete this;
}

template <class Mutex>
bool DroskThread<Mutex>::setPriority(int code) {
  if (code < -2 || code > 2) return false;
  const drosk_platform::SharedThreadHandle handle = DroskThreadHandleTable::get().lookup(threadId.load());
  return handle.setPriority(code);
}

template <class Mutex>
std::uint32_t DroskThread<Mutex>::threadMain(void *argument) {
  // The reference start took is the thread's: it keeps the object alive.
  auto *self = static_cast<DroskThread *>(argument);
  std::uint32_t none = 0;
  self->threadId.compare_exchange_strong(none, drosk_platform::Thread::currentId());
  // An exception must not end the process from a thread's entry.
  try {
    self->run();
  } catch (const std::exception &escaped) {
    drosk_platform::writeStandardOutputLine(std::string("Exception escaped DroskThread::run: ") + escaped.what());
  } catch (...) {
    drosk_platform::writeStandardOutputLine("Unknown exception escaped DroskThread::run");
  }
  const std::uint32_t id = self->threadId.load();
  self->state.store(Ended);
  if (self->decRef()) delete self;
  DroskThreadHandleTable::get().erase(id);
  return 0;
}

template class DroskThread<DroskMutex>;
