#include "file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace korvel {

const FileCalls &system_file_calls() {
  static const FileCalls calls{
      [](int folder, const char *name, int flags, mode_t mode) { return ::openat(folder, name, flags, mode); },
      [](int fd) { return ::fdatasync(fd); },
      [](int fd) { return ::fsync(fd); },
      [](int fd) { return ::close(fd); },
      [](int folder, const char *from, const char *to) { return ::renameat(folder, from, folder, to); },
  };
  return calls;
}

}  // namespace korvel
