#include "ratio_crowd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A roll of ten frames: eight show a few greys each, over the film's
// levels, and two are whole in one warm colour, one exposed further over
// than the other, so that pooled, the colour's levels spread as widely as
// the greys' and its samples outnumber theirs five to one. Pooled the crowd
// is the colour's; weighed by frame it is the greys', as it is where only
// the greys' frames are counted.
TEST(RatioCrowd, ByFrameTheGreysOfManyFramesOutweighTwoFramesOfOneColour) {
  struct Case {
    CrowdScore score;
    bool with_subject;
    std::array<float, 2> found;
  };
  const std::array<float, 2> subject{-0.025f, 0.005f}, greys{0.123f, -0.114f};
  // The middles of the first windows that hold each crowd's cell.
  const std::array<float, 2> subject_window{-0.035f, -0.005f}, greys_window{0.115f, -0.125f};
  const Case cases[] = {{CrowdScore::pooled, true, subject_window},
                        {CrowdScore::by_source, true, greys_window},
                        {CrowdScore::pooled, false, greys_window},
                        {CrowdScore::by_source, false, greys_window}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.score == CrowdScore::pooled ? "pooled" : "by frame") +
                 (c.with_subject ? ", with the warm frames" : ", greys alone"));
    RatioCrowd crowd(0.2f, 0.01f, c.score);
    std::size_t frame = 0;
    for (; frame < 8; ++frame)
      for (int i = 0; i < 150; ++i) crowd.add(greys[0], greys[1], 1700.0 + (i % 10) * 100.0, frame);
    if (c.with_subject)
      for (const double exposure : {1900.0, 2500.0}) {
        for (int i = 0; i < 3000; ++i) crowd.add(subject[0], subject[1], exposure + (i % 100), frame);
        ++frame;
      }
    const auto ratios = crowd.densest(500);
    ASSERT_TRUE(ratios.has_value());
    EXPECT_NEAR((*ratios)[0], c.found[0], 1e-6f);
    EXPECT_NEAR((*ratios)[1], c.found[1], 1e-6f);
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

// Samples given side by side count as the same samples added one by one.
// A cluster of 26 samples, one in every hundred over more than two of the
// crowd's runs and the last sample among them, lies among samples beyond
// the reach on every side and at its very edge: the crowd is the cluster's
// at 26 samples and none at 27, so a sample of it lost or one beyond the
// reach counted shows.
TEST(RatioCrowd, SamplesAddedSideBySideCountAsAddedOneByOne) {
  std::vector<float> red, blue, level;
  for (int i = 0; i < 2600; ++i) {
    const bool cluster = i % 100 == 99;
    const float beyond[] = {-0.25f, 0.25f, 0.2f, -0.2001f};
    red.push_back(cluster ? 0.105f : beyond[i % 4]);
    blue.push_back(cluster ? -0.055f : beyond[(i / 4) % 4] * 0.5f * static_cast<float>(i % 3));
    level.push_back(1.0f + static_cast<float>(i) / 1000.0f);
  }
  RatioCrowd one_by_one(0.2f, 0.01f), side_by_side(0.2f, 0.01f);
  for (std::size_t i = 0; i < red.size(); ++i) one_by_one.add(red[i], blue[i], level[i]);
  side_by_side.add_all(red, blue, level);
  for (const RatioCrowd *crowd : {&one_by_one, &side_by_side}) {
    const auto found = crowd->densest(26, 0.5);
    ASSERT_TRUE(found.has_value());
    // The first window holding the cluster's cell, a cell below it in each ratio.
    EXPECT_NEAR((*found)[0], 0.095f, 1e-6f);
    EXPECT_NEAR((*found)[1], -0.065f, 1e-6f);
    EXPECT_FALSE(crowd->densest(27).has_value());
  }
  EXPECT_EQ(side_by_side.densest(26, 0.5), one_by_one.densest(26, 0.5));
}

}  // namespace
}  // namespace korvel
