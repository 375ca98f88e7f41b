// A picture being written under a temporary name of ours (part_names.h),
// beside the file it is to become, until it is put in place.
//
// The file is created anew and exclusively, so what lies under any other
// name, a link or a FIFO among them, is never opened, written or removed.
// `place` syncs it, renames it over the final name in one step and then
// syncs the folder, so that neither a stopped export nor a power cut leaves a
// partial file under a final name, and a picture reported as written is
// there after either. A file that is never placed is removed with the object.
#pragma once

#include <filesystem>
#include <string>

#include "file_calls.h"

namespace korvel {

class PartFile {
 public:
  // Fails with "<final>: <system text>".
  explicit PartFile(std::filesystem::path final, const FileCalls &calls = system_file_calls());
  ~PartFile();
  PartFile(PartFile &&other) noexcept;
  PartFile &operator=(PartFile &&) = delete;
  PartFile(const PartFile &) = delete;
  PartFile &operator=(const PartFile &) = delete;

  // Where the picture's bytes go; it stays open and the object's.
  int fd() const { return fd_; }
  const std::filesystem::path &final_path() const { return final_; }

  // Starts the written bytes on their way to the disk without waiting, so
  // that a `place` after other work waits less.
  void start_sync() const;
  // Syncs, closes and renames the file over the final name, then syncs the
  // folder. Every failure is "<final>: <system text>"; before the rename it
  // removes the temporary file and leaves the old picture as it was.
  void place();

 private:
  void discard();
  std::filesystem::path final_;
  const FileCalls *calls_;
  int folder_ = -1;
  int fd_ = -1;
  int lock_ = -1;  // a second descriptor, holding the lock past the close of the first
  std::string name_;
};

}  // namespace korvel
