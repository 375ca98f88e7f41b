#include "write_into_place.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "c_strings.h"
#include "descriptor.h"
#include "failure.h"
#include "file_calls.h"
#include "new_part.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

Failure write_failure(const fs::path &final, int error) {
  return Failure(utf8_lossy(final.native()) + ": " + std::strerror(error));
}

}  // namespace

void write_into_place(const fs::path &final, const std::function<void(int fd)> &write) {
  const fs::path folder_path = final.parent_path().empty() ? fs::path(".") : final.parent_path();
  Descriptor folder(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd < 0) throw write_failure(final, errno);
  write_into_place(folder.fd, final, write);
}

void write_into_place(int folder, const fs::path &final, const std::function<void(int fd)> &write) {
  const FileCalls &calls = file_calls();
  auto fail = [&](int error) -> Failure { return write_failure(final, error); };
  const std::string final_name = final.filename().native();

  // A new file of ours, locked before it has a name: what lies under any
  // other name, a link or a FIFO among them, is never opened, written or
  // removed, and no other export's clean-up takes it while it is written.
  NewPart part;
  if (const int error = make_part(folder, final_name, {calls.openat, calls.link}, part)) throw fail(error);
  const int fd = part.fd;
  auto remove_temp = [&] { ::unlinkat(folder, part.name.c_str(), 0); };

  try {
    write(fd);
  } catch (...) {
    remove_temp();
    calls.close(fd);
    throw;
  }
  if (calls.fdatasync(fd) != 0) {
    const int error = errno;
    remove_temp();
    calls.close(fd);
    throw fail(error);
  }
  if (calls.close(fd) != 0) {
    const int error = errno;
    remove_temp();
    throw fail(error);
  }
  if (calls.renameat(folder, part.name.c_str(), final_name.c_str()) != 0) {
    const int error = errno;
    remove_temp();
    throw fail(error);
  }
}

}  // namespace korvel
