#include "common/file_calls.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>

#include "file_lock.h"
#include "part_calls.h"

namespace korvel {
namespace {

// Never destroyed, like the system's calls below: when the display goes, the
// session is saved from an exit handler, after statics made since it was
// registered are gone.
std::optional<FileCalls> &replaced() {
  static auto *calls = new std::optional<FileCalls>;
  return *calls;
}

}  // namespace

const FileCalls &systemFileCalls() {
  static const FileCalls &calls = *new FileCalls{
      [](int folder, const char *name, int flags, mode_t mode) { return ::openat(folder, name, flags, mode); },
      system_link,
      [](int fd, const void *bytes, size_t size) { return ::write(fd, bytes, size); },
      [](int fd) { return ::fdatasync(fd); },
      [](int fd) { return ::fsync(fd); },
      [](int fd) { return ::close(fd); },
      [](int folder, const char *from, const char *to, unsigned flags) {
        // The kernel's own answer: the C library may turn a missing call
        // (ENOSYS) into EINVAL. A plain rename is renameat(2), which a
        // sandbox that refuses renameat2 still allows.
        if (flags == 0) return ::renameat(folder, from, folder, to);
        return static_cast<int>(::syscall(SYS_renameat2, folder, from, folder, to, flags));
      },
      [](int folder, const char *from, const char *to) { return ::linkat(folder, from, folder, to, 0); },
      [](int folder, const char *name) { return ::faccessat(folder, name, W_OK, AT_EACCESS); },
      system_lock(),
  };
  return calls;
}

const FileCalls &fileCalls() { return replaced() ? *replaced() : systemFileCalls(); }

void setFileCalls(std::optional<FileCalls> calls) {
  if (calls && !calls->linkName) calls->linkName = systemFileCalls().linkName;
  if (calls && !calls->mayWrite) calls->mayWrite = systemFileCalls().mayWrite;
  if (calls && !calls->lock) calls->lock = systemFileCalls().lock;
  replaced() = std::move(calls);
}

}  // namespace korvel
