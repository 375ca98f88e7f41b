#include "folder_now.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>
#include <string_view>

namespace korvel {

std::filesystem::path folder_now(int fd, const std::filesystem::path &known) {
  std::array<char, 4096> name{};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), name.data(), name.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= name.size()) return known;
  const std::string_view named(name.data(), static_cast<std::size_t>(length));
  // A removed folder keeps its last name with this mark; a folder of a disk
  // unmounted under it is named from that disk's own root, not a path.
  if (named.ends_with(" (deleted)") || named.front() != '/' || folder_removed(fd)) return known;
  return std::filesystem::path(named);
}

bool folder_removed(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && status.st_nlink == 0;
}

}  // namespace korvel
