#include "part_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "c_strings.h"
#include "failure.h"
#include "part_names.h"

namespace korvel {
namespace fs = std::filesystem;
namespace {

// Names taken by chance, at most, before the creation gives up.
constexpr int kNameTries = 16;

}  // namespace

PartFile::PartFile(fs::path final, const FileCalls &calls) : final_(std::move(final)), calls_(&calls) {
  const fs::path folder = final_.parent_path().empty() ? fs::path(".") : final_.parent_path();
  folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int error = errno;
  for (int attempt = 0; folder_ >= 0 && fd_ < 0 && attempt < kNameTries; ++attempt) {
    name_ = part_name(final_.filename().native());
    fd_ = calls.openat(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    error = errno;
    if (fd_ < 0 && error != EEXIST) break;
  }
  if (fd_ < 0) {
    if (folder_ >= 0) ::close(folder_);
    throw Failure(utf8_lossy(final_.native()) + ": " + std::strerror(error));
  }
  // Held until the file is in place, so that the next export into the folder
  // can tell a file being written from one a stopped export left
  // (remove_stale_parts.h).
  ::flock(fd_, LOCK_EX | LOCK_NB);
  lock_ = ::dup(fd_);
}

PartFile::PartFile(PartFile &&other) noexcept
    : final_(std::move(other.final_)),
      calls_(other.calls_),
      folder_(std::exchange(other.folder_, -1)),
      fd_(std::exchange(other.fd_, -1)),
      lock_(std::exchange(other.lock_, -1)),
      name_(std::move(other.name_)) {}

PartFile::~PartFile() { discard(); }

void PartFile::discard() {
  if (fd_ >= 0) calls_->close(fd_);
  if (folder_ >= 0 && !name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
  if (lock_ >= 0) ::close(lock_);
  if (folder_ >= 0) ::close(folder_);
  fd_ = lock_ = folder_ = -1;
}

void PartFile::start_sync() const {
  if (fd_ >= 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void PartFile::place() {
  auto fail = [&](int error) {
    discard();
    throw Failure(utf8_lossy(final_.native()) + ": " + std::strerror(error));
  };
  if (calls_->fdatasync(fd_) != 0) fail(errno);
  const int fd = std::exchange(fd_, -1);
  if (calls_->close(fd) != 0) fail(errno);
  if (calls_->renameat(folder_, name_.c_str(), final_.filename().c_str()) != 0) fail(errno);
  name_.clear();  // the file under it is the picture now
  // The rename is on the disk only once its folder is: until then a power
  // cut may bring back the old file, or none. A file system that cannot
  // sync a folder at all (EINVAL) orders its names itself.
  const int synced = calls_->fsync(folder_);
  const int error = errno;
  discard();
  if (synced != 0 && error != EINVAL) throw Failure(utf8_lossy(final_.native()) + ": " + std::strerror(error));
}

}  // namespace korvel
