// The system calls that put a written file in place, gathered so that a test
// can watch their order or make one fail. Everything else takes the
// system's own, `system_file_calls`.
#pragma once

#include <sys/types.h>

#include <functional>

namespace korvel {

struct FileCalls {
  std::function<int(int folder, const char *name, int flags, mode_t mode)> openat;
  std::function<int(int fd)> fdatasync;  // a file's bytes
  std::function<int(int fd)> fsync;      // a folder's names
  std::function<int(int fd)> close;
  std::function<int(int folder, const char *from, const char *to)> renameat;
};

const FileCalls &system_file_calls();

}  // namespace korvel
