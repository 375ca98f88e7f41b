/*
 * Takes memory from one of two sources, picked by size and alignment alone: anonymous mappings for
 * large blocks, the system heap for the rest. No record of the source is kept, so release and
 * resize work it out again with the same test, and a wrong size or alignment would send a block to
 * the wrong one. A resize that involves a mapping copies the contents into a new block.
 */
#include "allocator.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace korvel {
namespace {

constexpr std::size_t kMaxMappedAlign = 4096;
constexpr std::size_t kMallocAlign = 16;
constexpr std::size_t kMaxAlign = std::size_t{1} << 31;

void *map_block(std::size_t size) {
  void *p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

// The system path: plain malloc where its alignment suffices, else an aligned
// allocation of at least pointer alignment.
void *system_alloc(std::size_t size, std::size_t align, bool zeroed) {
  if (align > kMaxAlign) return nullptr;
  // malloc need only align a block for objects that fit in it, so 8 bytes at alignment 16 take the
  // aligned call below.
  if (align <= kMallocAlign && align <= size) return zeroed ? std::calloc(size, 1) : std::malloc(size);
  void *p = nullptr;
  if (posix_memalign(&p, std::max(align, sizeof(void *)), size) != 0) return nullptr;
  if (zeroed) std::memset(p, 0, size);
  return p;
}

void *alloc(std::size_t size, std::size_t align, bool zeroed) {
  // A fresh anonymous mapping is already zero-filled.
  if (is_mapped_block(size, align)) return map_block(size);
  return system_alloc(size, align, zeroed);
}

}  // namespace

// Both limits count: 16384 bytes are mapped at alignment 4096 but come from the heap at 8192,
// since a mapping promises no more than page alignment.
bool is_mapped_block(std::size_t size, std::size_t align) {
  return size >= kMappedBlockThreshold && align <= kMaxMappedAlign;
}

void *global_alloc(std::size_t size, std::size_t align) { return alloc(size, align, false); }

void *global_alloc_zeroed(std::size_t size, std::size_t align) { return alloc(size, align, true); }

void global_dealloc(void *block, std::size_t size, std::size_t align) {
  if (block == nullptr) return;
  if (is_mapped_block(size, align)) {
    munmap(block, size);
  } else {
    std::free(block);
  }
}

void *global_realloc(void *block, std::size_t align, std::size_t old_size, std::size_t new_size) {
  bool both_small = old_size < kMappedBlockThreshold && new_size < kMappedBlockThreshold;
  // In these cases neither the old nor the new block is a mapping, so the heap calls suit both.
  if (align > kMaxMappedAlign || both_small) {
    if (align <= kMallocAlign && new_size >= align) return std::realloc(block, new_size);
    // No aligned resize exists in the system allocator: move the block.
    void *moved = system_alloc(new_size, align, false);
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, block, std::min(old_size, new_size));
    std::free(block);
    return moved;
  }
  void *moved = global_alloc(new_size, align);
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, block, std::min(old_size, new_size));
  global_dealloc(block, old_size, align);
  return moved;
}

}  // namespace korvel
