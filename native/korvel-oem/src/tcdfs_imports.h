// The TCDFS session's own answers beyond the shared runtime answers: the
// file functions, texts, character classes, "atof" and "atoi", formatted
// input, and the printf family as no-ops.
#pragma once

#include <set>
#include <string>

#include "emu_crt.h"

namespace korvel {

// Answers `name` if it is one of the session's own functions, else "not
// handled". `oem_tcdfs_imports` asks it after the shared answers.
ImportAnswer tcdfs_own_imports(EmuSession &session, const std::string &name);

// Every name the session answers, the shared runtime answers among them:
// read from the tables the answers are dispatched through.
std::set<std::string> tcdfs_import_names();

}  // namespace korvel
