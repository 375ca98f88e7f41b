#include "new_part.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file_lock.h"
#include "part_names.h"
#include "same_file.h"

namespace korvel {
namespace {

// Names taken by chance, at most, before the making gives up.
constexpr int kNameTries = 16;

// Locks a part of ours. A file system that has no locks leaves the part
// unlocked, which is safe there: no clean-up can lock it to remove it.
Locked take_lock(int fd) {
  const Locked locked = lock_file(fd, LOCK_EX | LOCK_NB);
  return locked == Locked::no_locks ? Locked::taken : locked;
}

int finish(int fd, std::string name, NewPart &part) {
  part.lock = Descriptor(::dup(fd));
  part.fd = fd;
  part.name = std::move(name);
  return 0;
}

// The kernel or file system has no unnamed files.
bool no_unnamed_files(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

}  // namespace

int make_part(int folder, std::string_view final_name, const PartCalls &calls, NewPart &part) {
  int fd = calls.openat(folder, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
  if (fd >= 0) {
    // Nobody else can reach a file without a name: only a failing call
    // keeps it from its lock.
    if (take_lock(fd) == Locked::failed) {
      const int error = errno;
      ::close(fd);
      return error;
    }
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
      std::string name = part_name(final_name);
      if (calls.link(fd, folder, name.c_str()) == 0) return finish(fd, std::move(name), part);
      if (errno != EEXIST) break;
    }
    // No name could be given (no /proc, and no right to link by
    // descriptor): the named way below tells its own failure, if any.
    ::close(fd);
  } else if (!no_unnamed_files(errno)) {
    return errno;
  }

  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::string name = part_name(final_name);
    fd = calls.openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    const Locked locked = take_lock(fd);
    if (locked == Locked::failed) {
      const int error = errno;
      if (still_names(folder, name.c_str(), fd)) ::unlinkat(folder, name.c_str(), 0);
      ::close(fd);
      return error;
    }
    if (locked == Locked::taken && still_names(folder, name.c_str(), fd)) return finish(fd, std::move(name), part);
    // A clean-up took the part before the lock: it removes it, or has.
    ::close(fd);
  }
  return EEXIST;
}

}  // namespace korvel
