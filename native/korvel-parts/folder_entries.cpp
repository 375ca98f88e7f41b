/*
 * Lists a folder through a new descriptor of its own, so the caller's stays open and its offset
 * unmoved.
 */
#include "folder_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <string_view>

namespace korvel {

std::vector<std::string> folder_entries(int folder) {
  std::vector<std::string> names;
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR *listing = ::fdopendir(fd);
  // fdopendir takes over fd only when it succeeds, and closedir then closes it.
  if (listing == nullptr) {
    ::close(fd);
    return names;
  }
  while (const dirent *entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(listing);
  return names;
}

}  // namespace korvel
