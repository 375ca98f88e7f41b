#include "ima_session.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <span>

#include "ima_descriptors.h"
#include "ima_files.h"
#include "ima_kernel32.h"
#include "ima_msvcrt.h"
#include "ima_tamsorcms.h"
#include "ima_threads.h"
#include "ima_wininet.h"
#include "ima_znjpegi.h"

namespace korvel {
namespace {

// _time64: seconds since 1970 in EDX:EAX, also stored where the argument
// points when it is not null.
ImportAnswer answer_time64(EmuSession &session) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const auto value = static_cast<std::uint64_t>(now);
  if (const std::uint32_t cell = emu_read_arg(session, 0); cell != 0) {
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    emu_write_bytes(session, cell, bytes);
  }
  emu_write_reg(session, UC_X86_REG_EDX, static_cast<std::uint32_t>(value >> 32));
  return ImportAnswer::of(static_cast<std::uint32_t>(value));
}

// _ctime64: the classic 26-byte local-time text ("Wed Dec 16 23:12:33
// 2026\n" and its NUL) of the time the argument points at, or null for a
// null pointer or a time before 1970, as the runtime answers. The runtime
// keeps one buffer a thread; a fresh block each call serves its callers, who
// copy the text at once, just as well.
ImportAnswer answer_ctime64(EmuSession &session) {
  const std::uint32_t cell = emu_read_arg(session, 0);
  if (cell == 0) return ImportAnswer::of(0);
  const auto seconds = static_cast<std::int64_t>(std::uint64_t{emu_read_u32(session, cell + 4)} << 32 |
                                                 emu_read_u32(session, cell));
  std::tm local{};
  const auto t = static_cast<std::time_t>(seconds);
  char text[64] = {};
  if (seconds < 0 || localtime_r(&t, &local) == nullptr ||
      std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &local) != 25)
    return ImportAnswer::of(0);
  const std::span<const std::uint8_t> answer(reinterpret_cast<const std::uint8_t *>(text), 26);
  return ImportAnswer::of(emu_heap_alloc(session, answer));
}

ImportRow cdecl_row(std::function<ImportAnswer(EmuSession &)> answer) {
  ImportRow row;
  row.answer = std::move(answer);
  return row;
}

// The C runtime: the shared answers, then the library's own.
ImportLibraryTable msvcrt_table() {
  ImportLibraryTable table = ima_msvcrt_table();
  table.insert(ima_msvcrt_file_rows().begin(), ima_msvcrt_file_rows().end());
  table.insert(ima_msvcrt_descriptor_rows().begin(), ima_msvcrt_descriptor_rows().end());
  for (const std::string &name : emu_crt_names()) {
    ImportRow row = cdecl_row([answer = emu_crt_answer(name)](EmuSession &session) {
      return answer(session, session.data<ImaSessionData>().who);
    });
    row.double_result = name == "floor" || name == "ceil" || name == "tan";
    table.emplace(name, std::move(row));
  }
  table.emplace("_time64", cdecl_row(&answer_time64));
  table.emplace("_ctime64", cdecl_row(&answer_ctime64));
  return table;
}

ImportLibraryTable kernel32_table() {
  ImportLibraryTable table = ima_kernel32_table();
  table.insert(ima_thread_rows().begin(), ima_thread_rows().end());
  table.insert(ima_kernel32_file_rows().begin(), ima_kernel32_file_rows().end());
  table.insert(ima_kernel32_descriptor_rows().begin(), ima_kernel32_descriptor_rows().end());
  return table;
}

// Variables and guest routines get their own guest copy; the import's slot
// holds its address in place of a stub's.
void place_guest_copies(EmuSession &session, const ImportTables &tables) {
  auto &data = session.data<ImaSessionData>();
  std::uint32_t slot = emu_layout::kStubBase;
  for (const PeImport &import : session.image()->imports) {
    const ImportRow *row = import_row(tables, import);
    if (row != nullptr && row->kind != ImportRow::Kind::function) {
      const std::uint32_t copy = emu_heap_alloc(session, row->bytes);
      emu_write_u32(session, import.iat_address, copy);
      // The console's FILE records: output goes nowhere, input is at its end.
      if (import.name == "_iob")
        for (std::uint32_t record = 0; record < 3; ++record) data.files.streams[copy + 32 * record] = nullptr;
    } else
      data.rows[slot] = row;
    slot += emu_layout::kStubSlot;
  }
  data.next_stub = slot;
}

// The processor's identification, leaf 1: a Core 2 whose features are what
// the engine runs (x87, MMX, SSE, SSE2, CMOV, ...), MMX among them, which the
// library's check asks for and the engine's own answer leaves out. Other
// leaves are the engine's.
int answer_cpuid(uc_engine *engine, void *) {
  std::uint32_t leaf = 0;
  if (uc_reg_read(engine, UC_X86_REG_EAX, &leaf) != UC_ERR_OK || leaf != 1) return 0;
  constexpr std::uint32_t kFeatures = 0x1 | 0x10 | 0x100 | 0x8000 | 0x80000 | 0x800000 | 0x1000000 | 0x2000000 | 0x4000000;
  const std::pair<int, std::uint32_t> answer[] = {
      {UC_X86_REG_EAX, 0x000006FB}, {UC_X86_REG_EBX, 0}, {UC_X86_REG_ECX, 0}, {UC_X86_REG_EDX, kFeatures}};
  for (const auto &[reg, value] : answer) uc_reg_write(engine, reg, &value);
  return 1;
}

// The floating-point units as a processor leaves its reset (and FNINIT):
// x87 arithmetic on the full 64-bit significand, SSE exceptions masked. The
// engine starts both control words at 0, which rounds every x87 result to
// 24 bits; the host build's long double arithmetic runs on the full
// significand, and this keeps the two builds' bits the same.
constexpr std::uint32_t kX87ControlWord = 0x037F;
constexpr std::uint32_t kSseControlWord = 0x1F80;

void install_processor(EmuSession &session) {
  uc_hook hook = 0;
  unicorn_check(uc_hook_add(session.engine(), &hook, UC_HOOK_INSN, reinterpret_cast<void *>(&answer_cpuid), nullptr, 1,
                            0, UC_X86_INS_CPUID));
  emu_write_reg(session, UC_X86_REG_FPCW, kX87ControlWord);
  emu_write_reg(session, UC_X86_REG_MXCSR, kSseControlWord);
}

// The library's start-up as the Windows loader runs it: its runtime's
// initialisation (initialisers, constructor list, thread-local setup) and
// DllMain for DLL_PROCESS_ATTACH, on a thread block whose stack bounds are
// the session's stack.
void run_startup(EmuSession &session) {
  const PeImage &image = *session.image();
  const std::uint32_t teb = emu_install_teb(session);
  emu_write_u32(session, teb + 4, emu_layout::kStackTop);
  emu_write_u32(session, teb + 8, emu_layout::kStackBase);
  if (image.entry_rva == 0) return;
  constexpr std::uint32_t kProcessAttach = 1;
  if (emu_call(session, image.image_base + image.entry_rva, {image.image_base, kProcessAttach, 0}) == 0)
    throw Failure(session.library().string() + ": its start-up failed");
}

}  // namespace

const ImportTables &ima_import_tables() {
  static const ImportTables tables = {
      {"advapi32.dll", ima_advapi32_table()},
      {"kernel32.dll", kernel32_table()},
      {"msvcrt.dll", msvcrt_table()},
      {"tamsorcms.dll", ima_tamsorcms_table()},
      {"wininet.dll", ima_wininet_table()},
      {"znjpegi.dll", ima_znjpegi_table()},
  };
  return tables;
}

void ima_on_import(EmuSession &session, std::uint32_t address) {
  auto &data = session.data<ImaSessionData>();
  const auto row = data.rows.find(address);
  const ImportRow *answering = row != data.rows.end() ? row->second : nullptr;
  // A stub's name is wanted only by an observer or when its row leaves the
  // call unanswered: the common case looks nothing more up.
  std::optional<ImportAnswer> first;
  if (answering != nullptr && !data.hooks.observer) {
    first = answering->answer(session);
    if (first->kind != ImportAnswer::Kind::not_handled) return emu_apply_answer(session, *first, data.who, {});
  }
  const auto stub = session.stubs.find(address);
  if (stub == session.stubs.end()) return;
  if (data.hooks.observer) data.hooks.observer(stub->second);
  ImportAnswer answer = first                  ? *first
                        : answering != nullptr ? answering->answer(session)
                                               : ImportAnswer::unknown();
  if (answer.kind == ImportAnswer::Kind::not_handled && data.hooks.extra) answer = data.hooks.extra(session, stub->second);
  emu_apply_answer(session, answer, data.who, stub->second);
}

void ima_set_errno(EmuSession &session, std::uint32_t value) {
  emu_write_u32(session, ima_cell(session, session.data<ImaSessionData>().errno_cell, 4), value);
}

std::uint32_t ima_cell(EmuSession &session, std::uint32_t &cell, std::uint32_t size) {
  if (cell == 0) cell = emu_heap_alloc(session, size);
  return cell;
}

std::unique_ptr<EmuSession> ima_session_open(const std::filesystem::path &library, const std::string &who,
                                             ImaSessionHooks hooks) {
  return ima_session_open(library, std::make_unique<ImaSessionData>(who, std::move(hooks)));
}

std::unique_ptr<EmuSession> ima_session_open(const std::filesystem::path &library,
                                             std::unique_ptr<ImaSessionData> data) {
  const ImportTables &tables = ima_import_tables();
  std::unique_ptr<EmuSession> session =
      emu_context_new(library, std::move(data), &ima_on_import, import_stub_form(tables));
  place_guest_copies(*session, tables);
  install_processor(*session);
  run_startup(*session);
  return session;
}

}  // namespace korvel
