// The process allocator: every block the library hands across its C
// interface, and every large buffer it works on, comes from here. Small blocks
// come from the system allocator, large ones are anonymous mappings, so
// releasing a block always needs the size it was obtained with.
#pragma once

#include <cstddef>
#include <limits>
#include <new>

namespace korvel {

inline constexpr std::size_t kMappedBlockThreshold = 16384;

// True when a block of this size and alignment is an anonymous mapping.
bool is_mapped_block(std::size_t size, std::size_t align);

// Returns NULL when the memory cannot be had.
void *global_alloc(std::size_t size, std::size_t align);
void *global_alloc_zeroed(std::size_t size, std::size_t align);
void global_dealloc(void *block, std::size_t size, std::size_t align);
// On failure returns NULL and leaves `block` valid.
void *global_realloc(void *block, std::size_t align, std::size_t old_size, std::size_t new_size);

// A standard allocator over the process allocator, for image planes and other
// large arrays: std::vector<uint16_t, ProcessAllocator<uint16_t>>.
template <typename T>
struct ProcessAllocator {
  using value_type = T;

  ProcessAllocator() noexcept = default;
  template <typename U>
  ProcessAllocator(const ProcessAllocator<U> &) noexcept {}

  T *allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    void *p = global_alloc(n * sizeof(T), alignof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T *>(p);
  }
  void deallocate(T *p, std::size_t n) noexcept { global_dealloc(p, n * sizeof(T), alignof(T)); }

  template <typename U>
  bool operator==(const ProcessAllocator<U> &) const noexcept {
    return true;
  }
};

}  // namespace korvel
