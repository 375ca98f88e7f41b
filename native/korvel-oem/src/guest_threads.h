// The threads of an emulated process, run one at a time on its one
// processor: the saved registers of each thread that is not running, what
// it waits for, its exit code, and its own thread-local values and last
// error. Thread 0 is the thread that calls into the library; the others
// are known by their handles.
#pragma once

#include <unicorn/unicorn.h>

#include <cstdint>
#include <map>

namespace korvel {

class GuestThreads {
 public:
  enum class State { runnable, waiting_condition, waiting_thread, waiting_section, ended };

  static constexpr std::uint32_t kStillActiveCode = 259;
  static constexpr std::uint32_t kCallingThreadId = 0x1004;

  struct Thread {
    std::uint32_t id = 0;
    // The registers it goes on from: its start for a new thread, else
    // where it last stopped (kept for reuse while it runs).
    uc_context *context = nullptr;
    State state = State::runnable;
    // The condition variable or thread handle waited for.
    std::uint32_t waits_on = 0;
    // A wait with a limit ends with `timeout_value` (EAX) when nothing else
    // can run; an endless one never does.
    bool timed = false;
    std::uint32_t timeout_value = 0;
    std::uint32_t timeout_error = 0;
    std::uint32_t exit_code = kStillActiveCode;
    bool handle_open = true;
    std::map<std::uint32_t, std::uint32_t> slots;
    std::uint32_t last_error = 0;
    // The critical section a condition wait gave up, taken again (with its
    // entry count) when the thread wakes; 0 for none.
    std::uint32_t section = 0;
    std::uint32_t section_entries = 0;
  };

  // A critical section entered by a thread: its owner's handle and how many
  // times it entered.
  struct Section {
    std::uint32_t owner = 0;
    std::uint32_t entries = 0;
  };


  static Thread calling_thread() {
    Thread thread;
    thread.id = kCallingThreadId;
    return thread;
  }

  GuestThreads() = default;
  GuestThreads(const GuestThreads &) = delete;
  GuestThreads &operator=(const GuestThreads &) = delete;
  ~GuestThreads() {
    for (auto &[handle, thread] : threads)
      if (thread.context != nullptr) uc_context_free(thread.context);
  }

  // By handle; 0 is the calling thread.
  std::map<std::uint32_t, Thread> threads = {{0, calling_thread()}};
  std::uint32_t current = 0;
  std::uint32_t next_id = 0;
  // The entered critical sections by guest address.
  std::map<std::uint32_t, Section> sections;
  // The guest routine a thread's start routine returns into, which ends
  // the thread with the returned value (0 until first made).
  std::uint32_t exit_routine = 0;
};

}  // namespace korvel
