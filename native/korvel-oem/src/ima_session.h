// The emulated process of our imaging library (KorvelIMAu.dll): a general
// session over the library, whose routines run without its DLL start-up.
//
// The library imports its C runtime (cdecl) and Windows functions (stdcall)
// side by side, so its stubs are of the mixed form. Besides the shared
// runtime answers the session answers what the library's base layer reaches
// on its emulated paths: critical sections (the emulated process has one
// thread, so entering and leaving do nothing) and the calendar time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "emu.h"
#include "emu_crt.h"

namespace korvel {

// `who` names the caller in messages ("OEM code", "CNA stage", ...).
std::unique_ptr<EmuSession> ima_session_open(const std::filesystem::path &library, const std::string &who);

// The words a Windows function of the library pops (0 for the runtime's
// cdecl functions and for names the session does not know).
std::uint32_t ima_stdcall_words(const std::string &name);

// The session's own answers, after the shared runtime answers.
ImportAnswer ima_imports(EmuSession &session, const std::string &name);

}  // namespace korvel
