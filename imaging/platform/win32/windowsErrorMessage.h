// The messages of the Windows errors the DLL's system calls report where
// the system gives none: the emulated process holds no system message
// texts, so without these every failure of a file, a handle or a module
// would read as a bare number. Our own wording, one text for each code the
// emulated process can set; the host build, whose codes are errno values,
// has the C library's texts instead, and this table's for the one Windows
// code its file layer sets too (kNotARegularFile).
#pragma once

#include <cstdint>
#include <string>

// The message for the Windows error `code`; empty for a code the table
// does not hold.
std::string windowsErrorMessage(std::uint32_t code);
