/*
 * Creates parents before children: `built` "dbg" with path "a//b" makes "dbg\a", then "dbg\a\b".
 */
#include "orvMakeFolders.h"

#include "DroskPlatform.h"

void orvMakeFolders(std::string &built, const std::string &path) {
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    // Leading, doubled and trailing separators give empty parts, which are skipped.
    if (end > start) {
      if (!built.empty()) built += "\\";
      built += path.substr(start, end - start);
      drosk_platform::makeDirectory(built);
    }
    start = end + 1;
  }
}
