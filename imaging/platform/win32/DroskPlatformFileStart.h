// A file's first bytes through the C runtime's open, read and close alone
// in the DLL, for a library that may reach no other system service.
#pragma once

#include <cstddef>

namespace drosk_platform {

// Up to `capacity` bytes from the start of the file at `path` into `buffer`;
// `size` receives the count. False when the file does not open (on the
// host, also when the name is not that of a regular file).
bool readFileStart(const char *path, void *buffer, std::size_t capacity, std::size_t &size);

}  // namespace drosk_platform
