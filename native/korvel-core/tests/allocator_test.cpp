/*
 * Tests the allocator around the size where it switches from heap blocks to mappings of their own.
 * Whether a block is a mapping is judged from outside, by its page alignment and by asking the
 * kernel about its address. Releases pass back the size and alignment of the block.
 */
#include "allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <string>
#include <vector>

namespace korvel {
namespace {

// Whether the page at `p` is mapped in this process.
bool page_mapped(const void *p) {
  // msync needs a page-aligned address, hence the rounding down to 4096. It fails on an unmapped
  // page, so a released block can be probed without reading it.
  auto addr = reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{4095};
  return msync(reinterpret_cast<void *>(addr), 1, MS_ASYNC) == 0;
}

// A mapped block is a mapping of its own: it starts a page.
bool starts_page(const void *p) { return reinterpret_cast<std::uintptr_t>(p) % 4096 == 0; }

TEST(Allocator, ChoosesMappingAtSixteenKibibytes) {
  // 16384 bytes is the first mapped size. Alignment 8192 is more than a page-aligned mapping
  // promises, so that case stays off the mapped path, and size 0 must still give a non-null block.
  struct Case {
    std::size_t size, align;
    bool mapped;
  } cases[] = {
      {16383, 1, false}, {16384, 1, true}, {1 << 20, 8, true}, {16384, 4096, true}, {16384, 8192, false}, {0, 1, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + "/" + std::to_string(c.align));
    EXPECT_EQ(is_mapped_block(c.size, c.align), c.mapped);
    void *p = global_alloc(c.size, c.align);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % c.align, 0u);
    if (c.mapped) {
      EXPECT_TRUE(starts_page(p));
    }
    global_dealloc(p, c.size, c.align);
  }
}

TEST(Allocator, MappedBlocksAreUnmappedOnRelease) {
  auto *p = static_cast<unsigned char *>(global_alloc(20000, 1));
  ASSERT_TRUE(starts_page(p));
  // Offset 19999 lies in the fifth page, the one that starts at 16384 and is probed after the
  // release.
  p[19999] = 1;
  global_dealloc(p, 20000, 1);
  EXPECT_FALSE(page_mapped(p));
  EXPECT_FALSE(page_mapped(p + 16384));
}

TEST(Allocator, ZeroedBlocksAreZeroOnEveryPath) {
  // Sizes 100 and 70000 lie on either side of the 16384 threshold, each tried with a trivial and a
  // 64-byte alignment.
  for (std::size_t align : {1, 64}) {
    for (std::size_t size : {std::size_t{100}, std::size_t{70000}}) {
      auto *p = static_cast<unsigned char *>(global_alloc_zeroed(size, align));
      ASSERT_NE(p, nullptr);
      for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(p[i], 0) << size << " at " << i;
      global_dealloc(p, size, align);
    }
  }
}

TEST(Allocator, ReallocMovesBetweenHeapAndMapping) {
  auto *small = static_cast<unsigned char *>(global_alloc(1000, 1));
  for (int i = 0; i < 1000; ++i) small[i] = static_cast<unsigned char>(i);
  auto *grown = static_cast<unsigned char *>(global_realloc(small, 1, 1000, 20000));
  ASSERT_NE(grown, nullptr);
  EXPECT_TRUE(starts_page(grown));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(grown[i], static_cast<unsigned char>(i));

  auto *shrunk = static_cast<unsigned char *>(global_realloc(grown, 1, 20000, 1000));
  ASSERT_NE(shrunk, nullptr);
  EXPECT_FALSE(page_mapped(grown));  // the old mapping is gone
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(shrunk[i], static_cast<unsigned char>(i));
  global_dealloc(shrunk, 1000, 1);
}

TEST(Allocator, AlignedResizeKeepsAlignmentAndContents) {
  auto *p = static_cast<unsigned char *>(global_alloc(100, 64));
  std::memset(p, 7, 100);
  auto *q = static_cast<unsigned char *>(global_realloc(p, 64, 100, 3000));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(q) % 64, 0u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(q[i], 7);
  global_dealloc(q, 3000, 64);
}

TEST(Allocator, RefusesAlignmentsAboveTwoToTheThirtyOne) {
  // Refusal is a null return, not an exception.
  EXPECT_EQ(global_alloc(16, std::size_t{1} << 32), nullptr);
}

TEST(Allocator, ServesStandardContainers) {
  // 100000 elements of two bytes make 200000 bytes, well past the threshold.
  std::vector<std::uint16_t, ProcessAllocator<std::uint16_t>> plane(100000, 3);
  EXPECT_TRUE(starts_page(plane.data()));
  EXPECT_EQ(plane[99999], 3);
}

}  // namespace
}  // namespace korvel
