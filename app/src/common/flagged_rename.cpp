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

Renamed withoutReplacing(int folder, const char *from, const char *to, const std::function<bool()> &mayReplace) {
  struct stat status {};
  if (::fstatat(folder, from, &status, AT_SYMLINK_NOFOLLOW) != 0) return Renamed::failed;
  if (!S_ISDIR(status.st_mode)) {
    if (fileCalls().linkName(folder, from, to) == 0) {
      // In place under the new name; the old one is a second name of the
      // same file, which the caller's clean-up takes if it stays.
      ::unlinkat(folder, from, 0);
      return Renamed::done;
    }
    // The name is taken: the link's answer is the rename's. Any other
    // refusal (a file system without hard links, a share that refuses them
    // with EACCES or EXDEV, a sandbox) leaves the plain rename, which may
    // well be allowed.
    if (errno == EEXIST) return Renamed::failed;
  }
  // A rename over an empty folder would take its place: the caller's check
  // is asked again and the name is looked at first, the best a plain rename
  // allows.
  if (mayReplace && !mayReplace()) {
    errno = 0;
    return Renamed::refused;
  }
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
  if (flags & RENAME_NOREPLACE) return withoutReplacing(folder, from, to, mayReplace);
  // The change made while the refused call ran is seen here.
  if (mayReplace && !mayReplace()) {
    errno = 0;
    return Renamed::refused;
  }
  return plainly(folder, from, to) == Renamed::done ? Renamed::replaced : Renamed::failed;
}

}  // namespace korvel
