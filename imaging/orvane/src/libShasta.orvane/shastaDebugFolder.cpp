#include "shastaDebugFolder.h"

bool shastaDebugFolderIsSafe(const std::string &folder) {
  if (folder.empty()) return true;
  if (folder[0] == '/' || folder[0] == '\\') return false;
  if (folder.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= folder.size()) {
    std::size_t end = folder.find_first_of("/\\", start);
    if (end == std::string::npos) end = folder.size();
    if (folder.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}
