// The one rule by which a clean-up takes something for its own and its
// writer for ended, before it removes it: a stopped write's part
// (stale_parts.h) and an ended window's work folder alike.
//
// It must be the running user's own, of the kind expected, reached without
// following a link (a link itself is never taken, nor what it leads to) and
// opened without waiting on a FIFO. Its lock file (the part itself, or the
// folder's lock) must be one whose lock this clean-up takes: a running writer
// holds it while it works. And once the lock is taken, the name must still
// lead to the file looked at, or another program has put something else in
// its place meanwhile. On a file system without locks nothing is ever taken
// for ended, unless the lock file holds an owner record (owner_record.h)
// naming a process that no longer runs.
#pragma once

#include <sys/types.h>

#include "file_lock.h"

namespace korvel {

// Opens `name` of the open folder `folder` for a look: when it is of the kind
// `type` (S_IFREG or S_IFDIR) and the running user's own. Returns the
// descriptor, or -1.
int open_own(int folder, const char *name, mode_t type);

// Opens the lock file `name` of `folder` (a regular file of the user's own)
// when its owner has ended, and returns its descriptor, which then holds its
// lock; -1 when it is not taken. `recorded`: the file holds an owner record,
// which decides on a file system without locks.
int take_if_ended(int folder, const char *name, bool recorded, const LockCall &call = system_lock());

}  // namespace korvel
