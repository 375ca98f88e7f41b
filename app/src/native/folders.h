// The two folders the native library needs, and the emptying of the work
// folder at start.
#pragma once

#include <QString>

namespace korvel::native {

// The environment variable that names the resource folder for development.
inline constexpr const char *kResourcesVariable = "KORVEL_RESOURCES";

// <user cache folder>/korvel-invert/work, created with its parents first.
QString workDir();

// The resource folder assets/korvel: the development setting when it is set,
// else beside the program, else in the share folder of an installed tree. It
// must hold a folder "oem"; otherwise KorvelError with the resources message.
QString resourcesDir();

// Deletes every file directly in the work folder; folders stay. Stops quietly
// at the first file that cannot be deleted.
void clearWork();

}  // namespace korvel::native
