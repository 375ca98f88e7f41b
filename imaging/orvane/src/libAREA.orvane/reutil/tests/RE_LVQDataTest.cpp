/*
 * Feeds LVQ text to RE_LVQData through string streams and checks what is stored, how vectors are
 * classified and which texts are refused. The text holds a prototype count, five normaliser
 * arrays, then the first and the second prototype set, and the helpers below build it in that
 * order. A vector goes to the set holding the prototype with the smallest squared distance. The
 * last test covers the counted image that carries these arrays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "RE_LVQData.h"

namespace {

// One array of the LVQ file over columns c0..c1 of one row and plane.
std::string array(const std::string &name, int c0, int c1, const std::string &values, int a = 0, int b = 0) {
  // Ranges are written as columns, rows, planes, so array("scale", 1, 2, "2 2") gives "ARRAY scale
  // = 1 2 1 1 1 1 ATTRIBUTES 0 0 VALUES 2 2".
  return "ARRAY " + name + " = " + std::to_string(c0) + " " + std::to_string(c1) + " 1 1 1 1 ATTRIBUTES " +
         std::to_string(a) + " " + std::to_string(b) + " VALUES " + values + "\n";
}

std::string normaliser() {
  // Offset 1 and scale 2 turn a value v into (v - 1) / 2. The three spare arrays have to be
  // present too, since the prototypes follow them in the stream.
  return array("offset", 1, 2, "1 1", 7, 8) + array("scale", 1, 2, "2 2") + array("spare1", 1, 1, "0") +
         array("spare2", 1, 1, "0") + array("spare3", 1, 3, "0 0 0");
}

// Two prototypes per set: (0, 0) and (5, 5) against (1, 1) and (9, 9).
std::string twoSets() {
  // The leading 2 counts the prototypes of each set, so four arrays follow the normaliser.
  return "2\n" + normaliser() + array("face0", 1, 2, "0 0") + array("face1", 1, 2, "5 5") +
         array("other0", 1, 2, "1 1") + array("other1", 1, 2, "9 9");
}

bool readText(RE_LVQData &data, const std::string &text) {
  std::istringstream in(text);
  return data.read(in);
}

RE_RealImageRef feature(double a, double b) {
  RE_RealImageRef x(RE_RealImage::create("x", 1, 2, 1, 1, 1, 1, 0, 0));
  // create() takes the column range first, but at() takes plane, row, column, so the last index
  // picks the feature.
  x->at(1, 1, 1) = a;
  x->at(1, 1, 2) = b;
  return x;
}

TEST(RE_LVQDataTest, ReadsNormaliserAndBothSets) {
  RE_LVQData data;
  ASSERT_TRUE(readText(data, twoSets()));
  EXPECT_EQ(data.prototypeCount(), 2);
  ASSERT_NE(data.normaliser(), nullptr);
  EXPECT_EQ(data.normaliser()->featureCount, 2);
  EXPECT_EQ(data.normaliser()->offset()->name(), "offset");
  EXPECT_EQ(data.normaliser()->offset()->attribute1(), 7.0);
  EXPECT_EQ(data.normaliser()->offset()->attribute2(), 8.0);
  EXPECT_EQ(data.normaliser()->arrays[4]->lastColumn(), 3);
  EXPECT_EQ(data.firstSet(1)->at(1, 1, 2), 5.0);
  EXPECT_EQ(data.secondSet(0)->name(), "other0");
  EXPECT_EQ(data.secondSet(1)->useCount(), 1);
}

TEST(RE_LVQDataTest, ClassifiesByNearestPrototypeAndTiesGoToTheSecondSet) {
  RE_LVQData data;
  ASSERT_TRUE(readText(data, twoSets()));
  // Distances are squared and not rooted. For (5, 6) the nearest first prototype is (5, 5) at 0 +
  // 1 = 1, and the nearest second one is (9, 9) at 16 + 9 = 25, ahead of (1, 1) at 16 + 25 = 41.
  const struct {
    double a, b;
    bool first;
    double dFirst, dSecond;
  } cases[] = {
      {0.25, 0.25, true, 0.125, 1.125},
      {0.5, 0.5, false, 0.5, 0.5},  // tie
      {1.0, 1.5, false, 3.25, 0.25},
      {5.0, 6.0, true, 1.0, 25.0},
  };
  for (const auto &c : cases) {
    RE_RealImageRef x = feature(c.a, c.b);
    double dFirst = 0, dSecond = 0;
    EXPECT_EQ(data.classify(*x, dFirst, dSecond, false), c.first) << c.a << ", " << c.b;
    EXPECT_DOUBLE_EQ(dFirst, c.dFirst);
    EXPECT_DOUBLE_EQ(dSecond, c.dSecond);
  }
}

TEST(RE_LVQDataTest, NormalisesTheCallersVectorInPlace) {
  RE_LVQData data;
  ASSERT_TRUE(readText(data, twoSets()));
  RE_RealImageRef x = feature(2, 2);  // (2 - 1) / 2 = 0.5: the tie above
  double dFirst = 0, dSecond = 0;
  EXPECT_FALSE(data.classify(*x, dFirst, dSecond, true));
  EXPECT_EQ(x->at(1, 1, 1), 0.5);
  EXPECT_EQ(x->at(1, 1, 2), 0.5);
  EXPECT_DOUBLE_EQ(dFirst, dSecond);
}

TEST(RE_LVQDataTest, VectorShorterThanThePrototypesIsRefused) {
  RE_LVQData data;
  ASSERT_TRUE(readText(data, twoSets()));
  // One column against prototypes of two. The distances come back as not-a-number, so a refusal
  // can be told from a plain "second set" answer, which also returns false.
  RE_RealImageRef x(RE_RealImage::create("x", 1, 1, 1, 1, 1, 1, 0, 0));
  double dFirst = 0, dSecond = 0;
  EXPECT_FALSE(data.classify(*x, dFirst, dSecond, false));
  EXPECT_TRUE(std::isnan(dFirst));
  EXPECT_TRUE(std::isnan(dSecond));
  RE_LVQData empty;
  RE_RealImageRef y = feature(0, 0);
  EXPECT_FALSE(empty.classify(*y, dFirst, dSecond, false));
}

TEST(RE_LVQDataTest, MalformedFilesAreRefused) {
  // Each text breaks one rule of the format. The huge range spans 2000000000 in three directions,
  // a product beyond 64 bits, so its size cannot be found by plain multiplication.
  const struct {
    const char *what;
    std::string text;
  } cases[] = {
      {"no prototypes", "0\n" + normaliser()},
      {"negative count", "-3\n" + normaliser()},
      {"truncated set", "2\n" + normaliser() + array("face0", 1, 2, "0 0")},
      {"prototype not from column 1", "1\n" + normaliser() + array("p", 2, 3, "0 0") + array("q", 1, 2, "0 0")},
      {"scale shorter than offset",
       "1\n" + array("offset", 1, 2, "0 0") + array("scale", 1, 1, "1") + array("a", 1, 1, "0") +
           array("b", 1, 1, "0") + array("c", 1, 1, "0")},
      {"offset after column 1",
       "1\n" + array("offset", 2, 2, "0") + array("scale", 1, 2, "1 1") + array("a", 1, 1, "0") +
           array("b", 1, 1, "0") + array("c", 1, 1, "0")},
      {"empty range", "1\n" + array("offset", 2, 1, "")},
      {"huge range", "1\nARRAY offset = 1 2000000000 1 2000000000 1 2000000000 ATTRIBUTES 0 0 VALUES 1 2 3"},
      {"non-number value", "1\n" + array("offset", 1, 2, "1 one")},
      {"empty file", ""},
  };
  for (const auto &c : cases) {
    RE_LVQData data;
    EXPECT_FALSE(readText(data, c.text)) << c.what;
  }
}

TEST(RE_RealImageTest, SharedUsesReleaseTheImageWithTheLast) {
  // Columns 0..2, rows -1..1 and planes 1..2 make 18 values, and the name of 300 characters is cut
  // to the limit.
  RE_RealImage *image = RE_RealImage::create(std::string(300, 'n'), 0, 2, -1, 1, 1, 2, 0.5, 1.5);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->name().size(), RE_RealImage::kMaxNameLength);
  image->at(2, 1, 2) = 4.0;
  EXPECT_EQ(image->values().back(), 4.0);  // last plane, row and column
  // The reference takes on the raw pointer from create() and counts as the first use; the copy in
  // the block below makes two, and leaving the block gives one back.
  RE_RealImageRef first(image);
  {
    RE_RealImageRef second = first;
    EXPECT_EQ(image->useCount(), 2);
  }
  EXPECT_EQ(image->useCount(), 1);
  EXPECT_EQ(RE_RealImage::create("empty", 1, 0, 1, 1, 1, 1, 0, 0), nullptr);
  EXPECT_EQ(RE_RealImage::create("huge", 0, 2000000000, 0, 2000000000, 0, 2000000000, 0, 0), nullptr);
}

}  // namespace
