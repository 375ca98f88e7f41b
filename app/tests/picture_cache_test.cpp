/*
 * Fills small caches past their limit to check which key is dropped, and that a key put twice
 * keeps only its newer value.
 */
#include <gtest/gtest.h>

#include "roll/picture_cache.h"

using korvel::PictureCache;

namespace {

TEST(PictureCache, EvictsTheLeastRecentlyUsed) {
  PictureCache cache(3);
  cache.put("a", "1");
  cache.put("b", "2");
  cache.put("c", "3");
  ASSERT_EQ(cache.take("a"), QByteArray("1"));  // a becomes the most recent
  cache.put("d", "4");
  EXPECT_FALSE(cache.contains("b"));
  EXPECT_TRUE(cache.contains("a"));
  EXPECT_TRUE(cache.contains("c"));
  EXPECT_EQ(cache.size(), 3);
  EXPECT_FALSE(cache.take("b").has_value());
}

TEST(PictureCache, PutOfAKnownKeyReplacesIt) {
  PictureCache cache(2);
  cache.put("a", "1");
  cache.put("b", "2");
  cache.put("a", "3");
  // The second put of a also made it the most recent, so b is the oldest when c needs room.
  cache.put("c", "4");
  EXPECT_EQ(cache.take("a"), QByteArray("3"));
  EXPECT_FALSE(cache.contains("b"));
}

}  // namespace
