// Host implementation of the platform layer on the C++ standard library.
#ifndef _WIN32

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "ombrel_platform.h"
#include "ombrel_platform_testing.h"

namespace ombrel::platform {

namespace {

std::atomic<TickSource> tick_source{nullptr};

uint32_t steady_milliseconds() {
  const auto since_origin = std::chrono::steady_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_origin).count();
  // Keeps the low 32 bits, so the count wraps: 4294967301 ms comes out as 5.
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

std::mutex &as_mutex(unsigned char *storage) {
  return *std::launder(reinterpret_cast<std::mutex *>(storage));
}

}  // namespace

// A request for zero bytes still gets one, so null always means that memory ran out.
void *allocate_zeroed(std::size_t bytes) { return std::calloc(1, bytes == 0 ? 1 : bytes); }

void release(void *block) { std::free(block); }

uint32_t tick_count() {
  // Loaded once, so the pointer tested is the one called even if another thread swaps the source
  // in between.
  const TickSource source = tick_source.load();
  return source ? source() : steady_milliseconds();
}

void set_tick_source_for_testing(TickSource source) { tick_source.store(source); }

// Process and thread priorities are not ours to change on a shared host.
void request_frame_priorities() {}

// Joins first, because destroying a std::thread that is still joinable ends the process.
Thread::~Thread() { wait(); }

bool Thread::start(ThreadRoutine routine, void *argument) {
  // One thread at a time: a second start is refused until wait() has cleared the handle.
  if (handle_ != nullptr) return false;
  try {
    handle_ = new std::thread([routine, argument] { routine(argument); });
  } catch (const std::system_error &) {
    // Failure to make the thread or its object becomes a false result, so neither exception
    // reaches the caller.
    handle_ = nullptr;
  } catch (const std::bad_alloc &) {
    handle_ = nullptr;
  }
  return handle_ != nullptr;
}

void Thread::wait() {
  if (handle_ == nullptr) return;
  auto *thread = static_cast<std::thread *>(handle_);
  thread->join();
  delete thread;
  // Cleared so that a later wait() or the destructor does nothing, and start() can be used again.
  handle_ = nullptr;
}

static_assert(sizeof(std::mutex) <= 48 && alignof(std::mutex) <= 8,
              "the lock's storage must hold a std::mutex");

// The mutex is built inside the raw storage, so the destructor must end its life by hand.
Lock::Lock() { new (storage_) std::mutex(); }
Lock::~Lock() { as_mutex(storage_).~mutex(); }
void Lock::enter() { as_mutex(storage_).lock(); }
void Lock::leave() { as_mutex(storage_).unlock(); }

ThreadLocalSlot::ThreadLocalSlot() {
  pthread_key_t key;
  // A constructor has no status to return, and get() and set() would otherwise use an invalid key.
  if (pthread_key_create(&key, nullptr) != 0) std::abort();
  index_ = static_cast<uint32_t>(key);
}

ThreadLocalSlot::~ThreadLocalSlot() { pthread_key_delete(static_cast<pthread_key_t>(index_)); }

void *ThreadLocalSlot::get() const { return pthread_getspecific(static_cast<pthread_key_t>(index_)); }

void ThreadLocalSlot::set(void *value) { pthread_setspecific(static_cast<pthread_key_t>(index_), value); }

void write_console(const char *text, std::size_t length) {
  std::fwrite(text, 1, length, stdout);
  std::fflush(stdout);
}

}  // namespace ombrel::platform

#endif  // !_WIN32
