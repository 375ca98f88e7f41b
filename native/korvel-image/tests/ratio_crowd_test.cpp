#include "ratio_crowd.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// A subject's colour outnumbers the greys three to one but holds one level;
// the greys lie at the film's ratios over many levels. The crowd is the
// greys', whichever of the two is counted first: the first window that holds
// their cell, whose middle lies a cell below theirs in each ratio.
TEST(RatioCrowd, TheCrowdOverMostLevelsOutweighsALargerOneAtOneLevel) {
  for (const bool subject_first : {true, false}) {
    RatioCrowd crowd(0.2f, 0.01f);
    const auto subject = [&] {
      for (int i = 0; i < 3000; ++i) crowd.add(-0.02f, 0.005f, 2400.0 + (i % 5));
    };
    const auto greys = [&] {
      for (int i = 0; i < 1000; ++i) crowd.add(0.123f, -0.114f, 1700.0 + (i % 10) * 100.0);
    };
    if (subject_first) subject();
    greys();
    if (!subject_first) subject();
    const auto ratios = crowd.densest(500);
    ASSERT_TRUE(ratios.has_value()) << subject_first;
    EXPECT_NEAR((*ratios)[0], 0.115f, 1e-6f) << subject_first;
    EXPECT_NEAR((*ratios)[1], -0.125f, 1e-6f) << subject_first;
  }
}

// Too few samples in any window, samples of one level only or of too narrow
// a spread, or samples beyond the reach: no crowd.
TEST(RatioCrowd, NoCrowdWithoutEnoughSamplesSpreadOverLevels) {
  struct Case {
    const char *what;
    int count;
    float red;
    double level_step;
    bool found;
  };
  // Levels 0 to 9 steps apart spread by 2.87 steps.
  const Case cases[] = {{"too few", 400, 0.05f, 100.0, false},       {"one level", 5000, 0.05f, 0.0, false},
                        {"too narrow", 5000, 0.05f, 100.0, false},   {"spread enough", 5000, 0.05f, 110.0, true},
                        {"beyond the reach", 5000, 0.25f, 100.0, false}};
  for (const Case &c : cases) {
    RatioCrowd crowd(0.2f, 0.01f);
    for (int i = 0; i < c.count; ++i) crowd.add(c.red, 0.0f, 1500.0 + (i % 10) * c.level_step);
    EXPECT_EQ(crowd.densest(500, 300.0).has_value(), c.found) << c.what;
  }
}

}  // namespace
}  // namespace korvel
