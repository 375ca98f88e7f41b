#include "guest_file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvel {

int open_guest_file(const std::filesystem::path &path, int flags, mode_t mode) {
  // O_NONBLOCK changes nothing for a regular file's reads and writes.
  const int descriptor = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
  if (descriptor < 0) return -1;
  struct stat seen {};
  int refusal = 0;
  if (::fstat(descriptor, &seen) != 0) refusal = errno;
  else if (S_ISDIR(seen.st_mode)) refusal = EISDIR;
  else if (!S_ISREG(seen.st_mode)) refusal = ENXIO;
  if (refusal == 0) return descriptor;
  ::close(descriptor);
  errno = refusal;
  return -1;
}

}  // namespace korvel
