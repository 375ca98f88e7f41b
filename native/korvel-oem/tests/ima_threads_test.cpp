// Threads of the imaging library's emulated process, one at a time: a
// thread made by CreateThread runs on its own stack when the calling
// thread waits, with its own thread-local values and last error; waking,
// waiting for its end and its exit code as on Windows; critical sections
// that make a thread wait while another holds them; a wait nobody can end
// fails the call instead of hanging.
#include <string>
#include <vector>

#include "ima_import_calls.h"

namespace korvel {
namespace {

constexpr std::uint32_t kInfinite = 0xFFFFFFFFu, kStillActive = 259, kWaitObject0 = 0, kWaitFailed = 0xFFFFFFFFu;

// x86 code of a thread's start routine.
class Code {
 public:
  Code &bytes(std::initializer_list<std::uint8_t> more) {
    code_.insert(code_.end(), more);
    return *this;
  }
  Code &word(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) code_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
  }
  Code &push(std::uint32_t value) { return bytes({0x68}).word(value); }
  // mov eax, routine; call eax
  Code &call(std::uint32_t routine) { return bytes({0xB8}).word(routine).bytes({0xFF, 0xD0}); }
  // mov dword [ebx + at], value
  Code &store(std::uint8_t at, std::uint32_t value) { return bytes({0xC7, 0x43, at}).word(value); }
  // mov [ebx + at], eax
  Code &store_eax(std::uint8_t at) { return bytes({0x89, 0x43, at}); }
  const std::vector<std::uint8_t> &code() const { return code_; }

 private:
  std::vector<std::uint8_t> code_;
};

class EmulatedThreads : public ImportCalls {
 protected:
  EmulatedThreads() : ImportCalls(GuestFolders()) {}

  std::uint32_t stub(const std::string &name) {
    for (const auto &[address, stub_name] : emu_stub_table(*session_))
      if (stub_name == name) return address;
    ADD_FAILURE() << "no import " << name;
    return 0;
  }
};

// The record the thread fills: [0] started, [4] ended, [8] its slot value
// after waiting, [12] its last error after waiting.
TEST_F(EmulatedThreads, AThreadRunsWhileTheCallerWaitsWithItsOwnState) {
  const std::uint32_t slot = call("TlsAlloc", {}), record = emu_heap_alloc(*session_, 16);
  const std::uint32_t woken = emu_heap_alloc(*session_, 4), waiting = emu_heap_alloc(*session_, 4);
  const std::uint32_t section = emu_heap_alloc(*session_, 24);
  Code start;
  start.bytes({0x8B, 0x44, 0x24, 0x04, 0x89, 0xC3})  // mov eax, [esp + 4]; mov ebx, eax
      .store(0, 1)
      .push(0x77).push(slot).call(stub("TlsSetValue"))
      .push(0x55).call(stub("SetLastError"))
      .push(woken).call(stub("WakeAllConditionVariable"))
      .push(kInfinite).push(section).push(waiting).call(stub("SleepConditionVariableCS"))
      .call(stub("GetLastError")).store_eax(12)
      .push(slot).call(stub("TlsGetValue")).store_eax(8)
      .store(4, 2)
      .bytes({0xB8}).word(42).bytes({0xC2, 0x04, 0x00});  // mov eax, 42; ret 4
  const std::uint32_t routine = block(start.code()), id = cell();

  ASSERT_EQ(call("TlsSetValue", {slot, 0x11}), 1u);
  call("SetLastError", {0x22});
  const std::uint32_t thread = call("CreateThread", {0, 0, routine, record, 0, id});
  ASSERT_NE(thread, 0u);
  EXPECT_NE(word(id), call("GetCurrentThreadId", {}));
  EXPECT_EQ(word(record), 0u) << "it runs only when the caller waits";
  const std::uint32_t exit_code = cell();
  EXPECT_EQ(call("GetExitCodeThread", {thread, exit_code}), 1u);
  EXPECT_EQ(word(exit_code), kStillActive);

  EXPECT_EQ(call("SleepConditionVariableCS", {woken, section, kInfinite}), 1u);
  EXPECT_EQ(word(record), 1u);
  EXPECT_EQ(word(record + 4), 0u) << "the thread waits for its own variable";
  EXPECT_EQ(call("GetLastError", {}), 0x22u);
  EXPECT_EQ(call("TlsGetValue", {slot}), 0x11u);

  EXPECT_EQ(call("WakeAllConditionVariable", {waiting}), 0u);
  EXPECT_EQ(call("WaitForSingleObject", {thread, kInfinite}), kWaitObject0);
  EXPECT_EQ(word(record + 4), 2u);
  EXPECT_EQ(word(record + 8), 0x77u);
  EXPECT_EQ(word(record + 12), 0x55u);
  EXPECT_EQ(call("GetExitCodeThread", {thread, exit_code}), 1u);
  EXPECT_EQ(word(exit_code), 42u);
  EXPECT_EQ(call("WaitForSingleObject", {thread, 0}), kWaitObject0);
  EXPECT_EQ(call("CloseHandle", {thread}), 1u);
  EXPECT_EQ(call("WaitForSingleObject", {thread, 0}), kWaitFailed);
}

// A thread that enters a critical section the caller holds (twice) waits
// until the caller has left it as often; the record: [0] inside, [4] left.
TEST_F(EmulatedThreads, ACriticalSectionHeldByAnotherThreadMakesTheThreadWait) {
  const std::uint32_t record = emu_heap_alloc(*session_, 8), section = emu_heap_alloc(*session_, 24);
  Code start;
  start.bytes({0x8B, 0x44, 0x24, 0x04, 0x89, 0xC3})  // mov eax, [esp + 4]; mov ebx, eax
      .push(section).call(stub("EnterCriticalSection"))
      .store(0, 1)
      .push(section).call(stub("LeaveCriticalSection"))
      .store(4, 2)
      .bytes({0x31, 0xC0, 0xC2, 0x04, 0x00});  // xor eax, eax; ret 4
  const std::uint32_t routine = block(start.code());

  call("InitializeCriticalSection", {section});
  call("EnterCriticalSection", {section});
  call("EnterCriticalSection", {section});
  const std::uint32_t thread = call("CreateThread", {0, 0, routine, record, 0, 0});
  call("Sleep", {0});
  EXPECT_EQ(word(record), 0u) << "the thread entered a section the caller holds";
  call("LeaveCriticalSection", {section});
  call("Sleep", {0});
  EXPECT_EQ(word(record), 0u) << "the caller still holds the section once";
  call("LeaveCriticalSection", {section});
  EXPECT_EQ(call("WaitForSingleObject", {thread, kInfinite}), kWaitObject0);
  EXPECT_EQ(word(record), 1u);
  EXPECT_EQ(word(record + 4), 2u);
  // The thread left it: the caller enters at once.
  call("EnterCriticalSection", {section});
  call("LeaveCriticalSection", {section});
  call("DeleteCriticalSection", {section});
}

// A condition wait gives up its section while it waits and holds it again
// when it returns: the woken thread's section is taken by the thread that
// wakes it until that one leaves it. The record: [0] the thread was
// inside, [4] it had left.
TEST_F(EmulatedThreads, AConditionWaitGivesUpItsSectionWhileItWaits) {
  const std::uint32_t record = emu_heap_alloc(*session_, 8), section = emu_heap_alloc(*session_, 24);
  const std::uint32_t variable = emu_heap_alloc(*session_, 4);
  Code start;
  start.bytes({0x8B, 0x44, 0x24, 0x04, 0x89, 0xC3})  // mov eax, [esp + 4]; mov ebx, eax
      .push(section).call(stub("EnterCriticalSection"))
      .store(0, 1)
      .push(variable).call(stub("WakeAllConditionVariable"))
      .push(0).call(stub("Sleep"))
      .store(4, 2)
      .push(section).call(stub("LeaveCriticalSection"))
      .bytes({0x31, 0xC0, 0xC2, 0x04, 0x00});  // xor eax, eax; ret 4
  const std::uint32_t routine = block(start.code());

  call("InitializeCriticalSection", {section});
  call("EnterCriticalSection", {section});
  const std::uint32_t thread = call("CreateThread", {0, 0, routine, record, 0, 0});
  EXPECT_EQ(call("SleepConditionVariableCS", {variable, section, kInfinite}), 1u);
  EXPECT_EQ(word(record), 1u);
  EXPECT_EQ(word(record + 4), 2u) << "the wait returned before the waking thread left the section";
  EXPECT_EQ(call("WaitForSingleObject", {thread, kInfinite}), kWaitObject0);
}

// With no other thread, a wait with a limit ends as timed out and an
// endless one fails the call.
TEST_F(EmulatedThreads, AWaitNobodyCanEnd) {
  const std::uint32_t variable = emu_heap_alloc(*session_, 4), section = emu_heap_alloc(*session_, 24);
  EXPECT_EQ(call("SleepConditionVariableCS", {variable, section, 10}), 0u);
  EXPECT_EQ(call("GetLastError", {}), 1460u);
  try {
    call("SleepConditionVariableCS", {variable, section, kInfinite});
    ADD_FAILURE() << "the call went on";
  } catch (const Failure &failure) {
    EXPECT_STREQ(failure.what(), "every thread of the emulated process waits");
  }
}

}  // namespace
}  // namespace korvel
