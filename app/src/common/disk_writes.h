// Writing a file whole and bringing a folder's names to the disk, through the
// file calls (file_calls.h), as every file the program writes is written.
#pragma once

#include <cstddef>

namespace korvel {

// Writes the `size` bytes at `bytes` to the open file `fd`, in as many
// writes as it takes; 0, or the system's error (EIO for a write that wrote
// nothing).
int writeWhole(int fd, const char *bytes, std::size_t size);

// Syncs the names of the open folder `folder`: a file renamed into it, made
// or removed there is on the disk after a power cut only once its folder is.
// A file system that cannot sync a folder at all (EINVAL) orders its names
// itself, and passes. 0, or the system's error.
int syncNames(int folder);

}  // namespace korvel
