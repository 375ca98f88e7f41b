/*
 * Reads ranges by position, leaving the descriptor's own offset alone, and checks each against the
 * size given at construction.
 */
#include "raw_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "failure.h"

namespace korvel {

RawFile::RawFile(int fd, std::uint64_t size, std::string where) : fd_(fd), size_(size), where_(std::move(where)) {}

void RawFile::read(std::uint64_t at, std::span<std::uint8_t> out) const {
  // Subtracting cannot wrap as `at + out.size()` could: size 100, at 90, 20 bytes gives 20 > 10
  // and throws.
  if (at > size_ || out.size() > size_ - at) throw Failure(where_ + ": unexpected end of file");
  std::size_t got = 0;
  while (got < out.size()) {
    // May return fewer bytes than asked, so each turn resumes after `got`.
    const ssize_t n = ::pread(fd_, out.data() + got, out.size() - got, static_cast<off_t>(at + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Failure(where_ + ": " + std::strerror(errno));
    if (n == 0) throw Failure(where_ + ": unexpected end of file");  // cut short since its size was taken
    got += static_cast<std::size_t>(n);
  }
  // A read that throws adds nothing.
  bytes_read_ += got;
}

std::vector<std::uint8_t> RawFile::bytes(std::uint64_t at, std::uint64_t count) const {
  // Repeats `read`'s check so that an oversized count throws before the vector is allocated.
  if (at > size_ || count > size_ - at) throw Failure(where_ + ": unexpected end of file");
  std::vector<std::uint8_t> out(static_cast<std::size_t>(count));
  read(at, out);
  return out;
}

}  // namespace korvel
