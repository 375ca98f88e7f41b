/*
 * Turns a stat result into a comparable stamp, where a failed lookup yields exists false.
 */
#include "roll/file_stamp.h"

#include <fcntl.h>

namespace korvel {

FileStamp FileStamp::of(int folder, const char *name) {
  struct stat status {};
  if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return {};
  return of(status);
}

FileStamp FileStamp::of(const struct stat &status) {
  // Widened before multiplying, so a 32-bit time_t cannot overflow.
  auto ns = [](const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
  return FileStamp{true, status.st_dev, status.st_ino, status.st_size, ns(status.st_mtim), ns(status.st_ctim)};
}

}  // namespace korvel
