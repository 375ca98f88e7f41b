#include "file_lock.h"

#include <sys/file.h>

#include <cerrno>

namespace korvel {

const LockCall &system_lock() {
  // Never destroyed: a window's end runs its clean-up from exit handlers.
  static const LockCall &call = *new LockCall([](int fd, int operation) { return ::flock(fd, operation); });
  return call;
}

Locked lock_file(int fd, int operation, const LockCall &call) {
  for (int tries = 1; call(fd, operation) != 0; ++tries) {
    if (errno == EINTR && tries < kInterruptedLockTries) continue;
    if (errno == EWOULDBLOCK) return Locked::held_elsewhere;
    // (ENOTSUP is EOPNOTSUPP on Linux.)
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS) return Locked::no_locks;
    return Locked::failed;
  }
  return Locked::taken;
}

}  // namespace korvel
