// The sector weight table from its definition, and the definition's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "SbaEntries.h"

namespace makesfs_test {

using Definition = std::vector<std::int16_t>;  // start, radius, end, floor per sector

// Pads the list with zeros to 24 words, six sectors of four. An all-zero sector counts as empty,
// so a short list ends the definition; a seventh sector would be cut off.
Definition sectors(std::initializer_list<std::array<std::int16_t, 4>> list) {
  Definition d;
  for (const auto &s : list) d.insert(d.end(), s.begin(), s.end());
  d.resize(24, 0);
  return d;
}

struct CodeCase {
  const char *what;
  Definition definition;
  std::int32_t code;
};

class MakesfsValidation : public ::testing::TestWithParam<CodeCase> {};

// The table is filled with 0xEE beforehand, a value above the highest weight of 100, so an
// untouched first byte shows that a refused definition wrote nothing.
TEST_P(MakesfsValidation, AnswersItsCode) {
  const CodeCase &c = GetParam();
  std::vector<std::uint8_t> table(4150, 0xEE);
  EXPECT_EQ(Makesfs(c.definition.data(), table.data()), c.code) << c.what;
  if (c.code != 0) {
    EXPECT_EQ(table[0], 0xEE) << "nothing is written";
  }
}

// Several cases sit in pairs on either side of a limit. A sector from 1 to 61 spans 60 steps and
// passes, 1 to 60 spans 59 and gives 8; a gap from 20 to 79 is 59 and passes, 20 to 80 is 60 and
// gives 8. Positions run from 1 to 120 and wrap, so the sector from 100 to 30 contains 110 and the
// next start there is refused with 9.
INSTANTIATE_TEST_SUITE_P(
    Definitions, MakesfsValidation,
    ::testing::Values(CodeCase{"single sector of 60 steps", sectors({{1, 100, 61, 50}}), 0},
                      CodeCase{"single sector of 59 steps", sectors({{1, 100, 60, 50}}), 8},
                      CodeCase{"gap of 59", sectors({{1, 100, 20, 0}, {79, 100, 100, 0}}), 0},
                      CodeCase{"gap of 60", sectors({{1, 100, 20, 0}, {80, 100, 100, 0}}), 8},
                      CodeCase{"record after an empty one", sectors({{1, 100, 61, 0}, {0, 0, 0, 0}, {70, 1, 80, 0}}), 6},
                      CodeCase{"no first sector", sectors({}), 14},
                      CodeCase{"end 0", sectors({{1, 100, 0, 0}}), 6},
                      CodeCase{"start 121", sectors({{121, 100, 60, 0}}), 10},
                      CodeCase{"end 121", sectors({{1, 100, 121, 0}}), 12},
                      CodeCase{"radius 2001", sectors({{1, 2001, 61, 0}}), 11},
                      CodeCase{"floor 101", sectors({{1, 100, 61, 101}}), 13},
                      CodeCase{"starts out of order", sectors({{60, 100, 70, 0}, {30, 100, 40, 0}}), 7},
                      CodeCase{"next start inside the sector", sectors({{10, 100, 50, 0}, {40, 100, 100, 0}}), 9},
                      CodeCase{"wrapping sector holding the next start",
                               sectors({{100, 100, 30, 0}, {110, 100, 60, 0}}), 9}));

TEST(Makesfs, NullDefinitionIsCodeOne) {
  std::vector<std::uint8_t> table(4150);
  EXPECT_EQ(Makesfs(nullptr, table.data()), 1);
}

TEST(Makesfs, WeightsFallFromTheNeutralPointToTheirFloors) {
  const Definition d = sectors({{1, 60, 120, 0}});
  std::vector<std::uint8_t> table(4150);
  ASSERT_EQ(Makesfs(d.data(), table.data()), 0);
  // Row 24, column 41 is the neutral cell, in the middle of the 83 columns, where the distance is
  // 0 and the weight full.
  EXPECT_EQ(table[24 * 83 + 41], 100) << "GM = ILL = 0";
  // Starts at the highest weight, so the minimum found can only come from the table.
  int lowest = 100;
  for (std::uint8_t w : table) {
    ASSERT_LE(w, 100);
    lowest = std::min<int>(lowest, w);
  }
  EXPECT_EQ(lowest, 0) << "the floor-0 sector reaches 0 at the table's edge";
  // Six cells along ILL: ten times the distance is 960, over the radius 60.
  EXPECT_EQ(table[24 * 83 + 41 + 6], 100 - 16);
}

// The two sectors share the ring between them, 1 to 60 and 61 to 120, with a small radius so that
// the weights drop to the floors quickly.
TEST(Makesfs, FloorsHoldInEachSector) {
  const Definition d = sectors({{1, 10, 60, 70}, {61, 10, 120, 30}});
  std::vector<std::uint8_t> table(4150);
  ASSERT_EQ(Makesfs(d.data(), table.data()), 0);
  // Far from neutral every weight sits on one of the two floors.
  EXPECT_TRUE(table[0] == 70 || table[0] == 30);
  // 30 is the lower of the two floors, so it bounds the whole table, whichever sector a cell
  // belongs to.
  for (std::uint8_t w : table) ASSERT_GE(w, 30);
}

}  // namespace makesfs_test
