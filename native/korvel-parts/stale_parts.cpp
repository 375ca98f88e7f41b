#include "stale_parts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "part_names.h"

namespace korvel {
namespace {

bool names_a_part_of(const char *entry, const std::vector<std::string> &final_names) {
  if (!is_part_name(entry)) return false;
  return std::any_of(final_names.begin(), final_names.end(),
                     [&](const std::string &final_name) { return is_part_of(entry, final_name); });
}

// Removes the part `name` when it is stale. It is opened without following
// a link or waiting on a FIFO, and removed only while this clean-up holds its
// lock and the name still leads to the file looked at.
void remove_if_stale(int folder, const std::string &name) {
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {}, named {};
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
    ::unlinkat(folder, name.c_str(), 0);
  ::close(fd);
}

}  // namespace

void remove_stale_parts(int folder, const std::vector<std::string> &final_names) {
  DIR *listing = ::fdopendir(::dup(folder));
  if (listing == nullptr) return;
  std::vector<std::string> parts;
  while (const dirent *entry = ::readdir(listing))
    if (names_a_part_of(entry->d_name, final_names)) parts.emplace_back(entry->d_name);
  ::closedir(listing);
  for (const std::string &name : parts) remove_if_stale(folder, name);
}

}  // namespace korvel
