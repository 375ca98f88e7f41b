// What a running process is known by where its file system has no locks to
// hold for it: the machine's boot, its process id, and the time it started
// (clock ticks after the boot, from /proc/<pid>/stat), so that a later
// process given the same id is not taken for the one that wrote the record.
//
// /proc shows only the processes of this process's own namespace: a window
// in a sandbox of its own that shares a cache on a file system without
// locks is not told apart from an ended one. Where locks work, records are
// never read.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

// This process's record, one line; empty when /proc cannot tell.
std::string owner_record();

enum class Owner { running, ended, unknown };

// Whether the process a record names still runs: ended when the record was
// made in another boot, when no process has its id or the one that has it
// started at another time; unknown when the record does not read or /proc
// cannot tell.
Owner recorded_owner(std::string_view record);

}  // namespace korvel
