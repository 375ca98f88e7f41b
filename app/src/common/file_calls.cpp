#include "common/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "part_calls.h"

namespace korvel {
namespace {

std::optional<FileCalls> &replaced() {
  static std::optional<FileCalls> calls;
  return calls;
}

}  // namespace

const FileCalls &systemFileCalls() {
  static const FileCalls calls{
      [](int folder, const char *name, int flags, mode_t mode) { return ::openat(folder, name, flags, mode); },
      system_link,
      [](int fd, const void *bytes, size_t size) { return ::write(fd, bytes, size); },
      [](int fd) { return ::fdatasync(fd); },
      [](int fd) { return ::fsync(fd); },
      [](int fd) { return ::close(fd); },
      [](int folder, const char *from, const char *to) { return ::renameat(folder, from, folder, to); },
  };
  return calls;
}

const FileCalls &fileCalls() { return replaced() ? *replaced() : systemFileCalls(); }

void setFileCalls(std::optional<FileCalls> calls) { replaced() = std::move(calls); }

}  // namespace korvel
