/*
 * Opens a path without waiting, checks the opened descriptor and turns problems into a Failure
 * that starts with the path. read_regular_file builds on that check and then collects the content
 * in chunks of up to 64 KiB until the limit or the end of the file.
 */
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "c_strings.h"
#include "failure.h"

namespace korvel {
namespace {

[[noreturn]] void fail(const std::filesystem::path &path, const std::string &reason) {
  throw Failure(utf8_lossy(path.native()) + ": " + reason);
}

}  // namespace

int open_regular_file(const std::filesystem::path &path, int flags, mode_t mode) {
  // O_NONBLOCK changes nothing for a regular file's reads and writes.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
  // Opened to write without waiting, a FIFO that nobody reads answers ENXIO.
  if (fd < 0) fail(path, errno == ENXIO ? "not a regular file" : std::strerror(errno));
  struct stat status {};
  std::string refusal;
  if (::fstat(fd, &status) != 0) refusal = std::strerror(errno);
  else if (S_ISDIR(status.st_mode)) refusal = std::strerror(EISDIR);
  else if (!S_ISREG(status.st_mode)) refusal = "not a regular file";
  // An empty refusal means the checks passed; otherwise the descriptor is closed before fail
  // throws, so it does not leak.
  if (refusal.empty()) return fd;
  ::close(fd);
  fail(path, refusal);
}

std::vector<std::uint8_t> read_regular_file(const std::filesystem::path &path, std::size_t limit) {
  const int fd = open_regular_file(path, O_RDONLY);
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[1 << 16];
  while (bytes.size() < limit) {
    // The request shrinks near the limit, so the result never grows past it.
    const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit - bytes.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      // close may change errno, so it is saved first.
      const int error = errno;
      ::close(fd);
      fail(path, std::strerror(error));
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  return bytes;
}

}  // namespace korvel
