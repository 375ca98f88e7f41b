// The two folders the native library needs, and the clearing of the work
// folders at start.
#pragma once

#include <QString>

namespace korvel::native {

// The environment variable that names the resource folder for development.
inline constexpr const char *kResourcesVariable = "KORVEL_RESOURCES";

// The program's folder in the user's cache: <cache>/korvel-invert, where
// <cache> is $XDG_CACHE_HOME, or ~/.cache when it is not set. Users who share
// one cache base (XDG_CACHE_HOME=/tmp/shared) cannot write in the first
// one's folder: when <cache>/korvel-invert is not the running user's own
// folder, the user's is <cache>/korvel-invert-<uid> beside it. A folder per
// user rather than a lock per user: the work folders are private (0700) and
// each user's clean-up only ever looks at that user's own.
QString programCache();

// The folder the instances' work folders are made in: programCache()/work.
QString workBase();

// This running instance's own work folder, workBase()/<instance>
// (instance_folder.h), made on first use; the whole app gets its work folder
// here. Throws KorvelError "The program's cache folder <programCache()>
// cannot be made or used: <path>: <system error text> (it is ...)" naming
// what decides where it is, when it cannot be made.
QString workDir();

// The resource folder assets/korvel: the development setting when it is set,
// else beside the program, else in the share folder of an installed tree. It
// must hold a folder "oem"; otherwise KorvelError with the resources message.
QString resourcesDir();

// The start's clearing: makes this instance's work folder, which removes
// what ended instances left (instance_folder.h), and deletes every file
// directly in it; folders stay. Stops quietly at the first file that cannot
// be deleted, and when the folder cannot be made (the open tells why).
void clearWork();

// Removes this instance's work folder now, with whatever is still in it, at
// the end of a session however it ends (the library closed first); a later
// use makes a new one. Does nothing when none was made.
void releaseWorkFolder();

}  // namespace korvel::native
