/*
 * Compares device and inode numbers, which together identify a file; a failed stat, as for a name
 * already gone, counts as no match.
 */
#include "same_file.h"

#include <fcntl.h>

namespace korvel {

bool still_names(int folder, const char *name, const struct stat &opened) {
  struct stat named {};
  return ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
         named.st_ino == opened.st_ino;
}

bool still_names(int folder, const char *name, int fd) {
  struct stat opened {};
  return ::fstat(fd, &opened) == 0 && still_names(folder, name, opened);
}

}  // namespace korvel
