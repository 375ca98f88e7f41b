#include "sync_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "c_strings.h"
#include "failure.h"
#include "file_calls.h"

namespace korvel {

void sync_folder(const std::filesystem::path &folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int error = errno;
  if (fd >= 0) {
    const bool synced = file_calls().fsync(fd) == 0;
    error = errno;
    ::close(fd);
    if (synced || error == EINVAL) return;
  }
  throw Failure(utf8_lossy(folder.native()) + ": " + std::strerror(error));
}

}  // namespace korvel
