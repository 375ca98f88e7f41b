/*
 * Both checks hand droskPathInside an empty first argument; the name check also turns down either
 * slash, which a folder may contain.
 */
#include "shastaDebugFolder.h"

#include "droskPathInside.h"

bool shastaDebugFolderIsSafe(const std::string &folder) { return folder.empty() || droskPathInside("", folder); }

bool shastaDebugTargetIsSafe(const std::string &folder, const std::string &name) {
  const bool plainName = name.empty() || (name.find_first_of("/\\") == std::string::npos && droskPathInside("", name));
  return shastaDebugFolderIsSafe(folder) && plainName;
}
