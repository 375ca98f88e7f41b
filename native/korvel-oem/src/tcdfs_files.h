// The older runtime's file functions in the TCDFS session: "fopen", "fgets",
// "fread", "fseek", "ftell", "fclose", "rewind" and "fscanf" over the
// session's open files, with the runtime's failure values (0, -1) and its
// end-of-file bit.
#pragma once

#include <string>
#include <vector>

#include "emu_crt.h"

namespace korvel {

// Answers `name` if it is one of the file functions, else "not handled".
ImportAnswer tcdfs_file_imports(EmuSession &session, const std::string &name);

// The names of the file functions.
std::vector<std::string> tcdfs_file_names();

}  // namespace korvel
