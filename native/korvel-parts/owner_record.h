// What a running process is known by where its file system has no locks to
// hold for it: the machine's boot, its process id, the time it started
// (clock ticks after the boot, from /proc/<pid>/stat), so that a later
// process given the same id is not taken for the one that wrote the record,
// and the machine (its machine id and host name), so that another machine
// sharing the cache (a network share) is not taken for a reboot of this one.
// A machine is known by its id: its host name changes (a name given by
// DHCP, a transient one) and stands in only where no id can be read.
//
// /proc shows only the processes of this process's own namespace: a window
// in a sandbox of its own with this machine's id and name that shares a
// cache on a file system without locks is not told apart from an ended one.
// Where locks work, records are never read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvel {

// This process's record, one line: "<boot id> <pid> <start> <machine>";
// empty when /proc cannot tell.
std::string owner_record();

// This machine as a record names it: "<machine id>@<host name>", with "-"
// for either that cannot be read, and neither blanks nor dots.
std::string this_machine();
// The same from the texts of the machine id files (/etc/machine-id, and
// D-Bus's where that names none) and the host name, each none when it
// cannot be read.
std::string machine_named(const std::optional<std::string> &machine_id_text,
                          const std::optional<std::string> &dbus_id_text, const std::optional<std::string> &host);

// Whether the machine a record names is `here` (as this_machine names it):
// the same id where both have one; where neither has one, the same host
// name. A record with an id, read where none can be (or the other way
// round), is not known to be this machine's.
bool same_machine(std::string_view recorded, std::string_view here);

enum class Owner { running, ended, unknown };

// Whether the process a record names still runs: ended when the record was
// made in another boot of this machine, when no process has its id or the
// one that has it started at another time; unknown when the record does not
// read, is another machine's, is of another boot without its machine (an
// older version's), or /proc cannot tell.
Owner recorded_owner(std::string_view record);

}  // namespace korvel
