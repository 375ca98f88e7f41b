#include "part_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace korvel {

int system_link(int fd, int folder, const char *name) {
  char entry[40];
  std::snprintf(entry, sizeof entry, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, entry, folder, name, AT_SYMLINK_FOLLOW) == 0) return 0;
  // Without /proc mounted the entry is missing.
  if (errno != ENOENT) return -1;
  return ::linkat(fd, "", folder, name, AT_EMPTY_PATH);
}

}  // namespace korvel
