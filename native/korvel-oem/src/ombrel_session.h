// The emulated process of the infrared defect-correction library
// (PelluxOmbrelLib.dll).
//
// Unlike the imaging library, this one is a complete Windows DLL with its own
// statically linked runtime: its DLL start-up must run, it allocates from
// Windows heaps and virtual memory and frees again, keeps thread-local values,
// starts a worker thread per frame and waits for it, and writes timing lines
// to its console. So its session has a layout of its own below the image, a
// heap with 16-byte size classes and free lists, stdcall import stubs with a
// host answer for each KERNEL32 function it may import, a Windows thread block
// with flat segments, and guest threads that run to completion on the calling
// host thread the moment the guest first waits for them.
//
// A session lives on the thread that created it; its import hook and all of
// its guest threads run synchronously inside that thread's `emu_call`.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "emu.h"

namespace korvel {

// Guest addresses of the defect-correction session. Every area is mapped
// readable, writable and executable; besides them only the image is mapped.
namespace ombrel_layout {
inline constexpr std::uint32_t kStubBase = 0x0e000000;
inline constexpr std::uint32_t kStubAreaSize = 0x00800000;
// Where a guest thread's routine returns to; nothing is written there.
inline constexpr std::uint32_t kThreadReturnTrap = 0x0e7fff00;
inline constexpr std::uint32_t kReturnTrap = 0x0e7ffff0;
inline constexpr std::uint32_t kStackBase = 0x0e800000;
inline constexpr std::uint32_t kStackSize = 0x00800000;
inline constexpr std::uint32_t kStackTop = 0x0f000000;
inline constexpr std::uint32_t kThreadArea = 0x0f100000;
inline constexpr std::uint32_t kThreadAreaSize = 0x00020000;
inline constexpr std::uint32_t kThreadBlock = 0x0f100000;
inline constexpr std::uint32_t kDescriptorTable = 0x0f110000;
inline constexpr std::uint32_t kHeapBase = 0x20000000;
inline constexpr std::uint32_t kHeapSize = 0x60000000;
inline constexpr std::uint64_t kHeapEnd = 0x80000000;  // no block ends above this
inline constexpr std::uint32_t kFirstThreadHandle = 0x7000;
// How far below the waiting caller's stack pointer a guest thread starts.
inline constexpr std::uint32_t kThreadFrameGap = 264;
}  // namespace ombrel_layout

// The text the session answers for the module path and puts into its
// command-line block.
inline constexpr const char *kOmbrelModulePath = "C:\\PelluxOmbrelLib.dll";

// A guest thread: made by CreateThread, run whole at its first wait.
struct GuestThread {
  std::uint32_t start = 0;
  std::uint32_t parameter = 0;
  bool started = false;
};

// Where the routines the session calls lie in the loaded build: the DLL's
// entry point from its header, the others from its export table.
struct OmbrelEntries {
  std::uint32_t dll_main = 0;
  std::uint32_t begin = 0;
  std::uint32_t process = 0;
  std::uint32_t defect_count = 0;
};

// The session data of the defect-correction kind. The pending error and the
// stub table are the `EmuSession`'s own fields.
class OmbrelSession : public EmuSessionData {
 public:
  // Stack pointers of the waits that started a guest thread, innermost last.
  std::vector<std::uint32_t> saved_stack_pointers;
  // Set by the session's first GetTickCount.
  std::optional<std::chrono::steady_clock::time_point> tick_origin;
  // Block address -> size class, for every block handed out now.
  std::unordered_map<std::uint32_t, std::uint32_t> blocks;
  // Size class -> free blocks of that class, used last in, first out.
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> free_lists;
  std::unordered_map<std::uint32_t, std::uint32_t> tls;
  // Thread handle -> thread. Entries are never removed, so handles are
  // never reused within a session.
  std::map<std::uint32_t, GuestThread> threads;
  // The next never-used heap address.
  std::uint32_t heap_top = ombrel_layout::kHeapBase;
  // The stub of WaitForSingleObject (0 when the library does not import it).
  std::uint32_t wait_stub = 0;
  std::uint32_t command_line = 0;
  std::uint32_t image_base = 0;
  OmbrelEntries entries;
  // The open library engine (PelluxOmbrelBegin's result), 0 before it runs.
  std::uint32_t engine = 0;
};

inline OmbrelSession &ombrel_data(EmuSession &session) { return session.data<OmbrelSession>(); }

// A session with the library's start-up run and its engine open.
struct OmbrelBegun {
  std::unique_ptr<EmuSession> session;
  std::uint32_t engine = 0;
};

// Loads the library into a new session and runs its DLL start-up and
// PelluxOmbrelBegin (14-bit samples). Every failure leaves nothing behind:
// the library reader's "<path>: <reason>", "unicorn: <code>", the errors of
// `emu_call`, "PelluxOmbrelLib DllMain failed" or "PelluxOmbrelBegin
// returned NULL".
OmbrelBegun oem_ombrel_begin(const std::filesystem::path &library);

// The first part of `oem_ombrel_begin`: the session laid out, its stubs,
// thread block, command-line block and import hook in place, but no code of
// the library run yet.
std::unique_ptr<EmuSession> ombrel_session_load(const std::filesystem::path &library);
// The second part: DllMain(image base, process attach, 0), then
// PelluxOmbrelBegin; returns the engine handle and keeps it in the data.
std::uint32_t ombrel_session_start(EmuSession &session);

// ---- heap ----

// A block of the size class of `size` (16-byte steps, at least 16 bytes),
// from that class's free list when it holds one, else from the heap top;
// zero-filled. "emulated heap exhausted" when it cannot be placed below the
// heap's end (nothing changes then).
std::uint32_t ombrel_heap_alloc(EmuSession &session, std::uint32_t size);
// The same, with exactly `initial` written at the block's start and the rest
// of the block as it is (a reused block keeps its old contents).
std::uint32_t ombrel_heap_alloc(EmuSession &session, std::uint32_t size, std::span<const std::uint8_t> initial);
// Puts a handed-out block on its class's free list; anything else is ignored.
void ombrel_heap_free(EmuSession &session, std::uint32_t address);

// ---- imports ----

// The session's import hook: the thread-return trap, then the stubs.
void oem_ombrel_imports(EmuSession &session, std::uint32_t address);
// Argument words of a KERNEL32 import the session knows; 0 for other names.
std::uint32_t ombrel_stdcall_words(const std::string &name);
// Whether the session answers the import (false for the few it reports as
// unhandled and for names it does not know).
bool ombrel_answers(const std::string &name);
// Every import name the session knows, answered or not.
std::vector<std::string> ombrel_known_imports();

// Runs a guest routine of the session: its stack top and return trap.
std::uint32_t ombrel_call(EmuSession &session, std::uint32_t entry, std::span<const std::uint32_t> words);

}  // namespace korvel
