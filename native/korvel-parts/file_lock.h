// The advisory locks (flock(2)) by which a running writer or window tells a
// clean-up that what it holds is in use, taken in one way everywhere: a
// signal that interrupts the call is no answer, and the call is made again,
// but only so many times (a call that is interrupted every time, as a
// broken file system or a storm of signals makes it, fails with EINTR
// rather than spinning for ever); and a file system that has no locks (some
// network shares and user-space file systems) says so by its error (ENOLCK,
// EOPNOTSUPP, ENOSYS), which is no refusal. Any other error is a failure of
// the call, never taken for either.
#pragma once

#include <functional>

namespace korvel {

// A call taking a lock as flock(2) does (0, or -1 with errno), so that a test
// can stand for a file system without locks.
using LockCall = std::function<int(int fd, int operation)>;

// flock(2) itself.
const LockCall &system_lock();

// Calls interrupted in a row, at most, before the lock fails with EINTR.
inline constexpr int kInterruptedLockTries = 100;

enum class Locked {
  taken,           // this descriptor holds it now
  held_elsewhere,  // another descriptor holds it (only with LOCK_NB)
  no_locks,        // the file system cannot lock
  failed,          // the call failed otherwise: errno tells why
};

// Takes the lock `operation` (LOCK_EX or LOCK_SH, with LOCK_NB or not) of the
// file open at `fd`.
Locked lock_file(int fd, int operation, const LockCall &call = system_lock());

}  // namespace korvel
