#include "decoded_scan.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace korvel {

namespace {

// Free room, in multiples of the copy, that keeping a copy leaves at least.
constexpr double kRoomFactor = 4.0;

// An unnamed file in `folder`, or a named one removed at once where the file
// system has no unnamed ones; -1 when neither can be made.
int unnamed_file(const std::filesystem::path &folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string pattern = (folder / ".decoded-XXXXXX").string();
  const int named = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(pattern.c_str());
  return named;
}

bool write_all(int fd, const std::uint8_t *bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t put = ::pwrite(fd, bytes + done, length - done, static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// The bytes of a compact image of that size, or 0 for none or one too large to count.
std::size_t image_bytes(std::size_t rows, std::size_t columns, std::size_t channels) {
  if (rows == 0 || columns == 0 || channels == 0) return 0;
  if (columns > SIZE_MAX / channels / sizeof(std::uint16_t) / rows) return 0;
  return rows * columns * channels * sizeof(std::uint16_t);
}

// The kept copies must never take the room the ribbon needs: keep one only
// while the disk has room for it several times over.
bool room_for(const std::filesystem::path &folder, std::size_t bytes) {
  struct statvfs disk {};
  return ::statvfs(folder.c_str(), &disk) == 0 &&
         static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize) >=
             kRoomFactor * static_cast<double>(bytes);
}

}  // namespace

std::optional<RawIdentity> RawIdentity::of(const std::filesystem::path &path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return RawIdentity{info.st_dev, info.st_ino, info.st_size,
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

std::shared_ptr<const DecodedScan> DecodedScan::keep(const Image16 &image, const RawIdentity &raw,
                                                     const std::filesystem::path &folder) {
  if (image.empty() || !image.is_compact()) return nullptr;
  const std::size_t bytes = image.rows * image.columns * image.channels * sizeof(std::uint16_t);
  if (!room_for(folder, bytes)) return nullptr;
  const int fd = unnamed_file(folder);
  if (fd < 0) return nullptr;
  if (!write_all(fd, reinterpret_cast<const std::uint8_t *>(image.data), bytes)) {
    ::close(fd);
    return nullptr;
  }
  return std::shared_ptr<const DecodedScan>(new DecodedScan(fd, image.rows, image.columns, image.channels, raw));
}

std::optional<DecodedScan::Fresh> DecodedScan::make(std::size_t rows, std::size_t columns, std::size_t channels,
                                                    const RawIdentity &raw, const std::filesystem::path &folder) {
  const std::size_t bytes = image_bytes(rows, columns, channels);
  if (bytes == 0 || !room_for(folder, bytes)) return std::nullopt;
  const int fd = unnamed_file(folder);
  if (fd < 0) return std::nullopt;
  // Blocks taken now: a page of a shared mapping that finds the disk full
  // when it is first written kills the process instead of failing a call.
  // (The system call, not posix_fallocate: where the file system cannot,
  // that writes every block, and keep's one write is cheaper.)
  if (::fallocate(fd, 0, 0, static_cast<off_t>(bytes)) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  void *mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED) {
    ::close(fd);
    return std::nullopt;
  }
  Fresh fresh;
  fresh.scan = std::shared_ptr<const DecodedScan>(new DecodedScan(fd, rows, columns, channels, raw));
  fresh.image = Image16::row_major(static_cast<std::uint16_t *>(mapped), rows, columns, channels);
  fresh.image.owner = std::shared_ptr<void>(mapped, [bytes](void *p) { ::munmap(p, bytes); });
  return fresh;
}

DecodedScan::DecodedScan(int fd, std::size_t rows, std::size_t columns, std::size_t channels, const RawIdentity &raw)
    : fd_(fd), rows_(rows), columns_(columns), channels_(channels), raw_(raw) {}

DecodedScan::~DecodedScan() { ::close(fd_); }

std::optional<Image16> DecodedScan::image_if_unchanged(const std::filesystem::path &path) const {
  if (RawIdentity::of(path) != raw_) return std::nullopt;
  const std::size_t bytes = rows_ * columns_ * channels_ * sizeof(std::uint16_t);
  // A private mapping: a caller writing into the image changes its own copy
  // of a page, never the kept file.
  void *mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_POPULATE, fd_, 0);
  if (mapped == MAP_FAILED) return std::nullopt;
  Image16 image = Image16::row_major(static_cast<std::uint16_t *>(mapped), rows_, columns_, channels_);
  image.owner = std::shared_ptr<void>(mapped, [bytes](void *p) { ::munmap(p, bytes); });
  return image;
}

}  // namespace korvel
