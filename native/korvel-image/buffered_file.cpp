#include "buffered_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "c_strings.h"
#include "failure.h"
#include "regular_file.h"

namespace korvel {

BufferedFile::BufferedFile(const std::filesystem::path &path, std::size_t buffer_size) : path_(path) {
  // The export folder may be inside a roll folder from elsewhere: a FIFO
  // under the picture's name must neither hold the export nor be written,
  // and a symbolic link there must not be written through.
  fd_ = open_regular_file(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
  buffer_.reserve(buffer_size);
}

BufferedFile::BufferedFile(int fd, const std::filesystem::path &name, std::size_t buffer_size)
    : path_(name), fd_(fd), owned_(false) {
  buffer_.reserve(buffer_size);
}

BufferedFile::~BufferedFile() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

void BufferedFile::fail(int error) const { throw Failure(utf8_lossy(path_.native()) + ": " + std::strerror(error)); }

void BufferedFile::write(const std::uint8_t *bytes, std::size_t size) {
  if (buffer_.size() + size > buffer_.capacity()) flush();
  if (size >= buffer_.capacity()) {
    write_all(bytes, size);
  } else {
    buffer_.insert(buffer_.end(), bytes, bytes + size);
  }
}

void BufferedFile::write_all(const std::uint8_t *bytes, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd_, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    if (n == 0) fail(EIO);
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

void BufferedFile::flush() {
  write_all(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void BufferedFile::close() {
  flush();
  const int fd = fd_;
  fd_ = -1;
  if (owned_ && ::close(fd) != 0) fail(errno);
}

}  // namespace korvel
