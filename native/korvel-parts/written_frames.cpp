/*
 * Appends one line per frame to a record that already exists, syncing it before another thread may
 * write, and parses such lines back strictly.
 */
#include "written_frames.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <utility>

namespace korvel {
namespace {

constexpr std::string_view kStart = "{\"written\":";
constexpr std::string_view kEnd = "}";

}  // namespace

WrittenFrames::WrittenFrames(const std::string &path, std::function<int(int fd)> sync) : sync_(std::move(sync)) {
  // Without O_CREAT a missing record is not made: the open gives -1, and note() then does nothing.
  if (!path.empty()) fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
}

WrittenFrames::~WrittenFrames() {
  if (fd_ >= 0) ::close(fd_);
}

void WrittenFrames::note(std::size_t frame) {
  if (fd_ < 0) return;
  const std::string line = written_line(frame);
  // One write per line, one writer at a time: the lines of frames that end
  // together never mix, and each is on the disk before the next comes.
  std::lock_guard guard(lock_);
  std::size_t done = 0;
  while (done < line.size()) {
    // A short write goes on from `done`, still under the lock.
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
  sync_(fd_);
}

std::string written_line(std::size_t frame) {
  return std::string(kStart) + std::to_string(frame) + std::string(kEnd) + "\n";
}

std::optional<std::size_t> written_frame(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.starts_with(kStart) || !line.ends_with(kEnd)) return std::nullopt;
  // The length cannot go below zero: kStart ends in ':' and kEnd is '}', so they never overlap.
  const std::string_view digits = line.substr(kStart.size(), line.size() - kStart.size() - kEnd.size());
  std::size_t frame = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), frame);
  // from_chars stops at the first non-digit, so "7 " parses as 7 but is refused because `end`
  // falls short; a number too large sets `error`.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return frame;
}

}  // namespace korvel
