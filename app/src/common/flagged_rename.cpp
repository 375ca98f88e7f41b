#include "common/flagged_rename.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/file_calls.h"

namespace korvel {
namespace {

Renamed plainly(int folder, const char *from, const char *to) {
  return fileCalls().renameat(folder, from, to, 0) == 0 ? Renamed::done : Renamed::failed;
}

// Where hard links are refused to a file (vfat, some network shares and
// user-space file systems), as opposed to the name being taken.
bool noHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK; }

Renamed withoutReplacing(int folder, const char *from, const char *to) {
  struct stat status {};
  if (::fstatat(folder, from, &status, AT_SYMLINK_NOFOLLOW) != 0) return Renamed::failed;
  if (!S_ISDIR(status.st_mode)) {
    if (::linkat(folder, from, folder, to, 0) == 0) {
      // In place under the new name; the old one is a second name of the
      // same file, which the caller's clean-up takes if it stays.
      ::unlinkat(folder, from, 0);
      return Renamed::done;
    }
    if (!noHardLinks(errno)) return Renamed::failed;
  }
  // A rename over an empty folder would take its place: the name is looked
  // at first, the best a plain rename allows.
  if (::fstatat(folder, to, &status, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return Renamed::failed;
  }
  return plainly(folder, from, to);
}

}  // namespace

bool answersTheRename(int error) {
  switch (error) {
    case EEXIST: case ENOENT: case EBUSY: case EDQUOT: case EFAULT: case EIO: case EISDIR:
    case ELOOP: case EMLINK: case ENAMETOOLONG: case ENOMEM: case ENOSPC: case ENOTDIR: case ENOTEMPTY:
    case EROFS: case EXDEV:
      return true;
    default:
      return false;
  }
}

Renamed flaggedRename(int folder, const char *from, const char *to, unsigned flags,
                      const std::function<bool()> &mayReplace) {
  if (fileCalls().renameat(folder, from, to, flags) == 0) return Renamed::done;
  if (flags == 0 || answersTheRename(errno)) return Renamed::failed;
  if (flags & RENAME_NOREPLACE) return withoutReplacing(folder, from, to);
  // The change made while the refused call ran is seen here.
  if (mayReplace && !mayReplace()) {
    errno = 0;
    return Renamed::refused;
  }
  return plainly(folder, from, to) == Renamed::done ? Renamed::replaced : Renamed::failed;
}

}  // namespace korvel
