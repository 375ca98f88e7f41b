/*
 * Asks the system for the name of an open folder, then checks that the name still leads to that
 * folder.
 */
#include "folder_now.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>

namespace korvel {

std::optional<std::filesystem::path> folder_now(int fd, const std::filesystem::path &known) {
  struct stat held {};
  if (::fstat(fd, &held) != 0 || held.st_nlink == 0) return std::nullopt;
  std::array<char, 4096> name{};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), name.data(), name.size());
  // readlink cuts a long name without an error, so a full buffer counts as no name.
  if (length <= 0 || static_cast<std::size_t>(length) >= name.size()) return known;
  const std::filesystem::path named(std::string(name.data(), static_cast<std::size_t>(length)));
  struct stat there {};
  // Another folder may have that name now; device and inode together tell them apart.
  if (::stat(named.c_str(), &there) != 0 || there.st_dev != held.st_dev || there.st_ino != held.st_ino)
    return std::nullopt;
  return named;
}

}  // namespace korvel
