// The system calls that put a file of the application in place, gathered so
// that a test can watch their order or make one fail, as a full disk or a
// failing device would. The program itself always has the system's own.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>

#include "file_lock.h"

namespace korvel {

struct FileCalls {
  std::function<int(int folder, const char *name, int flags, mode_t mode)> openat;
  // A name for a file made without one (part_calls.h).
  std::function<int(int fd, int folder, const char *name)> link;
  std::function<ssize_t(int fd, const void *bytes, size_t size)> write;
  std::function<int(int fd)> fdatasync;  // a file's bytes
  std::function<int(int fd)> fsync;      // a folder's names
  std::function<int(int fd)> close;
  // renameat2(2) within one folder: `flags` 0, RENAME_EXCHANGE or
  // RENAME_NOREPLACE. Made through flaggedRename (flagged_rename.h), which
  // falls back where the flags are refused.
  std::function<int(int folder, const char *from, const char *to, unsigned flags)> renameat;
  // linkat(2) within one folder: a second name for a file, by which a rename
  // that must not replace falls back where its flag is refused. Calls that
  // leave it out get the system's.
  std::function<int(int folder, const char *from, const char *to)> linkName;
  // Whether the program may write `name` of the folder, as faccessat(2) with
  // W_OK for the effective user answers: a roll's session folder checked at
  // its open. Calls that leave it out get the system's.
  std::function<int(int folder, const char *name)> mayWrite;
  // flock(2): a window's hold on its roll. Calls that leave it out get the
  // system's.
  LockCall lock;
};

// The calls in force: the system's, unless a test has put its own in place.
const FileCalls &fileCalls();
// The system's own calls.
const FileCalls &systemFileCalls();
// Puts `calls` in place; none puts the system's back.
void setFileCalls(std::optional<FileCalls> calls);

}  // namespace korvel
