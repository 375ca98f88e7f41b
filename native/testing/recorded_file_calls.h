// The library's file calls (file_calls.h), each noted as it is made, from any
// thread, with one of them made to fail as a full disk or a failing device
// would: in place for the life of the object.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "file_calls.h"

namespace korvel::testing {

class RecordedFileCalls {
 public:
  // `failing` is "openat", "link", "fdatasync", "fsync", "close" or
  // "renameat"; empty: none fails.
  explicit RecordedFileCalls(std::string failing = {}, int error = 0) : failing_(std::move(failing)), error_(error) {
    const FileCalls &system = system_file_calls();
    set_file_calls(FileCalls{
        [this, &system](int folder, const char *name, int flags, mode_t mode) {
          if (fails("openat " + std::string(name))) return -1;
          const int fd = system.openat(folder, name, flags, mode);
          std::lock_guard guard(lock_);
          names_[fd] = name;
          return fd;
        },
        [this, &system](int fd, int folder, const char *name) {
          if (fails("link " + std::string(name))) return -1;
          const int linked = system.link(fd, folder, name);
          std::lock_guard guard(lock_);
          if (linked == 0) names_[fd] = name;
          return linked;
        },
        [this, &system](int fd) { return fails("fdatasync " + name_of(fd)) ? -1 : system.fdatasync(fd); },
        [this, &system](int fd) { return fails("fsync " + folder_of(fd)) ? -1 : system.fsync(fd); },
        [this, &system](int fd) {
          const std::string name = name_of(fd);
          // A failing close lets the descriptor go all the same, as close(2) does.
          const int closed = system.close(fd);
          return fails("close " + name) ? -1 : closed;
        },
        [this, &system](int folder, const char *from, const char *to) {
          return fails("renameat " + std::string(from) + " " + to) ? -1 : system.renameat(folder, from, to);
        },
    });
  }
  ~RecordedFileCalls() { set_file_calls(std::nullopt); }
  RecordedFileCalls(const RecordedFileCalls &) = delete;
  RecordedFileCalls &operator=(const RecordedFileCalls &) = delete;

  // Every call as "<call> <what it was about>": the temporary file's name
  // for a file (once it has one: "." for the making of an unnamed file), the
  // last part of the folder's path for a folder, and both names for a
  // rename.
  std::vector<std::string> log() const {
    std::lock_guard guard(lock_);
    return log_;
  }

 private:
  std::string name_of(int fd) {
    std::lock_guard guard(lock_);
    auto found = names_.find(fd);
    return found == names_.end() ? "?" : found->second;
  }
  static std::string folder_of(int fd) {
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    const std::string path(target, n > 0 ? static_cast<std::size_t>(n) : 0);
    return path.substr(path.rfind('/') + 1);
  }
  bool fails(const std::string &entry) {
    std::lock_guard guard(lock_);
    log_.push_back(entry);
    if (failing_.empty() || entry.rfind(failing_ + " ", 0) != 0) return false;
    errno = error_;
    return true;
  }
  std::string failing_;
  int error_;
  mutable std::mutex lock_;
  std::vector<std::string> log_;
  std::map<int, std::string> names_;
};

}  // namespace korvel::testing
