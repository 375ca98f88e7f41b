/*
 * Opens an entry, judges it through the open descriptor, then tries its lock and checks the name
 * once more; a descriptor that fails any step is closed before -1 is returned.
 */
#include "ended_owner.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "owner_record.h"
#include "same_file.h"

namespace korvel {
namespace {

// A record is one short line.
constexpr std::size_t kLongestRecord = 256;

bool recorded_owner_ended(int fd) {
  std::string record(kLongestRecord, '\0');
  const ssize_t n = ::pread(fd, record.data(), record.size(), 0);
  // An empty or unreadable record proves nothing, so its owner does not count as ended.
  if (n <= 0) return false;
  record.resize(static_cast<std::size_t>(n));
  return recorded_owner(record) == Owner::ended;
}

}  // namespace

int open_own(int folder, const char *name, mode_t type) {
  const int directory = type == S_IFDIR ? O_DIRECTORY : 0;
  const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | directory);
  if (fd < 0) return -1;
  struct stat opened {};
  if (::fstat(fd, &opened) == 0 && (opened.st_mode & S_IFMT) == type && opened.st_uid == ::geteuid()) return fd;
  ::close(fd);
  return -1;
}

int take_if_ended(int folder, const char *name, bool recorded, const LockCall &call) {
  const int fd = open_own(folder, name, S_IFREG);
  if (fd < 0) return -1;
  const Locked locked = lock_file(fd, LOCK_EX | LOCK_NB, call);
  // The record is read only on no_locks: a lock held elsewhere or a failed call leaves the file
  // alone, whatever its record says.
  const bool ended = locked == Locked::taken || (locked == Locked::no_locks && recorded && recorded_owner_ended(fd));
  if (ended && still_names(folder, name, fd)) return fd;
  ::close(fd);
  return -1;
}

}  // namespace korvel
