#include "remove_stale_parts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "part_names.h"

namespace korvel {

void remove_stale_parts(const std::filesystem::path &folder) {
  const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) return;
  DIR *listing = ::fdopendir(::dup(folder_fd));
  std::vector<std::string> names;
  if (listing != nullptr) {
    while (const dirent *entry = ::readdir(listing))
      if (is_part_name(entry->d_name)) names.emplace_back(entry->d_name);
    ::closedir(listing);
  }
  for (const std::string &name : names) {
    // Opened without following a link or waiting on a FIFO; only a regular
    // file whose lock no writer holds, and which is still the file under
    // that name, is removed.
    const int fd = ::openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folder_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
      ::unlinkat(folder_fd, name.c_str(), 0);
    ::close(fd);
  }
  ::close(folder_fd);
}

}  // namespace korvel
