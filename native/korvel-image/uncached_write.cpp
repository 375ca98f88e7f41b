#include "uncached_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "c_strings.h"
#include "failure.h"

namespace korvel {
namespace {

// Direct writes want their memory, offset and length in whole blocks of the
// device; 4 KiB is a whole number of any disk's.
constexpr std::size_t kBlock = 4096;

class UncachedWriter {
 public:
  UncachedWriter(int fd, const std::filesystem::path &name, std::size_t chunk)
      : fd_(fd), name_(name), chunk_(chunk), buffer_(static_cast<std::uint8_t *>(std::aligned_alloc(kBlock, chunk))) {
    KORVEL_CHECK(chunk > 0 && chunk % kBlock == 0);
    if (!buffer_) throw Failure(utf8_lossy(name_.native()) + ": " + std::strerror(ENOMEM));
    flags_ = ::fcntl(fd_, F_GETFL);
    direct_ = flags_ != -1 && ::fcntl(fd_, F_SETFL, flags_ | O_DIRECT) == 0;
  }
  ~UncachedWriter() {
    if (direct_) ::fcntl(fd_, F_SETFL, flags_);
  }
  UncachedWriter(const UncachedWriter &) = delete;
  UncachedWriter &operator=(const UncachedWriter &) = delete;

  void add(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
      const std::size_t take = std::min(bytes.size(), chunk_ - filled_);
      std::memcpy(buffer_.get() + filled_, bytes.data(), take);
      filled_ += take;
      bytes = bytes.subspan(take);
      if (filled_ == chunk_) put(chunk_);
    }
  }

  // The last part of a chunk, padded to a whole block when it goes direct;
  // the padding is cut off again.
  void finish() {
    const std::uint64_t length = offset_ + filled_;
    if (filled_ == 0) return;
    const std::size_t padded = direct_ ? (filled_ + kBlock - 1) / kBlock * kBlock : filled_;
    std::memset(buffer_.get() + filled_, 0, padded - filled_);
    put(padded);
    if (offset_ > length && ::ftruncate(fd_, static_cast<off_t>(length)) != 0) fail(errno);
  }

 private:
  struct Free {
    void operator()(std::uint8_t *p) const { std::free(p); }
  };

  // Writes the buffer's first `size` bytes at the file's end so far.
  void put(std::size_t size) {
    const std::uint8_t *at = buffer_.get();
    while (size > 0) {
      const ssize_t n = ::pwrite(fd_, at, size, static_cast<off_t>(offset_));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EINVAL && direct_) {
        // The file system takes no direct write of this: the cache does.
        direct_ = false;
        ::fcntl(fd_, F_SETFL, flags_);
        continue;
      }
      if (n < 0) fail(errno);
      if (n == 0) fail(EIO);
      at += n;
      size -= static_cast<std::size_t>(n);
      offset_ += static_cast<std::uint64_t>(n);
    }
    filled_ = 0;
  }

  [[noreturn]] void fail(int error) const { throw Failure(utf8_lossy(name_.native()) + ": " + std::strerror(error)); }

  int fd_;
  const std::filesystem::path &name_;
  std::size_t chunk_;
  std::unique_ptr<std::uint8_t, Free> buffer_;
  int flags_ = -1;
  bool direct_ = false;
  std::size_t filled_ = 0;
  std::uint64_t offset_ = 0;
};

}  // namespace

void write_uncached(int fd, const std::filesystem::path &name,
                    std::initializer_list<std::span<const std::uint8_t>> parts, std::size_t chunk) {
  UncachedWriter writer(fd, name, chunk);
  for (std::span<const std::uint8_t> part : parts) writer.add(part);
  writer.finish();
}

}  // namespace korvel
