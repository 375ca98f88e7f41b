/*
 * Opens the parent first and then the folder's last name relative to it, and passes that
 * descriptor to the overload that removes the parts.
 */
#include "remove_stale_parts.h"

#include <fcntl.h>
#include <unistd.h>

#include "stale_parts.h"

namespace korvel {

void remove_stale_parts(const std::filesystem::path &folder, const std::vector<std::string> &final_names) {
  // A bare folder name has no parent path, so the current folder serves.
  const std::filesystem::path parent = folder.has_parent_path() ? folder.parent_path() : ".";
  const int parent_fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent_fd < 0) return;
  const int folder_fd =
      ::openat(parent_fd, folder.filename().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  ::close(parent_fd);
  if (folder_fd < 0) return;
  remove_stale_parts(folder_fd, final_names);
  ::close(folder_fd);
}

}  // namespace korvel
