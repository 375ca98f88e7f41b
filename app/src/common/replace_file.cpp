#include "common/replace_file.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/file_calls.h"
#include "new_part.h"
#include "part_names.h"
#include "stale_parts.h"

namespace korvel {

bool isTemporaryNameOf(const QByteArray &entry, const QByteArray &name) {
  return is_part_of(entry.toStdString(), name.toStdString());
}

std::optional<ReplaceFailure> replaceFile(int folder, const QByteArray &name, const QByteArray &bytes) {
  const FileCalls &calls = fileCalls();
  // What a stopped save of this file left; a save of another window still
  // holds its own.
  remove_stale_parts(folder, {name.toStdString()});
  // A new file of ours, locked before it has a name: a link or a FIFO under
  // any other name is never opened, written or removed, and no other
  // window's clean-up takes it while it is written.
  NewPart part;
  if (const int error = make_part(folder, name.toStdString(), {calls.openat, calls.link}, part))
    return ReplaceFailure{QStringLiteral("write"), error};
  const int fd = part.fd;
  auto fail = [&](const char *step, int error, bool open) {
    ::unlinkat(folder, part.name.c_str(), 0);
    if (open) calls.close(fd);
    return ReplaceFailure{QString::fromLatin1(step), error};
  };

  const char *at = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    ssize_t n = calls.write(fd, at, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("write", n < 0 ? errno : EIO, true);
    at += n;
    left -= n;
  }
  if (calls.fdatasync(fd) != 0) return fail("write", errno, true);
  if (calls.close(fd) != 0) return fail("write", errno, false);
  // rename(2) replaces the old file in one step; QFile::rename would not.
  if (calls.renameat(folder, part.name.c_str(), name.constData()) != 0) return fail("rename", errno, false);
  part.lock.release();
  // The rename is on the disk only once its folder is. A file system that
  // cannot sync a folder at all (EINVAL) orders its names itself.
  if (calls.fsync(folder) != 0 && errno != EINVAL) return ReplaceFailure{QStringLiteral("write"), errno};
  return std::nullopt;
}

}  // namespace korvel
