// Where a roll's cells crowd in the ratios of their heights above the film
// minimum: the greys' ratios hold cells at every level, a subject's at few.
#include <gtest/gtest.h>

#include "SbaRatioCrowd.h"

namespace sba_ratio_crowd_test {

// `count` cells at ratios (red, blue), their levels spread evenly from `low` to `high`.
void addCells(SbaRatioCrowd &crowd, double red, double blue, int count, double low, double high) {
  for (int i = 0; i < count; ++i) crowd.add(red, blue, low + (high - low) * i / (count - 1));
}

TEST(SbaRatioCrowd, TheGreysWinOverAMoreNumerousSubjectOfFewLevels) {
  SbaRatioCrowd crowd;
  addCells(crowd, 0.104, -0.096, 200, 500, 2500);
  addCells(crowd, -0.052, 0.083, 600, 1000, 1100);
  double red = 0, blue = 0;
  ASSERT_TRUE(crowd.densest(30, red, blue));
  EXPECT_NEAR(red, 0.105, 1e-9);
  EXPECT_NEAR(blue, -0.095, 1e-9);
}

TEST(SbaRatioCrowd, FindsNothingWithoutEnoughCellsSpreadInLevelWithinItsReach) {
  struct Case {
    const char *what;
    double red, blue;
    int count;
    double low, high;
  };
  for (const Case &c : {Case{"too few cells", 0.1, -0.1, 20, 500, 2500},
                        Case{"beyond the reach", 0.25, -0.1, 200, 500, 2500},
                        Case{"one level alone", 0.1, -0.1, 200, 1500, 1500}}) {
    SbaRatioCrowd crowd;
    addCells(crowd, c.red, c.blue, c.count, c.low, c.high);
    double red = 0, blue = 0;
    EXPECT_FALSE(crowd.densest(30, red, blue)) << c.what;
  }
}

}  // namespace sba_ratio_crowd_test
