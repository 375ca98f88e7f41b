// A picture written whole under a temporary part of ours (new_part.h) in its
// final file's folder, waiting to be put in place: synced, closed and
// renamed over the final name in one step (write_into_place.h). Apart from
// the writing, so that a writer may go on with its next picture while the
// disk takes this one.
#pragma once

#include <filesystem>
#include <functional>

#include "failure.h"
#include "new_part.h"

namespace korvel {

class WrittenPart {
 public:
  WrittenPart(int folder, std::filesystem::path final, NewPart part);
  WrittenPart(WrittenPart &&other) noexcept;
  WrittenPart &operator=(WrittenPart &&) = delete;
  WrittenPart(const WrittenPart &) = delete;
  WrittenPart &operator=(const WrittenPart &) = delete;
  ~WrittenPart();  // a part never put in place is removed

  // The part's open descriptor, for its writer.
  int fd() const { return part_.fd; }
  // Syncs, closes and renames the part over its final name. Throws
  // "<final>: <system text>", the part removed.
  void put_in_place();

 private:
  void remove();
  int folder_;
  std::filesystem::path final_;
  NewPart part_;
  bool done_ = false;
};

// "<final>: <system text>" for the system's error number `error`.
Failure write_failure(const std::filesystem::path &final, int error);

// Makes the part of `final` in the folder of the descriptor `folder`,
// wherever it is now, and writes it through `write`, which gets its open
// descriptor (it stays open; `write` does not close it). Throws "<final>:
// <system text>" for making it, or the writer's own failure (which should
// name `final` too), the part removed.
WrittenPart write_part(int folder, const std::filesystem::path &final, const std::function<void(int fd)> &write);

}  // namespace korvel
