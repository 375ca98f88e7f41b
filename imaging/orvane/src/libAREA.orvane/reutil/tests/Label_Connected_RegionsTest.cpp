/*
 * Draws small images from strings of digits, labels their connected regions in place and compares
 * the result as text. The two helpers mirror each other, so a case can show its input and output
 * in the same form. On success the labelling returns one more than the number of provisional
 * labels it used, which can exceed the number of final regions. Because the samples are
 * overwritten, the table-driven tests build a new image for each case. The last test checks a
 * larger image against an independent flood fill.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Label_Connected_Regions.h"

namespace Label_Connected_RegionsTest_file {

// One row per text, one digit per pixel.
std::unique_ptr<JImage16> image(const std::vector<std::string> &rows) {
  // The first row sets the width, so rows must not be empty and no row may be longer than the
  // first.
  std::unique_ptr<JImage16> out(JImage16::create("labels", static_cast<std::int32_t>(rows[0].size()),
                                                 static_cast<std::int32_t>(rows.size()), 1, 4095));
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x)
      out->at(static_cast<std::int32_t>(x + 1), static_cast<std::int32_t>(y + 1)) =
          static_cast<std::int16_t>(rows[y][x] - '0');
  return out;
}

std::vector<std::string> text(const JImage16 &labels) {
  std::vector<std::string> rows;
  for (std::int32_t y = 1; y <= labels.height; ++y) {
    std::string row;
    // One character per pixel works up to label 9; label 10 would come out as ':'.
    for (std::int32_t x = 1; x <= labels.width; ++x) row += static_cast<char>('0' + labels.at(x, y));
    rows.push_back(row);
  }
  return rows;
}

TEST(Label_Connected_RegionsTest, OneValueIsOneRegionNumberedOne) {
  auto labels = image({"777", "777", "777"});
  EXPECT_EQ(Label_Connected_Regions(*labels, 1, 10, 100), 2);
  EXPECT_EQ(text(*labels), (std::vector<std::string>{"111", "111", "111"}));
  EXPECT_EQ(labels->maxValue, 1);
  EXPECT_EQ(labels->levels, 2);
}

TEST(Label_Connected_RegionsTest, RegionsJoinAcrossDiagonalsAndThroughTheUpperRight) {
  const struct {
    std::vector<std::string> in, out;
    // Labels used before merging. In the V case the left arm, the background and the right arm get
    // 1, 2 and 3; the bottom pixel then joins 3 to 1, so the call returns 4 for two final regions.
    // Zero pixels form regions like any other value.
    std::int32_t provisional;
  } cases[] = {
      // Two diagonal pairs: the 5s and the background each form one region.
      {{"05", "50"}, {"12", "21"}, 2},
      // The right branch meets the left one through the upper-left.
      {{"101", "010"}, {"121", "212"}, 3},
      // ... and through the left neighbour.
      {{"1001", "1110"}, {"1221", "1112"}, 3},
      // A V whose arms meet only at the bottom row.
      {{"30003", "03030", "00300"}, {"21112", "12121", "11211"}, 3},
  };
  for (const auto &c : cases) {
    auto labels = image(c.in);
    SCOPED_TRACE(c.in[0]);
    EXPECT_EQ(Label_Connected_Regions(*labels, 1, 10, 100), c.provisional + 1);
    EXPECT_EQ(text(*labels), c.out);
  }
}

TEST(Label_Connected_RegionsTest, EqualSizesKeepTheExchangeSortsOrder) {
  // Runs of 5, 3, 3 and 7 pixels: the exchange sort leaves the second run
  // of 3 ahead of the first.
  auto labels = image({"111112223334444444"});
  EXPECT_EQ(Label_Connected_Regions(*labels, 1, 10, 100), 5);
  // Swapping only for a strictly larger size turns 5, 3, 3, 7 into 7, 3, 3, 5 and then 7, 5, 3, 3.
  // The second swap carries the first run of 3 to the end, so it gets label 4.
  EXPECT_EQ(text(*labels)[0], "222224443331111111");
  EXPECT_EQ(labels->maxValue, 4);
}

TEST(Label_Connected_RegionsTest, MinimumSizeAndLabelLimitLeaveZero) {
  const struct {
    std::int32_t minSize, limit;
    std::string out;
    // The number of regions capped by the limit, not the highest label left in the image: a
    // minimum size of 8 clears every pixel and still gives 4.
    std::int32_t maxValue;
  } cases[] = {
      {1, 10, "222224443331111111", 4},
      {4, 10, "222220000001111111", 4},
      {1, 3, "222220003331111111", 3},
      {1, 1, "000000000001111111", 1},
      {8, 10, "000000000000000000", 4},
  };
  for (const auto &c : cases) {
    auto labels = image({"111112223334444444"});
    EXPECT_EQ(Label_Connected_Regions(*labels, c.minSize, c.limit, 100), 5);
    EXPECT_EQ(text(*labels)[0], c.out) << c.minSize << " " << c.limit;
    EXPECT_EQ(labels->maxValue, c.maxValue);
  }
}

TEST(Label_Connected_RegionsTest, ProvisionalLimitStopsAndLeavesTheImage) {
  auto labels = image({"1212", "1212"});
  // The four columns need four provisional labels. Both calls here return their own limit, so the
  // unchanged samples and maxValue are what show that this one stopped early.
  EXPECT_EQ(Label_Connected_Regions(*labels, 1, 10, 4), 4);
  EXPECT_EQ(text(*labels), (std::vector<std::string>{"1212", "1212"}));
  EXPECT_EQ(labels->maxValue, 4095);
  EXPECT_EQ(Label_Connected_Regions(*labels, 1, 10, 5), 5);
  EXPECT_EQ(text(*labels), (std::vector<std::string>{"1234", "1234"}));
}

TEST(Label_Connected_RegionsTest, UnusableImageIsRefused) {
  JImage16 empty;
  EXPECT_EQ(Label_Connected_Regions(empty, 1, 10, 100), -1);
}

TEST(Label_Connected_RegionsTest, MergeJoinsBothChainsToTheSmallestAndResolveMovesCounts) {
  RE_LabelSet labels;
  for (int i = 0; i < 6; ++i) labels.add();
  // Builds the chains 3 -> 2 and 5 -> 4 -> 1, so merging 3 with 5 has to follow both to their
  // roots, 2 and 1.
  labels.parent[3] = 2;
  labels.parent[5] = 4;
  labels.parent[4] = 1;
  for (std::int32_t i = 1; i <= 6; ++i) labels.count[i] = i;
  Merge_Labels(labels, 3, 5);
  for (std::int32_t i : {1, 2, 3, 4, 5}) EXPECT_EQ(labels.parent[i], 1) << i;
  EXPECT_EQ(labels.parent[6], 6);
  Resolve_Labels(labels);
  // 1 + 2 + 3 + 4 + 5 = 15 moves to the root, and the merged labels drop to 0.
  EXPECT_EQ(labels.count[1], 15);
  EXPECT_EQ(labels.count[3], 0);
  EXPECT_EQ(labels.count[6], 6);
  const std::vector<std::int32_t> finalLabels = Select_Labels(labels, 1, 10);
  EXPECT_EQ(finalLabels, (std::vector<std::int32_t>{0, 1, 1, 1, 1, 1, 2}));
}

// Regions of a random image found by flood fill: the labelling must give
// one label per region, numbered by decreasing size.
TEST(Label_Connected_RegionsTest, AgreesWithAFloodFillOnARandomImage) {
  const std::int32_t w = 41, h = 29;
  // A fixed seed and a plain modulo, without a library distribution, give the same image on every
  // platform.
  std::mt19937 random(12345);
  std::vector<std::string> rows(h, std::string(w, '0'));
  for (auto &row : rows)
    for (char &c : row) c = static_cast<char>('0' + random() % 3);
  auto labels = image(rows);
  std::vector<std::int32_t> region(w * h, -1), sizes;
  for (std::int32_t start = 0; start < w * h; ++start) {
    if (region[start] >= 0) continue;
    const std::int32_t id = static_cast<std::int32_t>(sizes.size());
    sizes.push_back(0);
    std::vector<std::int32_t> stack{start};
    // Marked when pushed, not when popped, so no pixel enters the stack twice and sizes counts
    // each one once.
    region[start] = id;
    while (!stack.empty()) {
      const std::int32_t at = stack.back();
      stack.pop_back();
      ++sizes[id];
      for (std::int32_t dy = -1; dy <= 1; ++dy)
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
          const std::int32_t x = at % w + dx, y = at / w + dy;
          if (x < 0 || x >= w || y < 0 || y >= h || region[y * w + x] >= 0) continue;
          if (rows[y][x] != rows[at / w][at % w]) continue;
          region[y * w + x] = id;
          stack.push_back(y * w + x);
        }
    }
  }
  // Both limits exceed the 41 * 29 = 1189 pixels, so neither can cut the labelling short.
  const std::int32_t result = Label_Connected_Regions(*labels, 1, 32767, 100000);
  ASSERT_GT(result, static_cast<std::int32_t>(sizes.size()));
  std::map<std::int32_t, std::int32_t> labelOf;
  std::vector<std::int32_t> sizeOfLabel(sizes.size() + 1, 0);
  for (std::int32_t i = 0; i < w * h; ++i) {
    const std::int32_t label = labels->samples[i];
    // These two bounds also keep the sizeOfLabel index below in range.
    ASSERT_GE(label, 1);
    ASSERT_LE(label, static_cast<std::int32_t>(sizes.size()));
    // emplace keeps the first label seen for a region, so a later pixel with another label fails
    // the next check.
    const auto found = labelOf.emplace(region[i], label).first;
    ASSERT_EQ(found->second, label) << "pixel " << i;
    ++sizeOfLabel[label];
  }
  EXPECT_EQ(labelOf.size(), sizes.size());
  for (std::size_t l = 1; l < sizes.size(); ++l) EXPECT_GE(sizeOfLabel[l], sizeOfLabel[l + 1]) << l;
}

}  // namespace Label_Connected_RegionsTest_file
