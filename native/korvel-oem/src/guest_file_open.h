// How the emulated process's opens reach a host file. A granted folder may
// hold a FIFO, a device or a socket under any name; a Windows process meets
// none among its files, so the open must neither wait for the other end of
// a FIFO nor read such a thing as a file.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace korvel {

// Opens `path` with `flags` (and `mode` when they create it) without
// waiting, and judges what was opened on its descriptor, so nothing swapped
// in after a look at the name is read. The descriptor, or -1 with errno
// telling why: EISDIR for a folder, ENXIO for anything else that is not a
// regular file (what a FIFO opened to write without waiting answers when
// nobody reads it).
int open_guest_file(const std::filesystem::path &path, int flags, mode_t mode);

}  // namespace korvel
