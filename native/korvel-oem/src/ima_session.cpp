#include "ima_session.h"

#include <chrono>
#include <map>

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

}  // namespace

std::uint32_t ima_stdcall_words(const std::string &name) {
  const auto found = kernel32_words().find(name);
  return found == kernel32_words().end() ? 0 : found->second;
}

ImportAnswer ima_imports(EmuSession &session, const std::string &name) {
  if (kernel32_words().count(name) != 0) return ImportAnswer::of(0);
  if (name == "_time64") return answer_time64(session);
  return ImportAnswer::unknown();
}

std::unique_ptr<EmuSession> ima_session_open(const std::filesystem::path &library, const std::string &who) {
  return emu_context_new(library, nullptr, emu_import_handler(who, &ima_imports),
                         StubForm::mixed_stubs(&ima_stdcall_words));
}

}  // namespace korvel
