// Parses an ICC profile image held in memory into the registry, for the
// file and the buffer loaders alike.
#pragma once

#include <cstddef>

#include "TamsorCms.h"

// The context must be known; `profile` is set to 0 first.
JxStatus jxLoadProfileBytes(JxHandle context, const unsigned char *bytes, std::size_t size, JxHandle *profile);
