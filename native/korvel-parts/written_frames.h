// The frames an export has put in place, as the export itself records them
// in the record the application keeps of it while it runs: one line per
// frame, {"written":<frame>}, appended once every file of the frame has
// its final name. An export that stopped before its end is then told by
// what it did, never by the files' times, which a disk of another clock or
// of coarse times (FAT keeps them to 2 s) would make say otherwise.
//
// Each line is brought to the disk as it is written, as every file of the
// program is, so that a power cut leaves a record that reads whole: at
// worst its last line cut short, which reads as no line.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace korvel {

class WrittenFrames {
 public:
  // Records nothing.
  WrittenFrames() = default;
  // Appends to the record at `path`, which its keeper made, syncing each
  // line with `sync` (fdatasync(2), or the export's file call in its
  // place); records nothing when `path` is empty or the file cannot be
  // opened, and the export goes on all the same.
  explicit WrittenFrames(const std::string &path, std::function<int(int fd)> sync = ::fdatasync);
  ~WrittenFrames();
  WrittenFrames(const WrittenFrames &) = delete;
  WrittenFrames &operator=(const WrittenFrames &) = delete;

  // The files of `frame` are in place. From any thread.
  void note(std::size_t frame);

 private:
  int fd_ = -1;
  std::function<int(int fd)> sync_;
  std::mutex lock_;
};

// The line recording `frame`, with its newline.
std::string written_line(std::size_t frame);

// The frame a line of a record names as written, or none for any other line.
std::optional<std::size_t> written_frame(std::string_view line);

}  // namespace korvel
