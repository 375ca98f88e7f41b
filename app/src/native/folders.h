// The two folders the native library needs, and the clearing of the work
// folders at start.
#pragma once

#include <QString>

namespace korvel::native {

// The environment variable that names the resource folder for development.
inline constexpr const char *kResourcesVariable = "KORVEL_RESOURCES";

// This running instance's own work folder, <user cache folder>/korvel-invert/
// work/<instance> (instance_folder.h), made on first use; the whole app gets
// its work folder here. Throws KorvelError "<path>: <system error text>" when
// it cannot be made.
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
