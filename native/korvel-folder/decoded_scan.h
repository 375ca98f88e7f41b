// A scan's decoded image kept from the opening of its folder, so that cutting
// the frames does not decode the raw a second time. The samples live in an
// unnamed temporary file in the work folder: the system's file cache holds
// them, not the process, and the file vanishes with its last holder.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "image.h"

namespace korvel {

// What tells one file from its replacement: device, inode, size and
// modification time.
struct RawIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;

  // The identity of the file at `path` now; nothing when it cannot be read.
  static std::optional<RawIdentity> of(const std::filesystem::path &path);
  bool operator==(const RawIdentity &) const = default;
};

class DecodedScan {
 public:
  // Writes `image` (compact) into a fresh unnamed file in `folder`. Nothing
  // when that cannot be done (little room left on the disk, a file system
  // without such files): the cut then decodes the raw again, as it would
  // without a keeper.
  static std::shared_ptr<const DecodedScan> keep(const Image16 &image, const RawIdentity &raw,
                                                 const std::filesystem::path &folder);

  // A kept image yet to be written, with the image to write it through.
  struct Fresh {
    std::shared_ptr<const DecodedScan> scan;
    // rows × columns × channels, compact and zero-filled: a shared mapping of
    // the kept file, so that what is written there is what is kept, with no
    // image of the process's own between the decoder and the file.
    Image16 image;
  };
  // Makes the kept file at its full size in `folder`, its room taken on the
  // disk at once (a write into the mapping must never find the disk full).
  // Nothing where `keep` would give nothing, or where the file system cannot
  // take the room ahead; `keep` still can there.
  static std::optional<Fresh> make(std::size_t rows, std::size_t columns, std::size_t channels, const RawIdentity &raw,
                                   const std::filesystem::path &folder);

  // The kept image, mapped from the file, while the raw at `path` is still
  // the file that was decoded; nothing once it has been replaced or changed.
  std::optional<Image16> image_if_unchanged(const std::filesystem::path &path) const;

  DecodedScan(const DecodedScan &) = delete;
  DecodedScan &operator=(const DecodedScan &) = delete;
  ~DecodedScan();

 private:
  DecodedScan(int fd, std::size_t rows, std::size_t columns, std::size_t channels, const RawIdentity &raw);

  int fd_;
  std::size_t rows_, columns_, channels_;
  RawIdentity raw_;
};

}  // namespace korvel
