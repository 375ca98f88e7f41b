#include "bbasDebugTarget.h"

#include "shastaDebugFolder.h"

bool bbasDebugTargetIsSafe(const std::string &folder, const std::string &name) {
  return shastaDebugFolderIsSafe(folder) && name.find_first_of("/\\:") == std::string::npos && name != "..";
}
