/*
 * The path overload opens the folder just for the sync and lends its descriptor to the other,
 * which syncs and leaves it open.
 */
#include "sync_folder.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "c_strings.h"
#include "descriptor.h"
#include "failure.h"
#include "file_calls.h"

namespace korvel {

namespace {

Failure sync_failure(const std::filesystem::path &folder, int error) {
  return Failure(utf8_lossy(folder.native()) + ": " + std::strerror(error));
}

}  // namespace

void sync_folder(const std::filesystem::path &folder) {
  const Descriptor held(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (held.fd < 0) throw sync_failure(folder, errno);
  sync_folder(held.fd, folder);
}

void sync_folder(int fd, const std::filesystem::path &folder) {
  // Only the sync forgives EINVAL; a failed open throws whatever its error.
  if (file_calls().fsync(fd) == 0 || errno == EINVAL) return;
  throw sync_failure(folder, errno);
}

}  // namespace korvel
