/*
 * Accepts spellings of the working folder by their characters and leaves other folders, and names
 * without a separator, to `droskPathInside`.
 */
#include "orvDebugFolder.h"

#include "droskPathInside.h"

bool orvDebugFolderIsSafe(const std::string &folder) {
  // An empty folder passes here too, since it has no character outside the set.
  const bool root = folder.find_first_not_of("./\\") == std::string::npos && folder.find("..") == std::string::npos;
  return root || droskPathInside("", folder).has_value();
}

bool orvDebugTargetIsSafe(const std::string &folder, const std::string &name) {
  const bool plainName = name.empty() || (name.find_first_of("/\\") == std::string::npos && droskPathInside("", name));
  return orvDebugFolderIsSafe(folder) && plainName;
}
