/*
 * Pushes a buffer or a folder's names to the disk through the replaceable file calls, returning
 * errno as a value.
 */
#include "common/disk_writes.h"

#include <cerrno>

#include "common/file_calls.h"

namespace korvel {

int writeWhole(int fd, const char *bytes, std::size_t size) {
  const FileCalls &calls = fileCalls();
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = calls.write(fd, bytes + done, size - done);
    // Interrupted before any byte went out, so the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int syncNames(int folder) { return fileCalls().fsync(folder) != 0 && errno != EINVAL ? errno : 0; }

}  // namespace korvel
