#include "pe_file.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "failure.h"
#include "mapped_file.h"

namespace korvel {
namespace {

// The rest of an open file read with the system's own calls, so that its
// error number (EISDIR, EIO, ...) names the failure. 0 on success.
int read_rest(int fd, std::vector<std::uint8_t> &bytes) {
  std::uint8_t chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
}

}  // namespace

PeFile::PeFile(std::vector<std::uint8_t> bytes) : held_(std::move(bytes)) {
  data_ = held_.data();
  size_ = held_.size();
}

PeFile::~PeFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

std::shared_ptr<const PeFile> PeFile::open(const std::filesystem::path &path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Failure(std::strerror(errno));
  std::shared_ptr<PeFile> file(new PeFile());
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    try {
      file->mapped_ = MappedFile::map(fd, path.string());
      file->descriptor_ = fd;
      file->data_ = file->mapped_->bytes().data();
      file->size_ = file->mapped_->bytes().size();
      return file;
    } catch (const Failure &) {
      // Read as anything else is.
    }
  }
  const int error = read_rest(fd, file->held_);
  ::close(fd);
  if (error != 0) throw Failure(std::strerror(error));
  file->data_ = file->held_.data();
  file->size_ = file->held_.size();
  return file;
}

bool PeFile::map_pages_at(void *at, std::uint64_t offset, std::size_t length) const {
  if (descriptor_ < 0 || length == 0 || offset > size_ || length > size_ - offset) return false;
  if (::mmap(at, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, descriptor_, static_cast<off_t>(offset)) ==
      at)
    return true;
  // A fixed mapping that failed may have taken the old pages away.
  ::mmap(at, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED | MAP_ANONYMOUS, -1, 0);
  return false;
}

}  // namespace korvel
