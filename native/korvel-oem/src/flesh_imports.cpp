#include "flesh_imports.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "emu_crt.h"
#include "emu_sprintf.h"
#include "flesh_session.h"
#include "flesh_strings.h"

namespace korvel {
namespace flesh_imports {

// The fixed answers of a session that must give the same results on every
// run: the time and its text, and the process id.
constexpr std::uint32_t kFixedTime = 1100000000;
constexpr char kFixedTimeText[] = "Thu Nov 09 11:06:40 2004\n";
constexpr std::uint32_t kFixedProcessId = 4242;
// The handle every semaphore of the guest gets.
constexpr std::uint32_t kSemaphoreHandle = 0x5E3A0001;
// Windows' 64 thread-local slots of a process, and its answer when none is left.
constexpr std::size_t kMostThreadSlots = 64;
constexpr std::uint32_t kNoThreadSlot = 0xFFFFFFFFu;

void write_text(EmuSession &session, std::uint32_t address, const std::string &text) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  emu_write_bytes(session, address, bytes);
}

std::uint32_t heap_text(EmuSession &session, const std::string &text, std::uint32_t size) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return emu_heap_alloc(session, std::max<std::uint32_t>(size, static_cast<std::uint32_t>(bytes.size())), bytes);
}

std::uint32_t self_of(EmuSession &session) {
  std::uint32_t value = 0;
  if (uc_reg_read(session.engine(), UC_X86_REG_ECX, &value) != UC_ERR_OK) return 0;
  return value;
}

std::uint32_t order(int comparison) { return static_cast<std::uint32_t>(comparison < 0 ? -1 : comparison > 0 ? 1 : 0); }

std::string lowered(std::string text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string itoa_text(std::uint32_t value, std::uint32_t radix) {
  if (radix != 16) return std::to_string(static_cast<std::int32_t>(value));
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  return text;
}

// "strncpy": exactly n bytes, the text cut to n and padded with zeros.
std::uint32_t copy_padded(EmuSession &session) {
  const std::uint32_t destination = emu_read_arg(session, 0), n = emu_read_arg(session, 2);
  const std::string text = emu_read_text(session, emu_read_arg(session, 1), n);
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  constexpr std::size_t kChunk = 4096;  // the guest chooses n: pad in pieces
  emu_write_bytes(session, destination, bytes);
  for (std::uint64_t at = text.size(); at < n;) {
    const std::vector<std::uint8_t> zeros(std::min<std::uint64_t>(kChunk, n - at), 0);
    emu_write_bytes(session, static_cast<std::uint32_t>(destination + at), zeros);
    at += zeros.size();
  }
  return destination;
}

std::uint32_t type_info_name(EmuSession &session, std::uint32_t self) {
  const std::uint32_t made = emu_read_u32(session, self + 4);
  if (made != 0) return made;
  const std::uint32_t text = heap_text(session, type_name_undecorate(emu_read_cstr(session, self + 8)), 0);
  emu_write_u32(session, self + 4, text);
  return text;
}

// The answers looked up by whole name: EAX and the argument bytes the
// callee removes.
bool other_answer(EmuSession &session, const std::string &name) {
  const auto arg = [&](std::uint32_t k) { return emu_read_arg(session, k); };
  const auto done = [&](std::uint32_t value, std::uint32_t bytes) {
    emu_return(session, value, bytes);
    return true;
  };
  const std::uint32_t self = self_of(session);
  if (name == "time") {
    if (arg(0) != 0) emu_write_u32(session, arg(0), kFixedTime);
    return done(kFixedTime, 0);
  }
  if (name == "ctime") return done(heap_text(session, kFixedTimeText, 32), 0);
  if (name == "_itoa") {
    write_text(session, arg(1), itoa_text(arg(0), arg(2)));
    return done(arg(1), 0);
  }
  if (name == "strncpy") return done(copy_padded(session), 0);
  if (name == "_stricmp")
    return done(order(lowered(emu_read_cstr(session, arg(0))).compare(lowered(emu_read_cstr(session, arg(1))))), 0);
  if (name == "sprintf") {
    std::uint32_t esp = 0;
    (void)uc_reg_read(session.engine(), UC_X86_REG_ESP, &esp);
    return done(emu_sprintf(session, arg(0), arg(1), esp + 12), 0);
  }
  if (name == "vsprintf") return done(emu_sprintf(session, arg(0), arg(1), arg(2)), 0);
  if (name == "_onexit" || name == "__dllonexit" || name == "__RTDynamicCast") return done(arg(0), 0);
  if (name == "_getpid") return done(kFixedProcessId, 0);
  if (name == "??_V@YAXPAX@Z" || name == "??1exception@@UAE@XZ") return done(0, 0);
  if (name == "??0exception@@QAE@XZ" || name == "??0exception@@QAE@ABQBD@Z" || name == "??0exception@@QAE@ABV0@@Z") {
    std::uint32_t message = 0, bytes = 0;
    if (name == "??0exception@@QAE@ABQBD@Z") message = emu_read_u32(session, arg(0)), bytes = 4;
    if (name == "??0exception@@QAE@ABV0@@Z") message = emu_read_u32(session, arg(0) + 4), bytes = 4;
    emu_write_u32(session, self + 4, message);
    emu_write_u32(session, self + 8, 0);
    return done(self, bytes);
  }
  if (name == "?what@exception@@UBEPBDXZ") return done(emu_read_u32(session, self + 4), 0);
  if (name == "?name@type_info@@QBEPBDXZ") return done(type_info_name(session, self), 0);
  if (name == "InitializeCriticalSection" || name == "EnterCriticalSection" || name == "LeaveCriticalSection" ||
      name == "DeleteCriticalSection")
    return done(0, 4);
  return false;
}

// What our own build's runtime reaches on the stage's path besides the
// original runtime's names, answered with the same contracts: its time
// functions (the fixed time and text of "time" and "ctime"), the locks
// around its exit-function list, and the module and semaphore calls of the
// start-up constructors and of the exception unwinder (no module of that
// name is loaded; a semaphore is never waited for, as the guest runs on one
// thread), and the thread-local slots and last error of the exception
// runtime. The
// Windows functions remove their arguments.
bool own_runtime_answer(EmuSession &session, const std::string &name) {
  const auto done = [&](std::uint32_t value, std::uint32_t bytes) {
    emu_return(session, value, bytes);
    return true;
  };
  if (name == "_time64") {
    if (const std::uint32_t cell = emu_read_arg(session, 0); cell != 0) {
      emu_write_u32(session, cell, kFixedTime);
      emu_write_u32(session, cell + 4, 0);
    }
    emu_write_reg(session, UC_X86_REG_EDX, 0);
    return done(kFixedTime, 0);
  }
  if (name == "_ctime64") return done(heap_text(session, kFixedTimeText, 32), 0);
  if (name == "_lock" || name == "_unlock") return done(0, 0);
  if (name == "GetModuleHandleA" || name == "GetModuleHandleW") return done(0, 4);
  if (name == "GetProcAddress") return done(0, 8);
  if (name == "CreateSemaphoreW") return done(kSemaphoreHandle, 16);
  if (name == "WaitForSingleObject") return done(0, 8);
  if (name == "ReleaseSemaphore") return done(1, 12);
  if (name == "CloseHandle") return done(1, 4);
  // The exception runtime's thread-local slots: a slot number, its value
  // (0 until set), and setting it; and the last error it keeps around them.
  FleshSessionData &data = session.data<FleshSessionData>();
  if (name == "GetLastError") return done(data.last_error, 0);
  if (name == "SetLastError") {
    data.last_error = emu_read_arg(session, 0);
    return done(0, 4);
  }
  std::vector<std::uint32_t> &slots = data.thread_slots;
  if (name == "TlsAlloc") {
    if (slots.size() >= kMostThreadSlots) return done(kNoThreadSlot, 0);
    slots.push_back(0);
    return done(static_cast<std::uint32_t>(slots.size() - 1), 0);
  }
  if (name == "TlsGetValue") {
    const std::uint32_t slot = emu_read_arg(session, 0);
    return done(slot < slots.size() ? slots[slot] : 0, 4);
  }
  if (name == "TlsSetValue") {
    const std::uint32_t slot = emu_read_arg(session, 0);
    if (slot >= slots.size()) return done(0, 8);
    slots[slot] = emu_read_arg(session, 1);
    return done(1, 8);
  }
  return false;
}

}  // namespace flesh_imports

std::string type_name_undecorate(const std::string &d) {
  const auto named = [&d](const char *kind) {
    std::string rest = d.substr(4);
    while (rest.size() >= 2 && rest.compare(rest.size() - 2, 2, "@@") == 0) rest.resize(rest.size() - 2);
    return std::string(kind) + rest;
  };
  if (d.rfind(".?AV", 0) == 0) return named("class ");
  if (d.rfind(".?AU", 0) == 0) return named("struct ");
  static const std::pair<const char *, const char *> kBuiltIn[] = {
      {".C", "signed char"},    {".D", "char"}, {".E", "unsigned char"}, {".F", "short"},
      {".G", "unsigned short"}, {".H", "int"},  {".I", "unsigned int"},  {".J", "long"},
      {".K", "unsigned long"},  {".M", "float"}, {".N", "double"},       {"._N", "bool"},
      {"._J", "__int64"},       {"._K", "unsigned __int64"},
  };
  for (const auto &[code, readable] : kBuiltIn)
    if (d == code) return readable;
  return d;
}

void oem_flesh_imports(EmuSession &session, std::uint32_t address) {
  const auto stub = session.stubs.find(address);
  if (stub == session.stubs.end()) return;
  const std::string &name = stub->second;
  ++session.data<FleshSessionData>().import_calls[name];
  const ImportAnswer shared = emu_crt_imports(session, name, kFleshWho);
  if (shared.kind == ImportAnswer::Kind::value) {
    emu_write_reg(session, UC_X86_REG_EAX, shared.value);
    return;
  }
  if (shared.kind == ImportAnswer::Kind::answered) return;
  if (flesh_string_answer(session, name) || flesh_imports::other_answer(session, name) ||
      flesh_imports::own_runtime_answer(session, name))
    return;
  emu_fail(session, std::string(kFleshWho) + " called an unhandled import: " + name);
}

}  // namespace korvel
