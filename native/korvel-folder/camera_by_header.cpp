#include "camera_by_header.h"

#include <fcntl.h>
#include <libraw/libraw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "raw_file.h"
#include "raw_stream.h"
#include "regular_file.h"

namespace korvel {
// A namespace of its own: the library's files are built as one unit.
namespace header_camera {
namespace {

// A descriptor closed with its owner.
struct Descriptor {
  int fd;
  explicit Descriptor(int opened) : fd(opened) {}
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  ~Descriptor() { ::close(fd); }
};

// The maker and model the decoder's open of `file` (as it is, with `tail`
// after it) finds; none when its open fails.
std::optional<std::pair<std::string, std::string>> camera_found(const RawFile &file, int fd,
                                                                std::vector<std::uint8_t> tail) {
  const std::unique_ptr<RawStream> stream = raw_stream_as_is(file, fd, std::move(tail));
  // Three quarters of a megabyte: not for the caller's stack.
  const auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
  // The decoder's own report of an end of file goes to the standard error.
  raw->set_dataerror_handler([](void *, const char *, int) {}, nullptr);
  if (raw->open_datastream(stream.get()) != LIBRAW_SUCCESS) return std::nullopt;
  return std::pair<std::string, std::string>{raw->imgdata.idata.make, raw->imgdata.idata.model};
}

}  // namespace
}  // namespace header_camera

bool camera_by_header(const std::filesystem::path &path) {
  using namespace header_camera;
  try {
    const Descriptor opened{open_regular_file(path, O_RDONLY)};
    struct stat status {};
    if (::fstat(opened.fd, &status) != 0 || status.st_size <= 0) return false;
    const RawFile file(opened.fd, static_cast<std::uint64_t>(status.st_size), path.string());
    const auto as_it_is = camera_found(file, opened.fd, {});
    return as_it_is && camera_found(file, opened.fd, {0}) == as_it_is;
  } catch (...) {
    return false;
  }
}

}  // namespace korvel
