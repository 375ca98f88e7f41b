#include "ima_threads.h"

#include <vector>

#include "guest_threads.h"
#include "ima_answer_parts.h"
#include "ima_kernel32.h"

namespace korvel {
namespace {

using namespace ima_answer_parts;
using State = GuestThreads::State;

constexpr std::uint32_t kWaitObject0 = 0;
constexpr std::uint32_t kWaitTimeout = 258;
constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;
// A new thread's guest stack.
constexpr std::uint32_t kThreadStack = 256 * 1024;

GuestThreads &threads(EmuSession &session) { return state(session).threads; }

void save_registers(EmuSession &session, GuestThreads::Thread &thread) {
  if (thread.context == nullptr) unicorn_check(uc_context_alloc(session.engine(), &thread.context));
  unicorn_check(uc_context_save(session.engine(), thread.context));
}

// Ends the running import call as its stub would: the value in EAX, the
// return address and the argument words popped.
void finish_call(EmuSession &session, std::uint32_t words, std::uint32_t value) {
  const std::uint32_t esp = emu_read_reg(session, UC_X86_REG_ESP);
  emu_write_reg(session, UC_X86_REG_EAX, value);
  emu_write_reg(session, UC_X86_REG_EIP, emu_read_u32(session, esp));
  emu_write_reg(session, UC_X86_REG_ESP, esp + 4 + 4 * words);
}

// The thread to run after the running one: the next runnable one round
// the table; without one, a thread whose wait has a limit, its wait ended
// as its time would end it.
// The other threads, round the table from the running one.
std::vector<std::uint32_t> others_in_turn(const GuestThreads &table) {
  std::vector<std::uint32_t> order;
  for (auto it = table.threads.upper_bound(table.current); it != table.threads.end(); ++it) order.push_back(it->first);
  for (auto it = table.threads.begin(); it != table.threads.end() && it->first < table.current; ++it)
    order.push_back(it->first);
  return order;
}

// Thread `handle`'s wait has ended: it runs again, once it holds again the
// critical section its wait gave up; while another thread holds that, it
// waits for the section.
void wake(GuestThreads &table, std::uint32_t handle) {
  GuestThreads::Thread &thread = table.threads[handle];
  thread.timed = false;
  thread.state = State::runnable;
  if (thread.section == 0) return;
  GuestThreads::Section &section = table.sections[thread.section];
  if (section.entries != 0 && section.owner != handle) {
    thread.state = State::waiting_section;
    thread.waits_on = thread.section;
    return;
  }
  section = {handle, thread.section_entries};
  thread.section = 0;
}

// The running thread no longer holds critical section `address`: the next
// thread round the table that waits for it takes it and may run.
void hand_over(GuestThreads &table, std::uint32_t address) {
  for (const std::uint32_t handle : others_in_turn(table)) {
    GuestThreads::Thread &thread = table.threads[handle];
    if (thread.state == State::waiting_section && thread.waits_on == address) {
      table.sections[address] = {handle, thread.section_entries};
      thread.section = 0;
      thread.state = State::runnable;
      return;
    }
  }
  table.sections.erase(address);
}

std::optional<std::uint32_t> next_thread(EmuSession &session) {
  GuestThreads &table = threads(session);
  const std::vector<std::uint32_t> order = others_in_turn(table);
  for (const std::uint32_t handle : order)
    if (table.threads[handle].state == State::runnable) return handle;
  for (const std::uint32_t handle : order) {
    GuestThreads::Thread &thread = table.threads[handle];
    if ((thread.state == State::waiting_condition || thread.state == State::waiting_thread) && thread.timed) {
      unicorn_check(uc_context_reg_write(thread.context, UC_X86_REG_EAX, &thread.timeout_value));
      thread.last_error = thread.timeout_error;
      wake(table, handle);
      if (thread.state == State::runnable) return handle;
    }
  }
  return std::nullopt;
}

// Runs thread `next` in place of the running one. The process's allocated
// thread-local slots stay; their values are the thread's own.
void switch_to(EmuSession &session, std::uint32_t next) {
  GuestThreads &table = threads(session);
  ImaSessionData &data = state(session);
  GuestThreads::Thread &from = table.threads[table.current];
  if (from.state != State::ended) save_registers(session, from);
  from.slots = data.thread_slots;
  from.last_error = data.last_error;
  GuestThreads::Thread &to = table.threads[next];
  unicorn_check(uc_context_restore(session.engine(), to.context));
  std::map<std::uint32_t, std::uint32_t> slots;
  for (const auto &[slot, value] : data.thread_slots) {
    const auto own = to.slots.find(slot);
    slots[slot] = own == to.slots.end() ? 0 : own->second;
  }
  data.thread_slots = std::move(slots);
  data.last_error = to.last_error;
  table.current = next;
  // Written from the import hook, the instruction pointer makes the engine
  // leave the stub and go on where the thread stopped.
  emu_write_reg(session, UC_X86_REG_EIP, emu_read_reg(session, UC_X86_REG_EIP));
}

struct Wait {
  State why;
  std::uint32_t on;
  std::uint32_t milliseconds;
  std::uint32_t woken_value;
  std::uint32_t timeout_value;
  std::uint32_t timeout_error;
};

// The running thread waits (its call of `words` argument words ends with
// the woken value when it runs again) and another runs; false, the running
// thread unchanged, when no other can.
bool wait_and_switch(EmuSession &session, std::uint32_t words, const Wait &wait) {
  GuestThreads &table = threads(session);
  GuestThreads::Thread &me = table.threads[table.current];
  me.state = wait.why;
  me.waits_on = wait.on;
  me.timed = wait.milliseconds != kInfinite;
  me.timeout_value = wait.timeout_value;
  me.timeout_error = wait.timeout_error;
  const std::optional<std::uint32_t> next = next_thread(session);
  if (!next) {
    me.state = State::runnable;
    return false;
  }
  finish_call(session, words, wait.woken_value);
  switch_to(session, *next);
  return true;
}

ImportAnswer deadlock(EmuSession &session) {
  emu_fail(session, "every thread of the emulated process waits");
  return ImportAnswer::done();
}

// ---- starting and ending ----

// The routine a start routine returns into: push eax; mov eax, ExitThread;
// call eax.
std::uint32_t exit_routine(EmuSession &session) {
  GuestThreads &table = threads(session);
  if (table.exit_routine == 0) {
    const std::uint32_t stub = ima_routine_stub(session, "kernel32.dll", "ExitThread");
    const std::vector<std::uint8_t> code = {0x50, 0xB8, static_cast<std::uint8_t>(stub), static_cast<std::uint8_t>(stub >> 8),
                                            static_cast<std::uint8_t>(stub >> 16), static_cast<std::uint8_t>(stub >> 24),
                                            0xFF, 0xD0, 0xF4};
    table.exit_routine = emu_heap_alloc(session, code);
  }
  return table.exit_routine;
}

// CreateThread(attributes, stack size, start, parameter, flags, id cell):
// the thread runs from `start(parameter)` on a stack of its own once the
// running thread waits. There being no ResumeThread, a thread asked to
// start suspended starts as any other.
ImportAnswer answer_create_thread(EmuSession &session) {
  GuestThreads &table = threads(session);
  ImaSessionData &data = state(session);
  const std::uint32_t start = arg(session, 2), parameter = arg(session, 3), id_cell = arg(session, 5);
  const std::uint32_t routine = exit_routine(session);
  const std::uint32_t stack = emu_heap_alloc(session, kThreadStack);
  const std::uint32_t top = ((stack + kThreadStack) & ~15u) - 8;
  emu_write_u32(session, top, routine);
  emu_write_u32(session, top + 4, parameter);
  GuestThreads::Thread thread;
  thread.id = GuestThreads::kCallingThreadId + 4 * ++table.next_id;
  save_registers(session, thread);
  const std::uint32_t zero = 0;
  for (const auto &[reg, value] : {std::pair{UC_X86_REG_ESP, &top}, std::pair{UC_X86_REG_EIP, &start},
                                   std::pair{UC_X86_REG_EBP, &zero}})
    unicorn_check(uc_context_reg_write(thread.context, reg, value));
  const std::uint32_t handle = ++data.next_handle;
  if (id_cell != 0) emu_write_u32(session, id_cell, thread.id);
  table.threads.emplace(handle, std::move(thread));
  return ImportAnswer::of(handle);
}

// ExitThread(code), also reached when a start routine returns: the
// thread's waiters wake and another thread runs.
ImportAnswer answer_exit_thread(EmuSession &session) {
  GuestThreads &table = threads(session);
  if (table.current == 0) {
    emu_fail(session, "the library ended the thread that called it");
    return ImportAnswer::done();
  }
  GuestThreads::Thread &me = table.threads[table.current];
  me.state = State::ended;
  me.exit_code = arg(session, 0);
  for (auto &[handle, thread] : table.threads)
    if (thread.state == State::waiting_thread && thread.waits_on == table.current) thread.state = State::runnable;
  const std::optional<std::uint32_t> next = next_thread(session);
  if (!next) return deadlock(session);
  const std::uint32_t ended = table.current;
  switch_to(session, *next);
  if (GuestThreads::Thread &gone = table.threads[ended]; !gone.handle_open) {
    if (gone.context != nullptr) uc_context_free(gone.context);
    table.threads.erase(ended);
  }
  return ImportAnswer::done();
}

GuestThreads::Thread *thread_of(EmuSession &session, std::uint32_t handle) {
  GuestThreads &table = threads(session);
  const auto found = table.threads.find(handle);
  return handle == 0 || found == table.threads.end() || !found->second.handle_open ? nullptr : &found->second;
}

ImportAnswer answer_exit_code(EmuSession &session) {
  const GuestThreads::Thread *thread = thread_of(session, arg(session, 0));
  if (thread == nullptr) return windows_failure(session, kErrorInvalidHandle);
  if (const std::uint32_t cell = arg(session, 1); cell != 0) emu_write_u32(session, cell, thread->exit_code);
  return ImportAnswer::of(1);
}

// One processor runs one thread at a time: priorities change nothing.
ImportAnswer answer_priority(EmuSession &session) {
  return thread_of(session, arg(session, 0)) == nullptr ? windows_failure(session, kErrorInvalidHandle)
                                                        : ImportAnswer::of(1);
}

ImportAnswer answer_thread_id(EmuSession &session) {
  GuestThreads &table = threads(session);
  return ImportAnswer::of(table.threads[table.current].id);
}

// ---- waiting ----

// Sleep: the other runnable threads run first.
ImportAnswer answer_sleep(EmuSession &session) {
  GuestThreads &table = threads(session);
  for (const auto &[handle, thread] : table.threads)
    if (handle != table.current && thread.state == State::runnable) {
      finish_call(session, 1, 0);
      switch_to(session, handle);
      return ImportAnswer::done();
    }
  return ImportAnswer::of(0);
}

// SleepConditionVariableCS(variable, section, milliseconds): the thread
// gives up the section while it waits for the variable and holds it again
// before its call returns.
ImportAnswer answer_sleep_condition(EmuSession &session) {
  GuestThreads &table = threads(session);
  const std::uint32_t variable = arg(session, 0), address = arg(session, 1), milliseconds = arg(session, 2);
  const auto held = table.sections.find(address);
  const std::uint32_t entries =
      held != table.sections.end() && held->second.owner == table.current ? held->second.entries : 0;
  if (milliseconds != 0) {
    GuestThreads::Thread &me = table.threads[table.current];
    if (entries != 0) {
      me.section = address;
      me.section_entries = entries;
      hand_over(table, address);
    }
    if (wait_and_switch(session, 3, {State::waiting_condition, variable, milliseconds, 1, 0, kErrorTimeout}))
      return ImportAnswer::done();
    // No other thread could run, so none took the section.
    if (entries != 0) {
      table.sections[address] = {table.current, entries};
      me.section = 0;
    }
  }
  if (milliseconds == kInfinite) return deadlock(session);
  return windows_failure(session, kErrorTimeout);
}

ImportAnswer answer_wake_all(EmuSession &session) {
  GuestThreads &table = threads(session);
  const std::uint32_t variable = arg(session, 0);
  for (auto &[handle, thread] : table.threads)
    if (thread.state == State::waiting_condition && thread.waits_on == variable) wake(table, handle);
  return ImportAnswer::of(0);
}

// ---- critical sections ----

// EnterCriticalSection(section): a section another thread holds makes the
// running thread wait until that thread leaves it.
ImportAnswer answer_enter_section(EmuSession &session) {
  GuestThreads &table = threads(session);
  const std::uint32_t address = arg(session, 0);
  GuestThreads::Section &section = table.sections[address];
  if (section.entries == 0 || section.owner == table.current) {
    section.owner = table.current;
    ++section.entries;
    return ImportAnswer::of(0);
  }
  GuestThreads::Thread &me = table.threads[table.current];
  me.section = address;
  me.section_entries = 1;
  if (wait_and_switch(session, 1, {State::waiting_section, address, kInfinite, 0, 0, 0})) return ImportAnswer::done();
  me.section = 0;
  return deadlock(session);
}

// LeaveCriticalSection(section); leaving a section the thread does not
// hold changes nothing.
ImportAnswer answer_leave_section(EmuSession &session) {
  GuestThreads &table = threads(session);
  const std::uint32_t address = arg(session, 0);
  const auto found = table.sections.find(address);
  if (found == table.sections.end() || found->second.owner != table.current || found->second.entries == 0)
    return ImportAnswer::of(0);
  if (--found->second.entries == 0) hand_over(table, address);
  return ImportAnswer::of(0);
}

// InitializeCriticalSection and DeleteCriticalSection: a section nobody
// holds.
ImportAnswer answer_reset_section(EmuSession &session) {
  threads(session).sections.erase(arg(session, 0));
  return ImportAnswer::of(0);
}

}  // namespace

std::optional<ImportAnswer> ima_wait_for_thread(EmuSession &session) {
  const std::uint32_t handle = arg(session, 0), milliseconds = arg(session, 1);
  const GuestThreads::Thread *thread = thread_of(session, handle);
  if (thread == nullptr) return std::nullopt;
  if (thread->state == State::ended) return ImportAnswer::of(kWaitObject0);
  if (milliseconds != 0 &&
      wait_and_switch(session, 2, {State::waiting_thread, handle, milliseconds, kWaitObject0, kWaitTimeout, 0}))
    return ImportAnswer::done();
  if (milliseconds == kInfinite) return deadlock(session);
  return ImportAnswer::of(kWaitTimeout);
}

bool ima_close_thread_handle(EmuSession &session, std::uint32_t handle) {
  GuestThreads::Thread *thread = thread_of(session, handle);
  if (thread == nullptr) return false;
  thread->handle_open = false;
  if (thread->state == State::ended) {
    if (thread->context != nullptr) uc_context_free(thread->context);
    threads(session).threads.erase(handle);
  }
  return true;
}

const ImportLibraryTable &ima_thread_rows() {
  static const ImportLibraryTable table = {
      {"CreateThread", windows_row(6, &answer_create_thread)},
      {"ExitThread", windows_row(1, &answer_exit_thread)},
      {"GetExitCodeThread", windows_row(2, &answer_exit_code)},
      {"SetThreadPriority", windows_row(2, &answer_priority)},
      {"GetCurrentThreadId", windows_row(0, &answer_thread_id)},
      {"Sleep", windows_row(1, &answer_sleep)},
      {"SleepConditionVariableCS", windows_row(3, &answer_sleep_condition)},
      {"WakeAllConditionVariable", windows_row(1, &answer_wake_all)},
      {"InitializeCriticalSection", windows_row(1, &answer_reset_section)},
      {"EnterCriticalSection", windows_row(1, &answer_enter_section)},
      {"LeaveCriticalSection", windows_row(1, &answer_leave_section)},
      {"DeleteCriticalSection", windows_row(1, &answer_reset_section)},
  };
  return table;
}

}  // namespace korvel
