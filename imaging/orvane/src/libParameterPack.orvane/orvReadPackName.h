// A pack's name field read back: at most 1023 characters and the zero byte,
// as the engine's readers have always taken it; a longer field is refused
// rather than cut, so that no two packs read back under one name.
#pragma once

#include <string>

#include "TagEntry.h"

// False, leaving `name` alone, for a field of more than 1024 bytes.
bool orvReadPackName(const TagEntry &entry, std::string &name);
