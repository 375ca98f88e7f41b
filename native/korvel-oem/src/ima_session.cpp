#include "ima_session.h"

#include <chrono>
#include <ctime>
#include <map>
#include <span>

namespace korvel {
namespace {

// KERNEL32 functions that the library's emulated paths reach, with the
// argument words their stdcall stubs pop.
const std::map<std::string, std::uint32_t> &kernel32_words() {
  static const std::map<std::string, std::uint32_t> words = {
      {"InitializeCriticalSection", 1},
      {"EnterCriticalSection", 1},
      {"LeaveCriticalSection", 1},
      {"DeleteCriticalSection", 1},
  };
  return words;
}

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

}  // namespace

std::uint32_t ima_stdcall_words(const std::string &name) {
  const auto found = kernel32_words().find(name);
  return found == kernel32_words().end() ? 0 : found->second;
}

ImportAnswer ima_imports(EmuSession &session, const std::string &name) {
  if (kernel32_words().count(name) != 0) return ImportAnswer::of(0);
  if (name == "_time64") return answer_time64(session);
  if (name == "_ctime64") return answer_ctime64(session);
  return ImportAnswer::unknown();
}

std::unique_ptr<EmuSession> ima_session_open(const std::filesystem::path &library, const std::string &who) {
  return emu_context_new(library, nullptr, emu_import_handler(who, &ima_imports),
                         StubForm::mixed_stubs(&ima_stdcall_words));
}

}  // namespace korvel
