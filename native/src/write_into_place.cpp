#include "write_into_place.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "c_strings.h"
#include "failure.h"
#include "file_calls.h"
#include "part_names.h"

namespace korvel {
namespace fs = std::filesystem;
namespace {

// Names taken by chance, at most, before the creation gives up.
constexpr int kNameTries = 16;

// A descriptor closed with the scope, its error unheard.
struct Held {
  int fd = -1;
  ~Held() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

void write_into_place(const fs::path &final, const std::function<void(int fd)> &write) {
  const FileCalls &calls = file_calls();
  auto fail = [&](int error) -> Failure { return Failure(utf8_lossy(final.native()) + ": " + std::strerror(error)); };
  const fs::path folder_path = final.parent_path().empty() ? fs::path(".") : final.parent_path();
  Held folder{::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (folder.fd < 0) throw fail(errno);
  const std::string final_name = final.filename().native();

  // A new file under a name of ours: what lies under any other name,
  // a link or a FIFO among them, is never opened, written or removed.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < kNameTries; ++attempt) {
    temp = part_name(final_name);
    fd = calls.openat(folder.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw fail(errno);
  // Held until the file is in place, so that the next export into the folder
  // can tell a file being written from one a stopped export left
  // (remove_stale_parts.h); a second descriptor keeps the lock past the
  // first one's close, whose failure must be heard.
  ::flock(fd, LOCK_EX | LOCK_NB);
  Held lock{::dup(fd)};
  auto remove_temp = [&] { ::unlinkat(folder.fd, temp.c_str(), 0); };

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
  if (calls.renameat(folder.fd, temp.c_str(), final_name.c_str()) != 0) {
    const int error = errno;
    remove_temp();
    throw fail(error);
  }
}

}  // namespace korvel
