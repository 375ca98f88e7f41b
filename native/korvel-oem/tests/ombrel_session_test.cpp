#include "ombrel_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "failure.h"
#include "failure_text.h"
#include "oem_paths.h"
#include "ombrel_test_dll.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using namespace ombrel_layout;
using testing::OmbrelTestDll;
using testing::x86_call_import;
using testing::x86_return;
using ::testing::ElementsAre;

using testing::failure_text;

std::vector<std::uint8_t> le32_bytes(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

std::vector<std::uint8_t> with_address(std::vector<std::uint8_t> code, std::uint32_t address) {
  const auto bytes = le32_bytes(address);
  code.insert(code.end(), bytes.begin(), bytes.end());
  return code;
}

// ---- a session over a stand-in that imports every name the session knows ----

// The answers are reached by calling each stub as a guest routine: the hook
// answers at the stub's first instruction and its `ret n` returns to the trap.
class OmbrelAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    dll.imports = ombrel_known_imports();
    dll.imports.push_back("GetSystemTimeAsFileTime");  // a KERNEL32 function the session does not know
    dll.entry_code = x86_return(1, 12);
    dll.exports = {{"PelluxOmbrelBegin", x86_return(0x20001000)},
                   {"PelluxOmbrelProcess", x86_return(0)},
                   {"PelluxOmbrelDefectCount", x86_return(0)}};
    const std::vector<std::uint8_t> bytes = dll.build();
    path = folder.write("stand-in.dll", std::string(bytes.begin(), bytes.end()));
    session = ombrel_session_load(path);
  }

  OmbrelSession &data() { return ombrel_data(*session); }

  std::uint32_t stub(const std::string &name) {
    for (const auto &[address, stub_name] : session->stubs)
      if (stub_name == name) return address;
    ADD_FAILURE() << "no stub for " << name;
    return 0;
  }

  std::uint32_t answer(const std::string &name, std::vector<std::uint32_t> words = {}) {
    return ombrel_call(*session, stub(name), words);
  }

  std::string answer_error(const std::string &name, std::vector<std::uint32_t> words = {}) {
    return failure_text([&] { answer(name, words); });
  }

  // A fresh block of guest code on the session's heap.
  std::uint32_t code(const std::vector<std::uint8_t> &bytes) {
    return ombrel_heap_alloc(*session, static_cast<std::uint32_t>(bytes.size()), bytes);
  }

  std::vector<std::uint8_t> bytes_at(std::uint32_t address, std::size_t n) {
    return emu_read_bytes(*session, address, n);
  }

  testing::TempDir folder;
  OmbrelTestDll dll;
  std::filesystem::path path;
  std::unique_ptr<EmuSession> session;
};

TEST_F(OmbrelAnswers, LoadLaysOutTheCommandLineAndThreadBlocks) {
  EXPECT_EQ(data().command_line, kHeapBase);
  EXPECT_EQ(data().heap_top, 0x20000100u);
  // "ombrel", its zero, the empty environment (two zeros), the module path
  // and its zero, then zeros to 256 bytes.
  const std::string_view text("ombrel\0\0\0C:\\PelluxOmbrelLib.dll", 32);
  std::vector<std::uint8_t> expected(text.begin(), text.end());
  expected.resize(256, 0);
  EXPECT_EQ(bytes_at(kHeapBase, 256), expected);

  std::vector<std::uint32_t> block;
  for (std::uint32_t i = 0; i < 8; ++i) block.push_back(emu_read_u32(*session, kThreadBlock + 4 * i));
  EXPECT_THAT(block, ElementsAre(0xFFFFFFFFu, kStackTop, kStackBase, 0u, 0u, 0u, kThreadBlock, 0u));
  EXPECT_EQ(bytes_at(kDescriptorTable + 8, 8), (std::vector<std::uint8_t>{0xFF, 0xFF, 0, 0, 0, 0x9A, 0xCF, 0}));
  // Loading FS sets the descriptor's accessed bit (bit 0 of byte 5), as on
  // a real processor.
  std::vector<std::uint8_t> fs_descriptor = bytes_at(kDescriptorTable + 24, 8);
  fs_descriptor[5] &= 0xFE;
  EXPECT_EQ(fs_descriptor, (std::vector<std::uint8_t>{0xFF, 0x0F, 0, 0, 0x10, 0x92, 0x40, 0x0F}));
  EXPECT_EQ(emu_read_reg(*session, UC_X86_REG_FS), 0x18u);
  EXPECT_EQ(emu_read_reg(*session, UC_X86_REG_SS), 0x10u);

  // The guest sees the thread block through FS, as on Windows.
  EXPECT_EQ(ombrel_call(*session, code({0x64, 0xA1, 0x18, 0, 0, 0, 0xC3}), {}), kThreadBlock);  // mov eax, fs:[0x18]
  EXPECT_EQ(ombrel_call(*session, code({0x64, 0xA1, 0x04, 0, 0, 0, 0xC3}), {}), kStackTop);
  EXPECT_EQ(ombrel_call(*session, code({0x64, 0xA1, 0x00, 0, 0, 0, 0xC3}), {}), 0xFFFFFFFFu);
  EXPECT_EQ(emu_read_u32(*session, kReturnTrap) & 0xFF, 0xF4u);
}

TEST_F(OmbrelAnswers, StubsPopTheArgumentsOfTheirFunction) {
  const std::pair<const char *, std::uint32_t> cases[] = {
      {"WideCharToMultiByte", 8}, {"CreateThread", 6}, {"HeapAlloc", 3}, {"GetACP", 0}, {"ExitProcess", 1},
      {"GetSystemTimeAsFileTime", 0}};
  for (const auto &[name, words] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ombrel_stdcall_words(name), words);
    const std::uint32_t s = stub(name);
    EXPECT_EQ(emu_read_u32(*session, dll.iat_slot(name)), s);
    EXPECT_EQ(bytes_at(s, 4), (std::vector<std::uint8_t>{0xC2, static_cast<std::uint8_t>(4 * words), 0, 0}));
  }
  // A caller that pushes the arguments finds its stack as before the push.
  // push 3 words; call [HeapAlloc]; mov eax, esp; ret
  std::vector<std::uint8_t> caller = {0x6A, 0x10, 0x6A, 0x00, 0x6A, 0x00, 0xFF, 0x15};
  caller = with_address(caller, dll.iat_slot("HeapAlloc"));
  caller.insert(caller.end(), {0x89, 0xE0, 0xC3});
  EXPECT_EQ(ombrel_call(*session, code(caller), {}), kStackTop - 4096 - 4);
}

TEST(OmbrelImports, SixtyTwoKnownOfWhichFiveAreNotAnswered) {
  const std::vector<std::string> names = ombrel_known_imports();
  EXPECT_EQ(names.size(), 62u);
  std::vector<std::string> unanswered;
  for (const std::string &name : names)
    if (!ombrel_answers(name)) unanswered.push_back(name);
  EXPECT_THAT(unanswered, ElementsAre("ExitProcess", "RaiseException", "RtlUnwind", "SetFilePointer", "TerminateProcess"));
  EXPECT_FALSE(ombrel_answers("GetSystemTimeAsFileTime"));
  EXPECT_EQ(ombrel_stdcall_words("GetSystemTimeAsFileTime"), 0u);
}

TEST_F(OmbrelAnswers, PlainValues) {
  struct Case {
    const char *name;
    std::vector<std::uint32_t> words;
    std::uint32_t value;
  };
  const Case cases[] = {
      {"GetVersion", {}, 0x0A280105},
      {"GetACP", {}, 1252},
      {"GetOEMCP", {}, 1252},
      {"GetStdHandle", {0xFFFFFFF6}, 3},
      {"GetStdHandle", {0xFFFFFFF5}, 7},
      {"GetStdHandle", {0xFFFFFFF4}, 11},
      {"GetStdHandle", {5}, 0xFFFFFFFF},
      {"GetFileType", {7}, 2},
      {"HeapCreate", {0, 0, 0}, 0x00AB0000},
      {"HeapDestroy", {0x00AB0000}, 1},
      {"GetCurrentProcess", {}, 0xFFFFFFFF},
      {"GetCurrentThreadId", {}, 1},
      {"GetCommandLineA", {}, kHeapBase},
      {"GetEnvironmentStrings", {}, kHeapBase + 7},
      {"GetEnvironmentStringsW", {}, 0},
      {"TlsAlloc", {}, 1},
      {"TlsFree", {1}, 1},
      {"CloseHandle", {0x7000}, 1},
      {"SetHandleCount", {20}, 1},
      {"GetLastError", {}, 0},
      {"SetLastError", {5}, 0},
      {"GetModuleHandleA", {0}, 0},
      {"GetProcAddress", {0, 0}, 0},
      {"LoadLibraryA", {0}, 0},
      {"MultiByteToWideChar", {0, 0, 0, 0, 0, 0}, 0},
      {"WideCharToMultiByte", {0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {"SetPriorityClass", {0xFFFFFFFF, 0}, 1},
      {"SetThreadPriority", {0x7000, 0}, 1},
      {"IsBadReadPtr", {0, 4}, 0},
      {"FlushFileBuffers", {7}, 1},
      {"EnterCriticalSection", {0x20000000}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(answer(c.name, c.words), c.value);
  }
  // The environment block that GetEnvironmentStrings names is empty.
  EXPECT_EQ(bytes_at(kHeapBase + 7, 2), (std::vector<std::uint8_t>{0, 0}));
}

TEST_F(OmbrelAnswers, UnansweredImportsEndTheCallAndLeaveTheSessionUsable) {
  for (const char *name : {"ExitProcess", "RaiseException", "RtlUnwind", "SetFilePointer", "TerminateProcess",
                           "GetSystemTimeAsFileTime"}) {
    EXPECT_EQ(answer_error(name, {0, 0, 0, 0}), std::string("PelluxOmbrelLib called an unhandled import: ") + name);
    EXPECT_EQ(answer("GetACP"), 1252u);
  }
}

TEST_F(OmbrelAnswers, HeapClassesAndFreeLists) {
  const std::uint32_t a = answer("HeapAlloc", {0x00AB0000, 0, 17});
  EXPECT_EQ(a, 0x20000100u);
  EXPECT_EQ(data().blocks.at(a), 32u);
  EXPECT_EQ(answer("HeapFree", {0x00AB0000, 0, a}), 1u);
  EXPECT_EQ(answer("HeapAlloc", {0x00AB0000, 0, 32}), a);  // the same class comes back
  EXPECT_EQ(answer("HeapAlloc", {0x00AB0000, 0, 48}), a + 32);  // a new class from the top
  EXPECT_EQ(data().heap_top, a + 32 + 48);

  // 0 and 1 byte take 16; the last freed block of a class comes back first.
  const std::uint32_t b = answer("HeapAlloc", {0, 0, 0}), c = answer("HeapAlloc", {0, 0, 1});
  EXPECT_EQ(c, b + 16);
  answer("HeapFree", {0, 0, b});
  answer("HeapFree", {0, 0, c});
  EXPECT_EQ(answer("HeapAlloc", {0, 0, 5}), c);
  EXPECT_EQ(answer("HeapAlloc", {0, 0, 5}), b);

  // Blocks are zero-filled, also when they come from a free list.
  emu_write_bytes(*session, b, le32_bytes(0xDEADBEEF));
  answer("HeapFree", {0, 0, b});
  EXPECT_EQ(emu_read_u32(*session, answer("HeapAlloc", {0, 0, 4})), 0u);
}

TEST_F(OmbrelAnswers, FreeingWhatIsNotHandedOutChangesNothing) {
  const std::uint32_t a = answer("HeapAlloc", {0, 0, 64});
  const std::uint32_t top = data().heap_top;
  EXPECT_EQ(answer("HeapFree", {0, 0, 0x30000000}), 1u);
  EXPECT_EQ(answer("HeapFree", {0, 0, 0}), 1u);
  EXPECT_EQ(answer("HeapFree", {0, 0, a}), 1u);
  EXPECT_EQ(answer("HeapFree", {0, 0, a}), 1u);  // a second time
  EXPECT_EQ(data().free_lists.at(64), std::vector<std::uint32_t>{a});
  EXPECT_EQ(data().free_lists.size(), 1u);
  EXPECT_EQ(data().heap_top, top);
}

TEST_F(OmbrelAnswers, ReallocMovesTheBlockAndCopiesWhatFits) {
  std::vector<std::uint8_t> pattern(112);
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i + 1);

  const std::uint32_t old = answer("HeapAlloc", {0, 0, 100});
  emu_write_bytes(*session, old, pattern);
  const std::uint32_t small = answer("HeapReAlloc", {0, 0, old, 40});
  EXPECT_NE(small, old);
  EXPECT_EQ(bytes_at(small, 48), [&] {
    std::vector<std::uint8_t> v(pattern.begin(), pattern.begin() + 40);
    v.resize(48, 0);
    return v;
  }());
  EXPECT_EQ(data().blocks.count(old), 0u);
  EXPECT_EQ(data().free_lists.at(112), std::vector<std::uint32_t>{old});

  const std::uint32_t again = answer("HeapAlloc", {0, 0, 100});
  EXPECT_EQ(again, old);
  emu_write_bytes(*session, again, pattern);
  const std::uint32_t large = answer("HeapReAlloc", {0, 0, again, 500});
  std::vector<std::uint8_t> expected = pattern;
  expected.resize(512, 0);
  EXPECT_EQ(bytes_at(large, 512), expected);
  EXPECT_EQ(data().blocks.at(large), 512u);

  // A source that was never handed out copies nothing.
  const std::uint32_t fresh = answer("HeapReAlloc", {0, 0, 0x30000000, 16});
  EXPECT_EQ(bytes_at(fresh, 16), std::vector<std::uint8_t>(16, 0));
}

TEST_F(OmbrelAnswers, ExhaustionStopsTheCallAndKeepsTheHeapTop) {
  answer("HeapAlloc", {0, 0, 100});
  const std::uint32_t top = data().heap_top;
  for (const std::uint32_t size : {0x60000000u, 0x7FFFFFF0u, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(answer_error("HeapAlloc", {0, 0, size}), "emulated heap exhausted");
    EXPECT_EQ(data().heap_top, top);
  }
  EXPECT_EQ(answer_error("VirtualAlloc", {0, 0xFFFFF001, 0x1000, 4}), "emulated heap exhausted");
  EXPECT_EQ(answer_error("HeapReAlloc", {0, 0, 0, 0x70000000}), "emulated heap exhausted");
  // The largest block that still fits below the end is handed out.
  const std::uint32_t rest = static_cast<std::uint32_t>(kHeapEnd - top);
  EXPECT_EQ(failure_text([&] { ombrel_heap_alloc(*session, rest + 1, {}); }), "emulated heap exhausted");
  EXPECT_EQ(ombrel_heap_alloc(*session, rest, {}), top);
  EXPECT_EQ(data().heap_top, kHeapEnd);
  EXPECT_EQ(answer_error("HeapAlloc", {0, 0, 1}), "emulated heap exhausted");
}

TEST_F(OmbrelAnswers, VirtualMemoryComesInWholePagesFromTheHeap) {
  const std::uint32_t block = answer("VirtualAlloc", {0, 5000, 0x3000, 4});
  EXPECT_EQ(block % 16, 0u);
  EXPECT_EQ(data().blocks.at(block), 8192u);
  EXPECT_EQ(data().heap_top, block + 8192);
  // Committing inside a block answers the address itself.
  EXPECT_EQ(answer("VirtualAlloc", {block + 4096, 4096, 0x1000, 4}), block + 4096);
  EXPECT_EQ(data().heap_top, block + 8192);

  EXPECT_EQ(answer("VirtualFree", {block, 0, 0x4000}), 1u);  // decommit: nothing
  EXPECT_EQ(data().blocks.count(block), 1u);
  EXPECT_EQ(answer("VirtualFree", {block, 0, 0x8000}), 1u);  // release
  EXPECT_EQ(data().blocks.count(block), 0u);
  EXPECT_EQ(answer("VirtualAlloc", {0, 8192, 0x3000, 4}), block);
}

TEST_F(OmbrelAnswers, TextAndRecordAnswersWriteGuestMemory) {
  const std::uint32_t buffer = ombrel_heap_alloc(*session, 300);
  std::vector<std::uint8_t> path(std::string_view("C:\\PelluxOmbrelLib.dll").begin(),
                                 std::string_view("C:\\PelluxOmbrelLib.dll").end());
  path.push_back(0);
  EXPECT_EQ(answer("GetModuleFileNameA", {0, buffer, 260}), 22u);
  EXPECT_EQ(bytes_at(buffer, 23), path);

  emu_write_bytes(*session, buffer, std::vector<std::uint8_t>(40, 0xAA));
  EXPECT_EQ(answer("GetModuleFileNameA", {0, buffer, 5}), 4u);
  EXPECT_EQ(bytes_at(buffer, 6), (std::vector<std::uint8_t>{'C', ':', '\\', 'P', 'e', 0xAA}));
  EXPECT_EQ(answer("GetModuleFileNameA", {0, buffer, 0}), 0u);

  emu_write_bytes(*session, buffer, std::vector<std::uint8_t>(80, 0xAA));
  EXPECT_EQ(answer("GetCPInfo", {1252, buffer}), 1u);
  std::vector<std::uint8_t> cp(18, 0);
  cp[0] = 1;
  cp[4] = 0x3F;
  cp.push_back(0xAA);
  EXPECT_EQ(bytes_at(buffer, 19), cp);

  EXPECT_EQ(answer("GetStartupInfoA", {buffer}), 0u);
  std::vector<std::uint8_t> startup(68, 0);
  startup[0] = 68;
  startup.push_back(0xAA);
  EXPECT_EQ(bytes_at(buffer, 69), startup);

  // Console output is dropped but reported as written.
  EXPECT_EQ(answer("WriteFile", {7, kHeapBase, 6, buffer, 0}), 1u);
  EXPECT_EQ(emu_read_u32(*session, buffer), 6u);
  EXPECT_EQ(answer("WriteFile", {7, kHeapBase, 6, 0, 0}), 1u);

  emu_write_bytes(*session, buffer, le32_bytes(41));
  EXPECT_EQ(answer("InterlockedIncrement", {buffer}), 42u);
  EXPECT_EQ(answer("InterlockedDecrement", {buffer}), 41u);
  EXPECT_EQ(answer("InterlockedDecrement", {buffer}), 40u);
  EXPECT_EQ(emu_read_u32(*session, buffer), 40u);
  EXPECT_EQ(answer("InterlockedDecrement", {0x01000000}), 0xFFFFFFFFu);  // unreadable counts as 0
}

TEST_F(OmbrelAnswers, ThreadLocalValuesAndTicks) {
  EXPECT_EQ(answer("TlsGetValue", {1}), 0u);
  EXPECT_EQ(answer("TlsSetValue", {1, 0x1234}), 1u);
  EXPECT_EQ(answer("TlsGetValue", {1}), 0x1234u);
  EXPECT_EQ(answer("TlsGetValue", {2}), 0u);
  EXPECT_FALSE(data().tick_origin.has_value());
  EXPECT_EQ(answer("GetTickCount"), 0u);  // the first call sets the origin
  EXPECT_TRUE(data().tick_origin.has_value());
}

// Guest threads: a start routine that adds its parameter to a cell, so each
// run is visible, and one that first waits for another thread.
class OmbrelThreads : public OmbrelAnswers {
 protected:
  void SetUp() override {
    OmbrelAnswers::SetUp();
    cell = ombrel_heap_alloc(*session, 8);
    // mov eax, [esp+4]; add [cell], eax; ret 4
    std::vector<std::uint8_t> adder = {0x8B, 0x44, 0x24, 0x04, 0x01, 0x05};
    adder = with_address(adder, cell);
    adder.insert(adder.end(), {0xC2, 0x04, 0x00});
    add_routine = code(adder);
  }

  // push -1; push handle; call [WaitForSingleObject]; then adds its
  // parameter to the second cell.
  std::uint32_t waiting_routine(std::uint32_t handle) {
    std::vector<std::uint8_t> bytes = {0x6A, 0xFF, 0x68};
    bytes = with_address(bytes, handle);
    bytes.insert(bytes.end(), {0xFF, 0x15});
    bytes = with_address(bytes, dll.iat_slot("WaitForSingleObject"));
    bytes.insert(bytes.end(), {0x8B, 0x44, 0x24, 0x04, 0x01, 0x05});
    bytes = with_address(bytes, cell + 4);
    bytes.insert(bytes.end(), {0xC2, 0x04, 0x00});
    return code(bytes);
  }

  std::uint32_t cell = 0;
  std::uint32_t add_routine = 0;
};

TEST_F(OmbrelThreads, AThreadRunsWholeAtItsFirstWait) {
  const std::uint32_t id_cell = ombrel_heap_alloc(*session, 4);
  EXPECT_EQ(answer("CreateThread", {0, 0, add_routine, 5, 0, id_cell}), 0x7000u);
  EXPECT_EQ(emu_read_u32(*session, id_cell), 0x7000u);
  EXPECT_EQ(answer("CreateThread", {0, 0, add_routine, 7, 0, 0}), 0x7004u);
  EXPECT_EQ(emu_read_u32(*session, cell), 0u);  // created threads do not start

  EXPECT_EQ(answer("WaitForSingleObject", {0x7000, 0xFFFFFFFF}), 0u);
  EXPECT_EQ(emu_read_u32(*session, cell), 5u);
  EXPECT_EQ(answer("WaitForSingleObject", {0x7000, 0xFFFFFFFF}), 0u);  // already ran
  EXPECT_EQ(emu_read_u32(*session, cell), 5u);
  EXPECT_EQ(answer("WaitForSingleObject", {0x1234, 0}), 0u);  // not a thread
  EXPECT_TRUE(data().saved_stack_pointers.empty());
  EXPECT_TRUE(data().threads.at(0x7000).started);
  EXPECT_FALSE(data().threads.at(0x7004).started);
}

TEST_F(OmbrelThreads, NestedWaitsAndTheCallersStack) {
  const std::uint32_t first = answer("CreateThread", {0, 0, add_routine, 5, 0, 0});
  const std::uint32_t second = answer("CreateThread", {0, 0, waiting_routine(first), 7, 0, 0});
  // A guest caller waits for the second thread, which waits for the first;
  // it then reports its own stack pointer, which must be as before the push.
  std::vector<std::uint8_t> caller = {0x6A, 0xFF, 0x68};
  caller = with_address(caller, second);
  caller.insert(caller.end(), {0xFF, 0x15});
  caller = with_address(caller, dll.iat_slot("WaitForSingleObject"));
  caller.insert(caller.end(), {0x89, 0xE0, 0xC3});  // mov eax, esp; ret
  EXPECT_EQ(ombrel_call(*session, code(caller), {}), kStackTop - 4096 - 4);
  EXPECT_EQ(emu_read_u32(*session, cell), 5u);
  EXPECT_EQ(emu_read_u32(*session, cell + 4), 7u);
  EXPECT_TRUE(data().saved_stack_pointers.empty());
  // Handles keep counting and are never reused.
  EXPECT_EQ(answer("CreateThread", {0, 0, add_routine, 1, 0, 0}), 0x7008u);
}

// ---- the library's path ----

TEST(OmbrelOpen, TheEnvironmentChoosesElseTheResourceFolder) {
  const std::filesystem::path resources = KORVEL_TEST_RESOURCES;
  {
    testing::ScopedEnv unset("KORVEL_OMBREL_DLL", nullptr);
    EXPECT_EQ(oem_ombrel_open(resources), resources / "oem" / "PelluxOmbrelLib.dll");
    // The build puts the library there, and it opens.
    EXPECT_NE(oem_ombrel_begin(oem_ombrel_open(resources)).engine, 0u);
  }
  {
    testing::ScopedEnv set("KORVEL_OMBREL_DLL", "/elsewhere/Ombrel.dll");
    EXPECT_EQ(oem_ombrel_open(resources), std::filesystem::path("/elsewhere/Ombrel.dll"));
  }
  {
    testing::ScopedEnv empty("KORVEL_OMBREL_DLL", "");  // taken as it stands
    EXPECT_EQ(oem_ombrel_open(resources), std::filesystem::path());
  }
}

// ---- creation ----

TEST(OmbrelBegin, RunsTheRealLibrarysStartUpAndOpensAnEngine) {
  OmbrelBegun begun = oem_ombrel_begin(KORVEL_OMBREL_TEST_DLL);
  ASSERT_NE(begun.engine, 0u);
  const OmbrelSession &data = ombrel_data(*begun.session);
  EXPECT_EQ(data.engine, begun.engine);
  EXPECT_GE(begun.engine, kHeapBase);
  EXPECT_LT(begun.engine, data.heap_top);
  EXPECT_EQ(data.command_line, kHeapBase);
  // The engine is a block of the session's heap, behind the command line.
  EXPECT_EQ(data.blocks.count(begun.engine), 1u);
  EXPECT_GT(begun.engine, data.command_line);
  EXPECT_NE(data.wait_stub, 0u);
  // Every import of the real library has an answer.
  for (const auto &[address, name] : begun.session->stubs) EXPECT_TRUE(ombrel_answers(name)) << name;
}

TEST(OmbrelBegin, FailuresLeaveNothingBehind) {
  testing::TempDir folder;
  const auto stand_in = [&](const std::string &file, std::vector<std::uint8_t> entry,
                            std::vector<std::uint8_t> begin, bool with_begin = true) {
    OmbrelTestDll dll;
    dll.imports = {"ExitProcess", "GetACP"};
    dll.entry_code = std::move(entry);
    if (with_begin) dll.exports.push_back({"PelluxOmbrelBegin", std::move(begin)});
    dll.exports.push_back({"PelluxOmbrelProcess", x86_return(0)});
    dll.exports.push_back({"PelluxOmbrelDefectCount", x86_return(0)});
    const std::vector<std::uint8_t> bytes = dll.build();
    return folder.write(file, std::string(bytes.begin(), bytes.end()));
  };
  OmbrelTestDll layout;
  layout.imports = {"ExitProcess", "GetACP"};
  const auto missing = folder / "absent.dll";
  const auto corrupt = folder.write("corrupt.dll", "this is not a library");
  const auto no_start = stand_in("no-start.dll", x86_return(0, 12), x86_return(0x20001000));
  const auto exits = stand_in("exits.dll", x86_call_import(layout.iat_slot("ExitProcess"), 3, 12), x86_return(1));
  const auto null_engine = stand_in("null.dll", x86_return(1, 12), x86_return(0));
  const auto no_begin = stand_in("no-begin.dll", x86_return(1, 12), {}, false);
  const auto no_entry = stand_in("no-entry.dll", {}, x86_return(1));
  const auto good = stand_in("good.dll", x86_return(1, 12), x86_return(0x20001000));

  const std::pair<std::filesystem::path, std::string> cases[] = {
      {missing, missing.string() + ": No such file or directory"},
      {corrupt, corrupt.string() + ": not an MZ file"},
      {no_start, "PelluxOmbrelLib DllMain failed"},
      {exits, "PelluxOmbrelLib called an unhandled import: ExitProcess"},
      {null_engine, "PelluxOmbrelBegin returned NULL"},
      {no_begin, no_begin.string() + ": no export named PelluxOmbrelBegin"},
      {no_entry, no_entry.string() + ": no DLL entry point"},
  };
  for (const auto &[path, text] : cases) {
    SCOPED_TRACE(path.string());
    EXPECT_EQ(failure_text([&] { oem_ombrel_begin(path); }), text);
  }
  EXPECT_EQ(oem_ombrel_begin(good).engine, 0x20001000u);
}

}  // namespace
}  // namespace korvel
