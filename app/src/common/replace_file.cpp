#include "common/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <cerrno>
#include <vector>

#include "common/file_calls.h"

namespace korvel {
namespace {

constexpr char kEnding[] = ".korvel-part";
constexpr int kRandomLength = 12;
// Names taken by chance, at most, before the creation gives up.
constexpr int kNameTries = 16;

QByteArray temporaryName(const QByteArray &name) {
  static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  QByteArray random;
  for (int i = 0; i < kRandomLength; ++i) random += alphabet[QRandomGenerator::system()->bounded(36)];
  return '.' + name + '.' + random + kEnding;
}

// The temporary files of `name` that a stopped replace left: regular files
// named as ours whose lock no writer holds, and still the file under the name.
void removeStale(int folder, const QByteArray &name) {
  DIR *listing = ::fdopendir(::dup(folder));
  if (listing == nullptr) return;
  std::vector<QByteArray> stale;
  while (const dirent *entry = ::readdir(listing))
    if (isTemporaryNameOf(entry->d_name, name)) stale.emplace_back(entry->d_name);
  ::closedir(listing);
  for (const QByteArray &entry : stale) {
    int fd = ::openat(folder, entry.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folder, entry.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
      ::unlinkat(folder, entry.constData(), 0);
    ::close(fd);
  }
}

}  // namespace

bool isTemporaryNameOf(const QByteArray &entry, const QByteArray &name) {
  const QByteArray head = '.' + name + '.';
  if (entry.size() != head.size() + kRandomLength + qsizetype(sizeof kEnding - 1)) return false;
  if (!entry.startsWith(head) || !entry.endsWith(kEnding)) return false;
  for (char c : entry.mid(head.size(), kRandomLength))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

std::optional<ReplaceFailure> replaceFile(int folder, const QByteArray &name, const QByteArray &bytes) {
  const FileCalls &calls = fileCalls();
  removeStale(folder, name);
  // A new file under a name of ours: a link or a FIFO under any other name
  // is never opened, written or removed.
  QByteArray temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < kNameTries; ++attempt) {
    temporary = temporaryName(name);
    fd = calls.openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return ReplaceFailure{QStringLiteral("write"), errno};
  // Held until the file is in place, so that another window saving the same
  // roll never takes it for one left behind; a second descriptor keeps the
  // lock past the first one's close, whose failure must be heard.
  ::flock(fd, LOCK_EX | LOCK_NB);
  const int lock = ::dup(fd);
  auto fail = [&](const char *step, int error, bool open) {
    ::unlinkat(folder, temporary.constData(), 0);
    if (open) calls.close(fd);
    if (lock >= 0) ::close(lock);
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
  if (calls.renameat(folder, temporary.constData(), name.constData()) != 0) return fail("rename", errno, false);
  if (lock >= 0) ::close(lock);
  // The rename is on the disk only once its folder is. A file system that
  // cannot sync a folder at all (EINVAL) orders its names itself.
  if (calls.fsync(folder) != 0 && errno != EINVAL) return ReplaceFailure{QStringLiteral("write"), errno};
  return std::nullopt;
}

}  // namespace korvel
