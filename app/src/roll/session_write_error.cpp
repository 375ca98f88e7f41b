/*
 * Looks up the session folder relative to an open roll descriptor, which the path overload opens
 * first, and returns the errno left by the write check.
 */
#include "roll/session_write_error.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <cerrno>

#include "common/file_calls.h"
#include "descriptor.h"

namespace korvel {

SessionWriteError sessionWriteError(int roll) {
  // A failed open in the path overload ends here, so whatever its cause it is reported as ENOENT.
  if (roll < 0) return {ENOENT, false};
  struct stat status {};
  const bool made = ::fstatat(roll, "inversion", &status, AT_SYMLINK_NOFOLLOW) == 0;
  if ((made && S_ISLNK(status.st_mode)) || fileCalls().mayWrite(roll, made ? "inversion" : ".") == 0) return {0, made};
  return {errno, made};
}

SessionWriteError sessionWriteError(const QString &folder) {
  Descriptor roll(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  return sessionWriteError(roll.fd);
}

}  // namespace korvel
