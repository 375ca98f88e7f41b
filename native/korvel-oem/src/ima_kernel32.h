// The Windows functions (KERNEL32.dll) of the imaging library's emulated
// process: one thread on one processor, thread-local slots, the last error,
// modules and the routines GetProcAddress hands out, the calendar, virtual
// memory over the session's heap, and text conversions in the process's
// code page (Latin-1, as the runtime's "C" locale) and UTF-8.
#pragma once

#include "import_tables.h"

namespace korvel {

const ImportLibraryTable &ima_kernel32_table();
// The registry functions (ADVAPI32.dll): a process without a registry.
const ImportLibraryTable &ima_advapi32_table();

// Module handles the process knows without loading anything.
inline constexpr std::uint32_t kKernel32Module = 0x7C800000;
inline constexpr std::uint32_t kMsvcrtModule = 0x77C10000;

// The stub address of a routine that the session's tables answer, made on
// first asking (0 when the tables have no such routine or the stub area is
// full).
std::uint32_t ima_routine_stub(EmuSession &session, const std::string &library, const std::string &name);

// Sets the last error of the session's thread.
void ima_set_last_error(EmuSession &session, std::uint32_t code);

}  // namespace korvel
