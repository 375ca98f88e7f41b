#include "native/instance_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/flagged_rename.h"
#include "descriptor.h"
#include "ended_owner.h"
#include "file_lock.h"
#include "folder_entries.h"
#include "native/korvel_error.h"
#include "owner_record.h"
#include "random_letters.h"
#include "same_file.h"
#include "work_file_names.h"

namespace korvel::native {
namespace {

constexpr char kLockName[] = "lock";
constexpr std::size_t kNameLength = 12;
constexpr std::string_view kMaking = ".making.";
// Names taken by chance, at most, before the making gives up.
constexpr int kNameTries = 16;

KorvelError systemError(const QString &path, int error) {
  return KorvelError(path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
}

// Makes the folder `path` and its missing parents one by one, so that a
// folder that cannot be made is told by its own path and reason.
void makeFolders(const QString &path) {
  const QByteArray encoded = QFile::encodeName(path);
  for (qsizetype end = encoded.indexOf('/', 1); ; end = encoded.indexOf('/', end + 1)) {
    const QByteArray prefix = end < 0 ? encoded : encoded.left(end);
    if (!prefix.isEmpty() && ::mkdir(prefix.constData(), 0700) != 0 && errno != EEXIST)
      throw systemError(QFile::decodeName(prefix), errno);
    if (end < 0) return;
  }
}

// The name a folder has while it is made: ".<letters>.making.<owner record
// with dots for blanks>", so that a start killed before its lock holds
// anything still names its maker.
std::string makingName(const std::string &record) {
  std::string name = '.' + random_letters(kNameLength) + std::string(kMaking);
  for (char c : record)
    if (c != '\n') name += c == ' ' ? '.' : c;
  return name;
}

// The owner record in a making name (empty when its maker could not tell
// one), or none for another name.
std::optional<std::string> makingRecord(std::string_view name) {
  if (name.size() < 1 + kNameLength + kMaking.size() || name.front() != '.' ||
      !are_random_letters(name.substr(1, kNameLength)) || name.substr(1 + kNameLength, kMaking.size()) != kMaking)
    return std::nullopt;
  std::string record(name.substr(1 + kNameLength + kMaking.size()));
  for (char &c : record)
    if (c == '.') c = ' ';
  return record;
}

// Removes what lies in `folder`, never following a link (a link itself is
// removed, not what it leads to) and leaving what the running user does not
// own. Returns whether the folder is empty now.
bool removeContents(int folder) {
  bool emptied = true;
  for (const std::string &name : folder_entries(folder)) {
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || status.st_uid != ::geteuid()) {
      emptied = false;
      continue;
    }
    if (S_ISDIR(status.st_mode)) {
      Descriptor inner(open_own(folder, name.c_str(), S_IFDIR));
      if (inner.fd < 0 || !removeContents(inner.fd) || ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0)
        emptied = false;
    } else if (::unlinkat(folder, name.c_str(), 0) != 0) {
      emptied = false;
    }
  }
  return emptied;
}

// Removes the folder `name` of `base` when it is the user's own and `ended`,
// given its descriptor, takes its owner for ended: it returns what must stay
// held while the folder goes (its lock), or a closed descriptor.
template <typename Ended>
void removeFolderIf(int base, const std::string &name, Ended ended) {
  Descriptor folder(open_own(base, name.c_str(), S_IFDIR));
  if (folder.fd < 0) return;
  Descriptor lock = ended(folder.fd);
  if (lock.fd < 0 || !still_names(base, name.c_str(), folder.fd)) return;
  if (removeContents(folder.fd)) ::unlinkat(base, name.c_str(), AT_REMOVEDIR);
}

// Removes, with the base lock held (`baseLocked`: the file system could lock
// it), what ended instances and older versions left in the base.
void removeLeftovers(int base, bool baseLocked, const LockCall &lock) {
  for (const std::string &name : folder_entries(base)) {
    if (InstanceFolder::isInstanceName(QByteArray::fromStdString(name))) {
      removeFolderIf(base, name, [&](int folder) { return Descriptor(take_if_ended(folder, kLockName, true, lock)); });
    } else if (const std::optional<std::string> record = makingRecord(name)) {
      // With the base lock held no other start is making one now. It has no
      // lock of its own to hold while it goes: a copy of its descriptor
      // stands for one.
      if (baseLocked || recorded_owner(*record) == Owner::ended)
        removeFolderIf(base, name, [](int folder) { return Descriptor(::dup(folder)); });
    } else if (is_work_file(name)) {
      // An older version wrote its work files into the base itself.
      Descriptor file(open_own(base, name.c_str(), S_IFREG));
      if (file.fd >= 0 && still_names(base, name.c_str(), file.fd)) ::unlinkat(base, name.c_str(), 0);
    }
  }
}

}  // namespace

bool InstanceFolder::isInstanceName(const QByteArray &name) {
  return static_cast<std::size_t>(name.size()) == kNameLength &&
         are_random_letters(std::string_view(name.constData(), name.size()));
}

InstanceFolder::InstanceFolder(const QString &basePath, InstanceSeams seams) {
  const LockCall lockCall = seams.lock ? LockCall(seams.lock) : system_lock();
  auto reached = [&](const char *step) {
    if (seams.reached) seams.reached(step);
  };
  makeFolders(basePath);
  Descriptor base(::open(QFile::encodeName(basePath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (base.fd < 0) throw systemError(basePath, errno);
  // Waits for a start that holds it; the lock goes with the descriptor.
  Descriptor baseLock(::openat(base.fd, kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (baseLock.fd < 0) throw systemError(basePath + '/' + kLockName, errno);
  const Locked baseLocked = lock_file(baseLock.fd, LOCK_EX, lockCall);
  if (baseLocked == Locked::failed) throw systemError(basePath + '/' + kLockName, errno);
  removeLeftovers(base.fd, baseLocked == Locked::taken, lockCall);

  const std::string record = owner_record();
  const std::string making = makingName(record);
  const QString makingPath = basePath + '/' + QString::fromStdString(making);
  if (::mkdirat(base.fd, making.c_str(), 0700) != 0) throw systemError(makingPath, errno);
  reached("made");
  Descriptor folder(::openat(base.fd, making.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  Descriptor lock;
  auto failed = [&](const QString &path, int error) {
    if (folder.fd >= 0) removeContents(folder.fd);
    ::unlinkat(base.fd, making.c_str(), AT_REMOVEDIR);
    return systemError(path, error);
  };
  if (folder.fd < 0) throw failed(makingPath, errno);
  lock = Descriptor(::openat(folder.fd, kLockName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (lock.fd < 0) throw failed(makingPath + '/' + kLockName, errno);
  // Held until the process ends, when the system lets it go: the next start
  // then knows the folder for an ended one's. A file system without locks
  // cannot hold it; the record tells there.
  if (lock_file(lock.fd, LOCK_EX | LOCK_NB, lockCall) == Locked::failed)
    throw failed(makingPath + '/' + kLockName, errno);
  const ssize_t recorded = ::pwrite(lock.fd, record.data(), record.size(), 0);
  if (recorded != static_cast<ssize_t>(record.size()))
    throw failed(makingPath + '/' + kLockName, recorded < 0 ? errno : ENOSPC);
  reached("locked");

  int named = -1;
  std::string name;
  for (int attempt = 0; named != 0 && attempt < kNameTries; ++attempt) {
    name = random_letters(kNameLength);
    // Never over another folder (renaming over an empty one would take its
    // place).
    named = flaggedRename(base.fd, making.c_str(), name.c_str(), RENAME_NOREPLACE) == Renamed::done ? 0 : -1;
    if (named != 0 && errno != EEXIST) break;
  }
  if (named != 0) throw failed(makingPath, errno);
  path_ = basePath + '/' + QString::fromStdString(name);
  reached("named");
  folder_ = std::exchange(folder.fd, -1);
  lock_ = std::exchange(lock.fd, -1);
}

InstanceFolder::~InstanceFolder() {
  removeContents(folder_);
  ::close(lock_);
  ::close(folder_);
  ::rmdir(QFile::encodeName(path_).constData());
}

void InstanceFolder::empty() const {
  for (const std::string &name : folder_entries(folder_)) {
    // A link to a folder counts as a folder; what a link leads to is never
    // touched either way.
    struct stat status {};
    if (name == kLockName || (::fstatat(folder_, name.c_str(), &status, 0) == 0 && S_ISDIR(status.st_mode)))
      continue;
    if (::unlinkat(folder_, name.c_str(), 0) != 0) return;
  }
}

}  // namespace korvel::native
