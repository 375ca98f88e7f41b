/*
 * Lends flat sample blocks as images and gets them back through the images' owners. take picks a
 * waiting block or makes one, and the owner's deleter puts it back on the free list under the same
 * lock. That deleter holds the shared state weakly, so it never keeps a destroyed pool's list
 * alive.
 */
#include "image_pool.h"

#include <algorithm>
#include <new>

namespace korvel {

// Shared with the handed-out images' owners, which give their block back.
struct ImagePool::State {
  mutable std::mutex lock;
  std::vector<Image16> free;  // flat blocks, count × 1 × 1
};

ImagePool::ImagePool(std::size_t least_samples)
    : state_(std::make_shared<State>()), least_samples_(least_samples) {}

ImagePool::~ImagePool() = default;

Image16 ImagePool::take(std::size_t rows, std::size_t columns, std::size_t channels) {
  const std::size_t count = rows * columns * channels;
  if (channels != 0 && columns != 0 && count / channels / columns != rows) throw std::bad_array_new_length();
  if (count == 0) return Image16::zeros(rows, columns, channels);
  Image16 block;
  {
    std::lock_guard guard(state_->lock);
    std::vector<Image16> &free = state_->free;
    // Blocks are count × 1 × 1, so rows is their capacity; the first one large enough wins, not
    // the tightest.
    auto fits = std::find_if(free.begin(), free.end(), [&](const Image16 &b) { return b.rows >= count; });
    if (fits != free.end()) {
      block = std::move(*fits);
      free.erase(fits);
    } else {
      free.clear();  // all too small: they would only be held
    }
  }
  if (block.data == nullptr) block = Image16::zeros(std::max(count, least_samples_), 1, 1);
  Image16 image = Image16::row_major(block.data, rows, columns, channels);
  std::weak_ptr<State> pool = state_;
  // The deleter's own copy of the block keeps the samples alive, and frees them if the pool is
  // gone.
  image.owner = std::shared_ptr<void>(block.data, [pool, block](void *) mutable {
    if (const std::shared_ptr<State> state = pool.lock()) {
      std::lock_guard guard(state->lock);
      state->free.push_back(std::move(block));
    }
  });
  return image;
}

std::size_t ImagePool::free_blocks() const {
  std::lock_guard guard(state_->lock);
  return state_->free.size();
}

}  // namespace korvel
