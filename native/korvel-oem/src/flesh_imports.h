// The flesh session's import handler: the shared runtime answers first,
// then the narrow string class's members, then the runtime's exception,
// type-information, time, text, formatted-printing and exit-registration
// functions and the critical sections. These own answers end the guest's
// call themselves (the stub's ret never runs); any other name ends the
// call with "OEM flesh called an unhandled import: <name>".
#pragma once

#include <cstdint>
#include <string>

#include "emu.h"

namespace korvel {

// The session must carry FleshSessionData (its per-import call counts).
void oem_flesh_imports(EmuSession &session, std::uint32_t address);

// The readable name of a decorated type name (".?AVOrvFleshDPI@@" gives
// "class OrvFleshDPI", ".H" gives "int"); other texts unchanged.
std::string type_name_undecorate(const std::string &decorated);

}  // namespace korvel
