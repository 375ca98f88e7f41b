// Sample blocks handed out as images and taken back when the last image
// using one goes, so that frames made one after another reuse the same
// memory instead of mapping and zero-filling a fresh block for each.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "image.h"

namespace korvel {

class ImagePool {
 public:
  // Blocks hold at least `least_samples` samples, so that one block serves
  // every image up to that size.
  explicit ImagePool(std::size_t least_samples = 0);
  ImagePool(const ImagePool &) = delete;
  ImagePool &operator=(const ImagePool &) = delete;
  ~ImagePool();

  // A compact rows × columns × channels image whose samples are left as the
  // block's last user wrote them: the caller writes every one. Thread-safe.
  // An image that outlives the pool frees its block itself.
  Image16 take(std::size_t rows, std::size_t columns, std::size_t channels);

  // Blocks waiting to be taken again.
  std::size_t free_blocks() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::size_t least_samples_;
};

}  // namespace korvel
