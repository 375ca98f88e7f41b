// The system calls that put a written file in place, gathered so that a test
// can watch their order or make one fail, as a full disk or a failing device
// would. The library itself always has the system's own.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>

namespace korvel {

struct FileCalls {
  std::function<int(int folder, const char *name, int flags, mode_t mode)> openat;
  // A name for a file made without one (part_calls.h).
  std::function<int(int fd, int folder, const char *name)> link;
  std::function<int(int fd)> fdatasync;  // a file's bytes
  std::function<int(int fd)> fsync;      // a folder's names
  std::function<int(int fd)> close;
  std::function<int(int folder, const char *from, const char *to)> renameat;
};

// The calls in force: the system's, unless a test has put its own in place.
const FileCalls &file_calls();
// The system's own calls.
const FileCalls &system_file_calls();
// Puts `calls` in place, for a test, while nothing is being written; none
// puts the system's back.
void set_file_calls(std::optional<FileCalls> calls);

}  // namespace korvel
