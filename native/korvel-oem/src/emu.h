// The emulated x86 process in which one 32-bit Windows library runs: guest
// memory layout, session creation, import stubs and the code hook that
// answers them, calls of guest routines, the bump heap, host <-> guest
// transfers and the Windows thread block.
//
// A session belongs to the thread that created it; the engine runs on the
// thread that calls `emu_call` and the import handler runs synchronously
// inside it. Every failure is a `Failure` whose text the stage adapters pass
// up unchanged ("unicorn: <code>", "emulation fault at <EIP>: <code>",
// "emulated heap exhausted", "<who> called an unhandled import: <name>", ...).
#pragma once

#include <unicorn/unicorn.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "emu_guest_view.h"
#include "failure.h"
#include "pe.h"

namespace korvel {

// Guest addresses of the general and extended session kinds. Every area is
// mapped readable, writable and executable; nothing else is mapped.
namespace emu_layout {
inline constexpr std::uint32_t kHeapBase = 0x60000000;
inline constexpr std::uint32_t kHeapSize = 0x10000000;
inline constexpr std::uint32_t kHeapLimit = 0x6ffc0000;  // blocks end at or below this
inline constexpr std::uint32_t kStackBase = 0x7d800000;
inline constexpr std::uint32_t kStackSize = 0x00800000;
inline constexpr std::uint32_t kStackTop = 0x7e000000;
inline constexpr std::uint32_t kFrameGap = 4096;  // each call's frame starts this far below the top
inline constexpr std::uint32_t kStubBase = 0x7f000000;
inline constexpr std::uint32_t kStubAreaSize = 0x01000000;
inline constexpr std::uint32_t kStubSlot = 16;
inline constexpr std::uint32_t kReturnTrap = 0x7f7ffff0;
inline constexpr std::uint32_t kDoubleCell = 0x7ff01000;  // where double results of answers go
}  // namespace emu_layout

// Fields of a session kind beyond the general ones (the extended kind's
// file table, the defect-correction kind's heap, ...). The general kind has
// none and passes nullptr.
class EmuSessionData {
 public:
  virtual ~EmuSessionData() = default;
};

class EmuImageMemory;
class EmuRegionMemory;
class EmuSession;
class EmuWatchdog;

// The adapter's import handler: called before every instruction that runs
// in the hooked stub area, with that instruction's address.
using ImportHandler = std::function<void(EmuSession &session, std::uint32_t address)>;

// How import stubs return. Cdecl stubs end in `ret` (the caller pops) with
// the x87 forms for the answers that leave results on the register stack;
// stdcall stubs end in `ret 4n`, n being the import's count of argument
// words given by the session kind (0 for names it does not know).
// The mixed form, for a library that imports both a C runtime and Windows
// functions, writes the cdecl stub for every name that the session kind
// gives no argument words and the stdcall stub for the others.
// A session kind may also name further cdecl functions whose double result
// its answer leaves in the double cell, for the stub to load into ST(0), and
// those whose long double result it leaves there (ten bytes, loaded whole).
struct StubForm {
  enum class Kind { cdecl_form, stdcall_form, mixed_form };
  Kind kind = Kind::cdecl_form;
  std::function<std::uint32_t(const std::string &name)> argument_words;
  std::function<bool(const std::string &name)> double_result;
  std::function<bool(const std::string &name)> extended_result;

  static StubForm cdecl_stubs() { return {}; }
  static StubForm stdcall_stubs(std::function<std::uint32_t(const std::string &)> words) {
    return {Kind::stdcall_form, std::move(words), {}, {}};
  }
  static StubForm mixed_stubs(std::function<std::uint32_t(const std::string &)> words,
                              std::function<bool(const std::string &)> doubles = {},
                              std::function<bool(const std::string &)> extendeds = {}) {
    return {Kind::mixed_form, std::move(words), std::move(doubles), std::move(extendeds)};
  }
};

using StubTable = std::unordered_map<std::uint32_t, std::string>;

// The limit of one guest call: KORVEL_EMU_TIMEOUT as a positive number of
// seconds, else (unset, empty, not a number, 0 or negative) the generous
// default of 300 seconds, far beyond any routine of a working library.
inline constexpr double kEmuDefaultCallLimitSeconds = 300.0;
double emu_call_limit_from_environment();

class EmuSession {
 public:
  ~EmuSession();
  EmuSession(const EmuSession &) = delete;
  EmuSession &operator=(const EmuSession &) = delete;

  uc_engine *engine() const { return engine_; }

  // Kind-specific fields; the caller names the type it created the session with.
  template <class T>
  T &data() {
    KORVEL_CHECK(data_ != nullptr);
    return dynamic_cast<T &>(*data_);
  }

  // An import answer that cannot continue leaves its message here and stops
  // the engine; `emu_call` returns it and clears the field.
  std::optional<std::string> pending_error;
  // Stub start address -> import name.
  StubTable stubs;
  // Next free heap address. An adapter may read it (a heap mark) and later
  // set it back so that the space above the mark is handed out again.
  std::uint32_t heap_top = emu_layout::kHeapBase;

  // Wall-clock seconds one `emu_call` may run before the engine stops it
  // ("<entry> ran past its limit of <n> s"); from KORVEL_EMU_TIMEOUT when
  // the session is made. 0 runs without a limit (for measuring the limit's
  // own cost).
  double call_limit_seconds = emu_call_limit_from_environment();

  // The library the session was created from (empty for a bare engine).
  const std::filesystem::path &library() const { return library_; }
  // Its image as read (null for a bare engine).
  const PeImage *image() const { return image_.get(); }
  // The guest memory that host memory of the session's own holds.
  const EmuGuestView &guest_view() const { return guest_view_; }

 private:
  EmuSession(std::unique_ptr<EmuSessionData> data, ImportHandler handler);

  friend std::unique_ptr<EmuSession> emu_open(std::unique_ptr<EmuSessionData>, ImportHandler);
  friend std::unique_ptr<EmuSession> emu_context_new(const std::filesystem::path &,
                                                     std::unique_ptr<EmuSessionData>, ImportHandler,
                                                     const StubForm &);
  friend void emu_add_import_hook(EmuSession &, std::uint32_t, std::uint32_t);
  friend std::uint32_t emu_call(EmuSession &, std::uint32_t, std::span<const std::uint32_t>,
                                std::uint32_t, std::uint32_t);
  friend std::uint32_t emu_export_address(EmuSession &, const std::string &);
  friend void emu_on_code(uc_engine *, std::uint64_t, std::uint32_t, void *);
  friend void emu_map_image(EmuSession &, const PeImage &);
  friend void emu_map_host_region(EmuSession &, std::uint64_t, std::uint64_t, bool);

  // The host memory of the images and regions the engine maps, let go after
  // the engine.
  std::vector<std::unique_ptr<EmuImageMemory>> image_memory_;
  std::vector<std::unique_ptr<EmuRegionMemory>> region_memory_;
  EmuGuestView guest_view_;
  uc_engine *engine_ = nullptr;
  uc_hook hook_ = 0;
  std::unique_ptr<EmuSessionData> data_;
  ImportHandler handler_;
  // A host error other than a `Failure` thrown inside the handler, thrown
  // again by `emu_call` once the engine has stopped.
  std::exception_ptr pending_exception_;
  std::filesystem::path library_;
  std::shared_ptr<const PeImage> image_;
  std::optional<std::map<std::string, std::uint32_t>> exports_;
  // Stops a call that runs past the limit; made by the first limited call.
  std::unique_ptr<EmuWatchdog> watchdog_;
  // Calls in progress (an import answer may call the guest again): the
  // outermost one's limit covers the calls inside it.
  int call_depth_ = 0;
};

// ---- unicorn error codes ----

// The name of a unicorn error code as its enumeration spells it without the
// "UC_ERR_" prefix ("READ_UNMAPPED"); codes past the table give their number.
std::string unicorn_code_name(int code);
// Throws "unicorn: <code>" unless `code` is UC_ERR_OK.
void unicorn_check(uc_err code);

// ---- sessions ----

// A bare engine (x86, 32-bit mode) that owns the session data, with nothing
// mapped: the first step of every session kind.
std::unique_ptr<EmuSession> emu_open(std::unique_ptr<EmuSessionData> data, ImportHandler handler);

// Maps a readable, writable and executable region.
void emu_map_region(EmuSession &session, std::uint64_t address, std::uint64_t size);
// The same for a region of data (a stack, a heap, where code is at most
// copied once before it first runs): the host's stores into it need not
// pass through the engine.
void emu_map_data_region(EmuSession &session, std::uint64_t address, std::uint64_t size);

// Lays the image into guest memory: one region at image_base of
// size_of_image rounded up to 4096, the header bytes, then each section's raw
// data at image_base + virtual_address. Everything else stays zero. The
// region is host memory of the session's own (see emu_image_memory.h).
void emu_map_image(EmuSession &session, const PeImage &image);

// Calls the session's import handler before every instruction executed in
// [begin, end] (both inclusive).
void emu_add_import_hook(EmuSession &session, std::uint32_t begin, std::uint32_t end);

// A general or extended session: loads the library, maps image, stack, heap
// and stub area, writes the stubs (cdecl unless told otherwise) from
// 0x7f000000, the return trap and the hook over the stub area. Runs no code
// of the library.
std::unique_ptr<EmuSession> emu_context_new(const std::filesystem::path &library,
                                            std::unique_ptr<EmuSessionData> data, ImportHandler handler,
                                            const StubForm &form = StubForm::cdecl_stubs());

// Writes each import's stub address into its IAT slot and the stub bytes into
// its 16-byte slot from `first_slot` on; returns the new stub table.
StubTable emu_write_import_stubs(EmuSession &session, const std::vector<PeImport> &imports,
                                 std::uint32_t first_slot, const StubForm &form);

// Runs the routine at `entry` with the argument words on the guest stack
// above the return trap address, until it returns to the trap; returns EAX.
// A routine still running after the session's call limit is stopped and the
// call fails with "emulated <export name or address> ran past its limit of
// <n> s (KORVEL_EMU_TIMEOUT)".
// ECX (the object of a method) is the caller's to set beforehand.
std::uint32_t emu_call(EmuSession &session, std::uint32_t entry, std::span<const std::uint32_t> words,
                       std::uint32_t stack_top = emu_layout::kStackTop,
                       std::uint32_t trap = emu_layout::kReturnTrap);
inline std::uint32_t emu_call(EmuSession &session, std::uint32_t entry,
                              std::initializer_list<std::uint32_t> words = {}) {
  return emu_call(session, entry, std::span<const std::uint32_t>(words.begin(), words.size()));
}

// The address of an exported routine of the session's library;
// "<library>: no export named <name>" when it has none.
std::uint32_t emu_export_address(EmuSession &session, const std::string &name);

// ---- heap ----

// A 16-byte-aligned block of `size` bytes (at least 1) from the bump heap,
// holding `initial` followed by zeros. "emulated heap exhausted" once a block
// would end above 0x6ffc0000; the heap then stays exhausted.
std::uint32_t emu_heap_alloc(EmuSession &session, std::uint32_t size,
                             std::span<const std::uint8_t> initial = {});
inline std::uint32_t emu_heap_alloc(EmuSession &session, std::span<const std::uint8_t> initial) {
  return emu_heap_alloc(session, static_cast<std::uint32_t>(initial.size()), initial);
}

// ---- registers and memory ----

std::uint32_t emu_read_reg(EmuSession &session, int reg);
void emu_write_reg(EmuSession &session, int reg, std::uint32_t value);

// Argument word k of the import call in progress (the word at ESP + 4 + 4k);
// 0 when it cannot be read.
std::uint32_t emu_read_arg(EmuSession &session, std::uint32_t k);
// n bytes into `into`; false when the range cannot be read wholly (what
// `into` then holds is unspecified).
bool emu_read_into(EmuSession &session, std::uint64_t address, void *into, std::size_t n);
// n bytes from `from`, all of them or, when the range is not wholly
// mapped, none; the engine's code for the store.
uc_err emu_write_from(EmuSession &session, std::uint64_t address, const void *from, std::size_t n);
// n bytes, or n zero bytes when the range cannot be read.
std::vector<std::uint8_t> emu_read_bytes(EmuSession &session, std::uint32_t address, std::size_t n);
void emu_write_bytes(EmuSession &session, std::uint32_t address, std::span<const std::uint8_t> bytes);
// A 32-bit little-endian word.
void emu_write_u32(EmuSession &session, std::uint32_t address, std::uint32_t value);
std::vector<std::uint16_t> emu_read_u16s(EmuSession &session, std::uint32_t address, std::size_t n);
std::uint32_t emu_read_u32(EmuSession &session, std::uint32_t address);
// The zero-terminated text at `address`, at most `limit` bytes of it; the
// text ends early where guest memory ends.
std::string emu_read_text(EmuSession &session, std::uint32_t address, std::size_t limit = 1 << 20);
double emu_read_f64(EmuSession &session, std::uint32_t address);
// Whether every byte of [address, address + n) is mapped.
bool emu_range_mapped(EmuSession &session, std::uint64_t address, std::uint64_t n);

// ST(i) of the x87 register stack (i = 0 or 1) as a double; NaN when it
// cannot be read.
double emu_read_st(EmuSession &session, int i);
inline double emu_read_st0(EmuSession &session) { return emu_read_st(session, 0); }
void emu_write_st(EmuSession &session, int i, double value);

// ---- failures ----

// Replaces the pending error and stops the engine: the running `emu_call`
// returns the message.
void emu_fail(EmuSession &session, const std::string &message);
// "<routine> failed, return code 0x<hex>" unless `value` is 0.
void emu_check_status(const std::string &routine, std::uint32_t value);

// ---- thread block ----

// A zeroed TEB on the heap whose words 0 (end of the exception chain) and
// 0x18 (its own address) are set, a GDT with flat code and data descriptors
// and one for the TEB, GDTR and the selectors CS, DS, ES, SS and FS, so that
// FS:[0] and FS:[0x18] read as on Windows. Returns the TEB address.
std::uint32_t emu_install_teb(EmuSession &session);

// The stub table as (address, name) pairs in address order.
std::vector<std::pair<std::uint32_t, std::string>> emu_stub_table(const EmuSession &session);

}  // namespace korvel
