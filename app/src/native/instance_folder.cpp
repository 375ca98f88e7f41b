#include "native/instance_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "native/korvel_error.h"
#include "random_letters.h"

namespace korvel::native {
namespace {

constexpr char kLockName[] = "lock";
constexpr std::size_t kNameLength = 12;
// Names taken by chance, at most, before the making gives up.
constexpr int kNameTries = 16;

KorvelError systemError(const QString &path, int error) {
  return KorvelError(path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
}

// A descriptor closed with the scope.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int opened) : fd(opened) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
};

// Takes the lock of the whole base folder, waiting for a start that holds
// it; the lock goes with the descriptor. A file system without locks has
// none to give, and then nothing else there is locked either: ended folders
// are never taken for such (see removeEnded), so going on is safe.
int lockBase(int base, const QString &basePath) {
  const int fd = ::openat(base, kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw systemError(basePath + '/' + kLockName, errno);
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  return fd;
}

bool ownedFolder(const struct stat &status) { return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid(); }

std::vector<QByteArray> entriesOf(int folder) {
  std::vector<QByteArray> names;
  DIR *listing = ::fdopendir(::dup(folder));
  if (listing == nullptr) return names;
  while (const dirent *entry = ::readdir(listing)) {
    const QByteArray name(entry->d_name);
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  return names;
}

// Removes what lies in `folder`, never following a link (a link itself is
// removed, not what it leads to) and leaving what the running user does not
// own. Returns whether the folder is empty now.
bool removeContents(int folder) {
  bool emptied = true;
  for (const QByteArray &name : entriesOf(folder)) {
    struct stat status {};
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 || status.st_uid != ::geteuid()) {
      emptied = false;
      continue;
    }
    if (S_ISDIR(status.st_mode)) {
      Descriptor inner(::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (inner.fd < 0 || !removeContents(inner.fd) || ::unlinkat(folder, name.constData(), AT_REMOVEDIR) != 0)
        emptied = false;
    } else if (::unlinkat(folder, name.constData(), 0) != 0) {
      emptied = false;
    }
  }
  return emptied;
}

// Removes the folders of the instances that have ended, with the base lock
// held: a folder of ours whose lock file no process holds. A folder without
// a lock file is not judged (only the user or another program can have made
// it so); nor is one on a file system that cannot lock, whose lock file
// this start cannot take.
void removeEnded(int base) {
  for (const QByteArray &name : entriesOf(base)) {
    if (!InstanceFolder::isInstanceName(name)) continue;
    struct stat named {}, opened {};
    if (::fstatat(base, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !ownedFolder(named)) continue;
    Descriptor folder(::openat(base, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.fd < 0 || ::fstat(folder.fd, &opened) != 0 || opened.st_dev != named.st_dev ||
        opened.st_ino != named.st_ino || !ownedFolder(opened))
      continue;
    Descriptor lock(::openat(folder.fd, kLockName, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat locked {};
    if (lock.fd < 0 || ::fstat(lock.fd, &locked) != 0 || !S_ISREG(locked.st_mode) || locked.st_uid != ::geteuid() ||
        ::flock(lock.fd, LOCK_EX | LOCK_NB) != 0)
      continue;
    if (removeContents(folder.fd)) ::unlinkat(base, name.constData(), AT_REMOVEDIR);
  }
}

}  // namespace

bool InstanceFolder::isInstanceName(const QByteArray &name) {
  return static_cast<std::size_t>(name.size()) == kNameLength && are_random_letters(std::string_view(name.constData(), name.size()));
}

InstanceFolder::InstanceFolder(const QString &basePath) {
  QDir().mkpath(basePath);
  Descriptor base(::open(QFile::encodeName(basePath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (base.fd < 0) throw systemError(basePath, errno);
  Descriptor baseLock(lockBase(base.fd, basePath));
  removeEnded(base.fd);

  QByteArray name;
  int made = -1;
  for (int attempt = 0; made != 0 && attempt < kNameTries; ++attempt) {
    name = QByteArray::fromStdString(random_letters(kNameLength));
    made = ::mkdirat(base.fd, name.constData(), 0700);
    if (made != 0 && errno != EEXIST) break;
  }
  path_ = basePath + '/' + QString::fromLatin1(name);
  if (made != 0) throw systemError(path_, errno);
  folder_ = ::openat(base.fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder_ >= 0) lock_ = ::openat(folder_, kLockName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (lock_ < 0) {
    const int error = errno;
    if (folder_ >= 0) ::close(folder_);
    ::unlinkat(base.fd, name.constData(), AT_REMOVEDIR);
    throw systemError(folder_ >= 0 ? path_ + '/' + kLockName : path_, error);
  }
  // Held until the process ends, when the system lets it go: the next start
  // then knows the folder for an ended one's. A file system without locks
  // cannot hold it, and no start there removes a folder (removeEnded).
  ::flock(lock_, LOCK_EX | LOCK_NB);
}

InstanceFolder::~InstanceFolder() {
  removeContents(folder_);
  ::close(lock_);
  ::close(folder_);
  ::rmdir(QFile::encodeName(path_).constData());
}

void InstanceFolder::empty() const {
  for (const QByteArray &name : entriesOf(folder_)) {
    // A link to a folder counts as a folder; what a link leads to is never
    // touched either way.
    struct stat status {};
    if (name == kLockName || (::fstatat(folder_, name.constData(), &status, 0) == 0 && S_ISDIR(status.st_mode)))
      continue;
    if (::unlinkat(folder_, name.constData(), 0) != 0) return;
  }
}

}  // namespace korvel::native
