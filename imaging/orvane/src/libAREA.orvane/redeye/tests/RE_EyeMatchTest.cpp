#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "RE_DetectFixtures.h"
#include "RE_Distance_Ratio.h"
#include "RE_Eye.h"

namespace {

using namespace re_detect_fixtures;

// A template with structure everywhere and a zone mask of its thirds.
struct EyeTemplate {
  std::unique_ptr<JImage8> image;
  std::unique_ptr<JImage8> zones;
};

EyeTemplate eyeTemplate(int width, int height) {
  EyeTemplate t{std::unique_ptr<JImage8>(JImage8::create("t", width, height, 1, 255)),
                std::unique_ptr<JImage8>(JImage8::create("z", width, height, 1, 3))};
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x) {
      t.image->at(x, y) = static_cast<std::uint8_t>(40 + (x * 37 + y * 11 + x * y * 5) % 180);
      t.zones->at(x, y) = static_cast<std::uint8_t>(x <= width / 3 ? 1 : x <= 2 * width / 3 ? 2 : 3);
    }
  return t;
}

std::unique_ptr<JImage8> noise(int width, int height, unsigned seed) {
  return randomImage<std::uint8_t>(width, height, 1, 255, seed);
}

void paste(JImage8 &image, const JImage8 &templ, int x, int y) {
  for (int r = 1; r <= templ.height; ++r)
    for (int c = 1; c <= templ.width; ++c) image.at(x + c - 1, y + r - 1) = templ.at(c, r);
}

RE_Candidate candidateAt(const RE_Parameters *set, double x, double y) {
  RE_Candidate c(set);
  c.center[0] = x;
  c.center[1] = y;
  return c;
}

TEST(RE_EyeMatchTest, TemplatePastedAtAKnownOffsetIsFoundThere) {
  auto set = parameters();
  const EyeTemplate t = eyeTemplate(21, 11);
  auto image = noise(90, 60, 7);
  paste(*image, *t.image, 30, 20);
  // The candidate's centre a few pixels off the true one.
  RE_Candidate c = candidateAt(set.get(), 30 + 10 + 3, 20 + 5 - 2);
  RE_Eye eye(set.get());
  ASSERT_EQ(eye.Match(*image, *t.image, *t.zones, c, 5, 3), 0);
  EXPECT_GE(c.corr, 0.999);
  EXPECT_EQ(c.eye[0], 30 + 10);
  EXPECT_EQ(c.eye[1], 20 + 5);
  EXPECT_EQ(eye.bestX, 30);
  EXPECT_EQ(eye.bestY, 20);
  for (int z = 1; z <= 3; ++z) EXPECT_GE(c.zcorr[z], 0.999) << z;
  EXPECT_GT(c.sigma, 0.0);
}

// Every window of a row by sliding equals the window summed from scratch,
// for templates small enough to use every row and large enough to skip
// rows, with ragged and empty mask rows.
TEST(RE_EyeMatchTest, SlidingSumsEqualTheFullComputation) {
  struct Case {
    int width, height;
    std::int32_t rowStep;
    int fewest, most;  // mask pixels that step is meant for
  };
  for (const Case k : {Case{30, 20, 1, 0, 1999}, Case{60, 45, 2, 2000, 2999}, Case{70, 55, 3, 3000, 3999},
                       Case{80, 70, 4, 4000, 1 << 30}}) {
    auto set = parameters();
    const EyeTemplate t = eyeTemplate(k.width, k.height);
    std::mt19937 random(static_cast<unsigned>(k.width));
    // Ragged runs: each row's run starts and ends at random; some rows are
    // empty, and a zero after the run ends it.
    for (int y = 1; y <= k.height; ++y) {
      const int start = 1 + static_cast<int>(random() % 4), end = k.width - static_cast<int>(random() % 4);
      for (int x = 1; x <= k.width; ++x) {
        const bool inside = y % 7 != 3 && x >= start && x <= end && x != end - 2;
        if (!inside) t.zones->at(x, y) = 0;
      }
    }
    int maskPixels = 0;
    for (int i = 0; i < t.zones->totalSamples; ++i) maskPixels += t.zones->samples[i] != 0;
    ASSERT_GE(maskPixels, k.fewest);
    ASSERT_LE(maskPixels, k.most);
    auto image = noise(k.width + 40, k.height + 10, 99);
    RE_Eye sliding(set.get()), full(set.get());
    sliding.Prepare_Template(*t.image, *t.zones);
    full.Prepare_Template(*t.image, *t.zones);
    EXPECT_EQ(sliding.rowStep, k.rowStep) << k.width;
    for (int y = 1; y <= 11; y += 5) {
      sliding.Start_Window(*image, 1, y);
      for (int x = 2; x <= 41; ++x) {
        sliding.Slide_Right(*image);
        full.Start_Window(*image, x, y);
        ASSERT_EQ(sliding.windowX, x);
        ASSERT_EQ(sliding.sum1, full.sum1) << k.width << " " << x << "," << y;
        ASSERT_EQ(sliding.sum2, full.sum2) << k.width << " " << x << "," << y;
        double v1 = 0.0, v2 = 0.0;
        ASSERT_EQ(sliding.Window_Correlation(*image, v1), full.Window_Correlation(*image, v2));
      }
    }
  }
}

TEST(RE_EyeMatchTest, BestWindowIsTheBestOfAllWindowsComputedFromScratch) {
  auto set = parameters();
  const EyeTemplate t = eyeTemplate(15, 9);
  auto image = noise(60, 40, 3);
  RE_Candidate c = candidateAt(set.get(), 30, 20);
  RE_Eye eye(set.get());
  ASSERT_EQ(eye.Match(*image, *t.image, *t.zones, c, 6, 3), 0);
  RE_Eye probe(set.get());
  probe.Prepare_Template(*t.image, *t.zones);
  double best = -100.0;
  int bx = 0, by = 0;
  for (int y = 20 - 4 - 6; y <= 20 - 4 + 6; ++y)
    for (int x = 30 - 7 - 6; x <= 30 - 7 + 6; ++x) {
      probe.Start_Window(*image, x, y);
      double v = 0.0;
      const double corr = probe.Window_Correlation(*image, v);
      if (corr > best) {
        best = corr;
        bx = x;
        by = y;
      }
    }
  EXPECT_EQ(c.corr, best);
  EXPECT_EQ(eye.bestX, bx);
  EXPECT_EQ(eye.bestY, by);
}

TEST(RE_EyeMatchTest, WindowStartingBeforeTheImageLeavesTheCandidateUnchanged) {
  auto set = parameters();
  const EyeTemplate t = eyeTemplate(21, 11);
  auto image = noise(60, 40, 5);
  for (const auto &centre : {std::pair<double, double>{10.0, 20.0}, {30.0, 5.0}}) {
    RE_Candidate c = candidateAt(set.get(), centre.first, centre.second);
    c.corr = 0.25;
    c.eye[0] = 4;
    c.zcorr[2] = 0.5;
    RE_Eye eye(set.get());
    EXPECT_EQ(eye.Match(*image, *t.image, *t.zones, c, 3, 3), -1);
    EXPECT_EQ(c.corr, 0.25);
    EXPECT_EQ(c.eye[0], 4);
    EXPECT_EQ(c.zcorr[2], 0.5);
  }
}

// A window that never fits the image still gives its zones from the pixels
// on the image only; a zone left without pixels, or without contrast, is
// -2, never a division by zero.
TEST(RE_EyeMatchTest, ZonesWithoutPixelsOrContrastAreMinusTwo) {
  auto set = parameters();
  const EyeTemplate t = eyeTemplate(21, 11);
  auto image = noise(30, 20, 11);
  RE_Candidate c = candidateAt(set.get(), 28, 10);  // origin (18, 5): columns 18..38 of 30
  RE_Eye eye(set.get());
  ASSERT_EQ(eye.Match(*image, *t.image, *t.zones, c, 0, 3), 0);
  EXPECT_EQ(c.corr, -100.0);
  EXPECT_EQ(c.eye[0], 28);
  EXPECT_EQ(c.eye[1], 10);
  EXPECT_EQ(c.zcorr[3], -2.0);  // columns 15..21 lie at 32..38
  EXPECT_FALSE(std::isnan(c.zcorr[1]));
  EXPECT_FALSE(std::isnan(c.zcorr[2]));

  // A flat image under a structured template, and a zone the mask never
  // names.
  auto flat = mask8(60, 40);
  flat->fill(90);
  for (int y = 1; y <= 11; ++y)
    for (int x = 15; x <= 21; ++x) t.zones->at(x, y) = 2;
  RE_Candidate d = candidateAt(set.get(), 30, 20);
  ASSERT_EQ(eye.Match(*flat, *t.image, *t.zones, d, 2, 3), 0);
  EXPECT_EQ(d.corr, -2.0);
  EXPECT_EQ(d.zcorr[1], -2.0);
  EXPECT_EQ(d.zcorr[2], -2.0);
  EXPECT_EQ(d.zcorr[3], -2.0);
}

TEST(RE_EyeMatchTest, EmptyMaskGivesNoCorrelation) {
  auto set = parameters();
  EyeTemplate t = eyeTemplate(9, 5);
  t.zones->fill(0);
  auto image = noise(40, 30, 2);
  RE_Candidate c = candidateAt(set.get(), 20, 15);
  RE_Eye eye(set.get());
  ASSERT_EQ(eye.Match(*image, *t.image, *t.zones, c, 2, 3), 0);
  EXPECT_EQ(eye.sampleCount, 0);
  EXPECT_EQ(c.corr, -2.0);
  for (int z = 1; z <= 3; ++z) EXPECT_EQ(c.zcorr[z], -2.0);
}

TEST(RE_Distance_RatioTest, DistanceRatioIsDefinedForEveryDistance) {
  struct Case {
    double dA, dB, expected;
  };
  for (const Case k : {Case{2.0, 6.0, 3.0}, Case{0.0, 6.0, std::numeric_limits<double>::max()}, Case{0.0, 0.0, 1.0},
                       Case{std::nan(""), 1.0, 0.0}, Case{1.0, std::nan(""), 0.0}})
    EXPECT_EQ(RE_Distance_Ratio(k.dA, k.dB), k.expected) << k.dA << " " << k.dB;
}

}  // namespace
