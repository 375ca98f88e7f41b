#include "roll/roll_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <array>
#include <optional>
#include <string>

namespace korvel {
namespace {

// What the system names the folder of the descriptor now: none without
// /proc. A folder removed is named with " (deleted)" after its old name.
std::optional<QString> systemName(int fd) {
  std::array<char, 4096> name{};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), name.data(), name.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= name.size()) return std::nullopt;
  return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(length)));
}

}  // namespace

RollPlace RollPlace::of(const QString &path) {
  RollPlace place;
  place.path_ = path;
  // O_PATH: the folder is only found again, never read through this one,
  // and a folder that may be searched but not read is followed all the same.
  place.folder_ = Descriptor(::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat status {};
  if (place.folder_.fd < 0 || ::fstat(place.folder_.fd, &status) != 0) {
    place.folder_.release();
    return place;
  }
  place.device_ = status.st_dev;
  place.inode_ = status.st_ino;
  place.system_ = systemName(place.folder_.fd).value_or(QString());
  return place;
}

RollPlace::Where RollPlace::now() {
  const Where lost{State::Lost, path_};
  if (folder_.fd < 0) return lost;
  struct stat held {};
  // Removed: the folder is no longer linked anywhere.
  if (::fstat(folder_.fd, &held) != 0 || held.st_nlink == 0) return lost;
  // Where the system says the folder is now; without /proc, where it was.
  const std::optional<QString> named = systemName(folder_.fd);
  if (named && named->endsWith(QStringLiteral(" (deleted)"))) return lost;
  const bool moved = named && !system_.isEmpty() && *named != system_;
  const QString path = moved ? *named : path_;
  // That name must lead to the very folder: a disk unmounted (a bare mount
  // point, or whatever is under the path now) or a folder whose name the
  // system cannot give from here is not written into.
  struct stat there {};
  if (::stat(QFile::encodeName(path).constData(), &there) != 0 || there.st_dev != device_ || there.st_ino != inode_)
    return lost;
  if (!moved) return {State::Here, path_};
  path_ = path;
  system_ = *named;
  return {State::Moved, path};
}

}  // namespace korvel
