/*
 * Exercises a pool that lends sample blocks to Image16 objects and takes them back when the last
 * copy of an image goes away. Scopes and reassignment trigger the returns, and free_blocks or the
 * data pointer shows what happened.
 */
#include "image_pool.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace korvel {
namespace {

TEST(ImagePool, AGivenBackBlockIsTakenAgainForAnyImageItHolds) {
  ImagePool pool(100);
  const std::uint16_t *first = nullptr;
  {
    Image16 image = pool.take(4, 5, 3);
    ASSERT_TRUE(image.is_compact());
    EXPECT_EQ(image.rows, 4u);
    EXPECT_EQ(image.columns, 5u);
    EXPECT_EQ(image.channels, 3u);
    first = image.data;
    image.at(3, 4, 2) = 7;
    EXPECT_EQ(pool.free_blocks(), 0u);
  }
  EXPECT_EQ(pool.free_blocks(), 1u);
  // A smaller image of another shape reuses the block, samples as they were.
  Image16 again = pool.take(2, 16, 3);
  EXPECT_EQ(again.data, first);
  // Index 59 was the last sample of the 4 x 5 x 3 image; finding 7 there shows that reused blocks
  // are not cleared.
  EXPECT_EQ(again.data[59], 7);
  // While it is held, another image gets a block of its own.
  Image16 other = pool.take(1, 1, 3);
  EXPECT_NE(other.data, first);
}

TEST(ImagePool, ABlockStaysTakenWhileAnyCopyOfItsImageLives) {
  ImagePool pool;
  Image16 image = pool.take(2, 2, 3);
  Image16 copy = image;
  image = Image16();
  EXPECT_EQ(pool.free_blocks(), 0u);
  copy = Image16();
  EXPECT_EQ(pool.free_blocks(), 1u);
}

TEST(ImagePool, BlocksTooSmallForTheNextImageAreDropped) {
  ImagePool pool;
  { Image16 small = pool.take(1, 2, 3); }
  EXPECT_EQ(pool.free_blocks(), 1u);
  Image16 big = pool.take(10, 10, 3);
  EXPECT_EQ(pool.free_blocks(), 0u);
  big.at(9, 9, 2) = 1;  // the whole image is writable
}

// The image must keep its memory alive without the pool, including when it is released afterwards.
TEST(ImagePool, AnImageMayOutliveItsPool) {
  Image16 image;
  {
    ImagePool pool;
    image = pool.take(3, 3, 3);
  }
  image.at(2, 2, 2) = 5;
  EXPECT_EQ(image.at(2, 2, 2), 5);
}

TEST(ImagePool, EmptyAndOverflowingShapes) {
  ImagePool pool;
  EXPECT_EQ(pool.take(0, 5, 3).data, nullptr);
  // The product of the three sizes exceeds size_t, and this must throw instead of wrapping.
  EXPECT_THROW(pool.take(SIZE_MAX / 2, 4, 3), std::bad_array_new_length);
}

TEST(ImagePool, ThreadsTakeAndGiveBackAtOnce) {
  ImagePool pool(64);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&pool, t] {
      for (int i = 0; i < 200; ++i) {
        Image16 image = pool.take(4, 4, 3);
        for (std::size_t k = 0; k < 48; ++k) image.data[k] = static_cast<std::uint16_t>(t);
        // A block lent to two threads at once would show another thread's number.
        for (std::size_t k = 0; k < 48; ++k) ASSERT_EQ(image.data[k], t);
      }
    });
  for (std::thread &thread : threads) thread.join();
  // At most four images are alive at any moment, so four blocks suffice.
  EXPECT_LE(pool.free_blocks(), 4u);
}

}  // namespace
}  // namespace korvel
