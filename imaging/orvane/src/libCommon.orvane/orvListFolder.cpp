/*
 * Collects the names in scan order and sorts them at the end; `names` is emptied first, so a
 * folder that cannot be opened leaves it empty.
 */
#include "orvListFolder.h"

#include <algorithm>

#include "DroskPlatform.h"

int orvListFolder(const std::string &folder, std::vector<std::string> &names) {
  names.clear();
  drosk_platform::DirScan scan{};
  if (const int opened = drosk_platform::findFirstFile(folder.c_str(), scan); opened != 0) return opened;
  const char *name = nullptr;
  try {
    for (int result = drosk_platform::dirScanRewind(scan, name); result == 0;
         result = drosk_platform::dirScanNext(scan, name))
      names.emplace_back(name);
  } catch (...) {
    // Storing a name can run out of memory, and the open scan must be closed before the exception
    // leaves.
    drosk_platform::dirScanClose(scan);
    throw;
  }
  drosk_platform::dirScanClose(scan);
  std::sort(names.begin(), names.end());
  return 0;
}
