#include "bbasDebugTarget.h"

#include "droskPathInside.h"
#include "shastaDebugFolder.h"

bool bbasDebugTargetIsSafe(const std::string &folder, const std::string &name) {
  // The name is one part of a file name: the base layer's rule for a part,
  // and no separator.
  const bool plainName = name.empty() || (name.find_first_of("/\\") == std::string::npos && droskPathInside("", name));
  return shastaDebugFolderIsSafe(folder) && plainName;
}
