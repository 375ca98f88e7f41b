/*
 * Keeps one process-wide slot for a replacement set of calls; file_calls looks at it each time and
 * falls back to the system's set when it is empty. No lock guards the slot.
 */
#include "file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "part_calls.h"

namespace korvel {
namespace {

std::optional<FileCalls> &replaced() {
  static std::optional<FileCalls> calls;
  return calls;
}

}  // namespace

const FileCalls &system_file_calls() {
  static const FileCalls calls{
      [](int folder, const char *name, int flags, mode_t mode) { return ::openat(folder, name, flags, mode); },
      system_link,
      [](int fd) { return ::fdatasync(fd); },
      [](int fd) { return ::fsync(fd); },
      [](int fd) { return ::close(fd); },
      [](int folder, const char *from, const char *to) { return ::renameat(folder, from, folder, to); },
  };
  return calls;
}

// The reference may point into the slot, so set_file_calls must not run while it is in use.
const FileCalls &file_calls() { return replaced() ? *replaced() : system_file_calls(); }

void set_file_calls(std::optional<FileCalls> calls) { replaced() = std::move(calls); }

}  // namespace korvel
