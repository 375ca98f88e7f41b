#include "written_part.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "c_strings.h"
#include "file_calls.h"

namespace korvel {
namespace fs = std::filesystem;

Failure write_failure(const fs::path &final, int error) {
  return Failure(utf8_lossy(final.native()) + ": " + std::strerror(error));
}

WrittenPart::WrittenPart(int folder, fs::path final, NewPart part)
    : folder_(folder), final_(std::move(final)), part_(std::move(part)) {}

WrittenPart::WrittenPart(WrittenPart &&other) noexcept
    : folder_(other.folder_), final_(std::move(other.final_)), part_(std::move(other.part_)), done_(other.done_) {
  other.part_.fd = -1;
  other.done_ = true;
}

WrittenPart::~WrittenPart() {
  if (!done_) remove();
}

void WrittenPart::remove() {
  done_ = true;
  ::unlinkat(folder_, part_.name.c_str(), 0);
  if (part_.fd >= 0) file_calls().close(part_.fd);
  part_.fd = -1;
}

void WrittenPart::put_in_place() {
  const FileCalls &calls = file_calls();
  auto fail = [&](int error) {
    remove();
    throw write_failure(final_, error);
  };
  if (calls.fdatasync(part_.fd) != 0) fail(errno);
  const int fd = std::exchange(part_.fd, -1);
  if (calls.close(fd) != 0) fail(errno);
  if (calls.renameat(folder_, part_.name.c_str(), final_.filename().c_str()) != 0) fail(errno);
  done_ = true;
}

WrittenPart write_part(int folder, const fs::path &final, const std::function<void(int fd)> &write) {
  const FileCalls &calls = file_calls();
  // A new file of ours, locked before it has a name: what lies under any
  // other name, a link or a FIFO among them, is never opened, written or
  // removed, and no other export's clean-up takes it while it is written.
  NewPart part;
  if (const int error = make_part(folder, final.filename().native(), {calls.openat, calls.link}, part))
    throw write_failure(final, error);
  WrittenPart written(folder, final, std::move(part));
  write(written.fd());
  return written;
}

}  // namespace korvel
