// Windows implementation of the platform layer: KERNEL32 only, so the DLL
// needs no C runtime library.
#ifdef _WIN32

#include <windows.h>

#include "ombrel_platform.h"
#include "ombrel_platform_win32.h"

namespace ombrel::platform {

namespace {

// The library's own heap. The DLL start-up makes it; a caller that reaches
// the library without start-up (a static host of the same code) gets it on
// first use.
HANDLE library_heap = nullptr;

HANDLE heap() {
  if (library_heap == nullptr) library_heap = HeapCreate(0, 0, 0);
  return library_heap;
}

CRITICAL_SECTION *as_section(unsigned char *storage) {
  return reinterpret_cast<CRITICAL_SECTION *>(storage);
}

}  // namespace

bool start_runtime() { return heap() != nullptr; }

void stop_runtime() {
  if (library_heap != nullptr) HeapDestroy(library_heap);
  library_heap = nullptr;
}

void *allocate_zeroed(std::size_t bytes) {
  HANDLE h = heap();
  if (h == nullptr) return nullptr;
  return HeapAlloc(h, HEAP_ZERO_MEMORY, bytes == 0 ? 1 : bytes);
}

void release(void *block) {
  if (block != nullptr && library_heap != nullptr) HeapFree(library_heap, 0, block);
}

uint32_t tick_count() { return GetTickCount(); }

// The requests as the correction has always made them: the class value 0 names
// no priority class and the thread request is handed the process, so both are
// refused and change nothing; they are kept for the calls they make.
void request_frame_priorities() {
  HANDLE process = GetCurrentProcess();
  SetPriorityClass(process, 0);
  SetThreadPriority(process, 0);
}

Thread::~Thread() { wait(); }

bool Thread::start(ThreadRoutine routine, void *argument) {
  if (handle_ != nullptr) return false;
  HANDLE h = CreateThread(nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(routine), argument,
                          0, nullptr);
  if (h == nullptr) return false;
  SetThreadPriority(h, THREAD_PRIORITY_NORMAL);
  handle_ = h;
  return true;
}

void Thread::wait() {
  if (handle_ == nullptr) return;
  WaitForSingleObject(static_cast<HANDLE>(handle_), INFINITE);
  CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
}

static_assert(sizeof(CRITICAL_SECTION) <= 48, "the lock's storage must hold a critical section");

Lock::Lock() { InitializeCriticalSection(as_section(storage_)); }
Lock::~Lock() { DeleteCriticalSection(as_section(storage_)); }
void Lock::enter() { EnterCriticalSection(as_section(storage_)); }
void Lock::leave() { LeaveCriticalSection(as_section(storage_)); }

ThreadLocalSlot::ThreadLocalSlot() : index_(TlsAlloc()) {}
ThreadLocalSlot::~ThreadLocalSlot() {
  if (index_ != TLS_OUT_OF_INDEXES) TlsFree(index_);
}
void *ThreadLocalSlot::get() const {
  return index_ == TLS_OUT_OF_INDEXES ? nullptr : TlsGetValue(index_);
}
void ThreadLocalSlot::set(void *value) {
  if (index_ != TLS_OUT_OF_INDEXES) TlsSetValue(index_, value);
}

void write_console(const char *text, std::size_t length) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(out, text, static_cast<DWORD>(length), &written, nullptr);
}

}  // namespace ombrel::platform

#endif  // _WIN32
