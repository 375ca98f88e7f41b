// The system's file calls of the application, each noted as it is made, with
// one of them made to fail as a full disk or a failing device would: in place
// for the life of the object.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "common/file_calls.h"

namespace korvel::testing {

class FailingFileCalls {
 public:
  // `failing` is "openat", "link", "write", "fdatasync", "close",
  // "renameat", "linkName", "fsync", "mayWrite" or "lock"; or "flagged
  // renameat": a rename with flags, refused as a kernel or sandbox without
  // renameat2 refuses it; or several joined by " and ", all failing with
  // the one error. Empty: none fails.
  explicit FailingFileCalls(std::string failing = {}, int error = 0) : failing_(std::move(failing)), error_(error) {
    const FileCalls &system = systemFileCalls();
    setFileCalls(FileCalls{
        [this, &system](int folder, const char *name, int flags, mode_t mode) {
          note("openat");
          folder_ = folder;
          temporary_ = name;
          return fails("openat") ? -1 : (file_ = system.openat(folder, name, flags, mode));
        },
        [this, &system](int fd, int folder, const char *name) {
          note("link");
          temporary_ = name;
          return fails("link") ? -1 : system.link(fd, folder, name);
        },
        [this, &system](int fd, const void *bytes, size_t size) -> ssize_t {
          note(fd == file_ ? "write file" : "write other");
          return fails("write") ? -1 : system.write(fd, bytes, size);
        },
        [this, &system](int fd) {
          note(fd == file_ ? "fdatasync file" : "fdatasync other");
          return fails("fdatasync") ? -1 : system.fdatasync(fd);
        },
        [this, &system](int fd) {
          note(fd == folder_ ? "fsync folder" : "fsync other");
          return fails("fsync") ? -1 : system.fsync(fd);
        },
        [this, &system](int fd) {
          note(fd == file_ ? "close file" : "close other");
          // A failing close lets the descriptor go all the same, as close(2) does.
          int closed = system.close(fd);
          return fails("close") ? -1 : closed;
        },
        [this, &system](int folder, const char *from, const char *to, unsigned flags) {
          note(std::string("rename ") + (from == temporary_ ? "temporary" : from) + " to " + to);
          return fails("renameat") || (flags != 0 && fails("flagged renameat")) ? -1
                                                                                : system.renameat(folder, from, to, flags);
        },
        [this, &system](int folder, const char *from, const char *to) {
          note(std::string("link ") + (from == temporary_ ? "temporary" : from) + " as " + to);
          if (linkError_ != 0) {
            errno = linkError_;
            return -1;
          }
          return fails("linkName") ? -1 : system.linkName(folder, from, to);
        },
        [this, &system](int folder, const char *name) {
          note(std::string("may write ") + name);
          return fails("mayWrite") ? -1 : system.mayWrite(folder, name);
        },
        // Not noted: the hold is taken at every open, which is no write.
        [this, &system](int fd, int operation) { return fails("lock") ? -1 : system.lock(fd, operation); },
    });
  }
  ~FailingFileCalls() { setFileCalls(std::nullopt); }
  FailingFileCalls(const FailingFileCalls &) = delete;
  FailingFileCalls &operator=(const FailingFileCalls &) = delete;

  // From now on `failing` fails (empty: nothing does).
  void failWith(std::string failing, int error) {
    failing_ = std::move(failing);
    error_ = error;
  }
  // From now on every hard link by name fails with `error` too (0: none
  // does), as on a share or in a sandbox that refuses them.
  void refuseLinks(int error) { linkError_ = error; }
  const std::vector<std::string> &log() const { return log_; }
  // The name of the last temporary file made.
  const std::string &temporary() const { return temporary_; }

 private:
  void note(std::string call) {
    if (log_.empty() || log_.back() != call) log_.push_back(std::move(call));  // one entry for a run of writes
  }
  bool fails(const std::string &call) {
    // "a and b": both fail.
    const std::string all = " and " + failing_ + " and ";
    if (failing_.empty() || all.find(" and " + call + " and ") == std::string::npos) return false;
    errno = error_;
    return true;
  }
  std::string failing_;
  int error_;
  int linkError_ = 0;
  std::vector<std::string> log_;
  std::string temporary_;
  int file_ = -1;
  int folder_ = -1;
};

}  // namespace korvel::testing
