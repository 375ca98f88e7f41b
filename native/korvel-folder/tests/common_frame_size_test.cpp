#include "common_frame_size.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvel {
namespace {

// A searched scan of w × h with the box [left, right) × [top, bottom).
Scan framed(std::uint64_t w, std::uint64_t h, std::uint64_t left, std::uint64_t top, std::uint64_t right,
            std::uint64_t bottom, bool searched = true) {
  Scan scan;
  scan.w = w, scan.h = h;
  scan.left = left, scan.top = top, scan.right = right, scan.bottom = bottom;
  scan.framed = searched;
  return scan;
}

struct Box {
  std::uint64_t left, top, right, bottom;
  bool operator==(const Box &) const = default;
};

std::vector<Box> fitted(std::vector<Scan> scans) {
  fit_to_common_frame_size(scans);
  std::vector<Box> boxes;
  for (const Scan &s : scans) boxes.push_back({s.left, s.top, s.right, s.bottom});
  return boxes;
}

TEST(CommonFrameSize, ABoxCutShortTakesTheRollsFrameSizeWhereItLay) {
  // Frames 700 × 500 on 1000 × 700 raws; the third was cut to a band 200
  // rows high around row 300 (its centre), the fourth runs 40 columns into
  // the base on its right.
  const std::vector<Scan> roll = {framed(1000, 700, 150, 100, 850, 600), framed(1000, 700, 120, 110, 820, 610),
                                  framed(1000, 700, 160, 200, 860, 400), framed(1000, 700, 140, 90, 880, 590),
                                  framed(1000, 700, 150, 100, 852, 598)};
  const std::vector<Box> expected = {{150, 100, 850, 600}, {120, 110, 820, 610}, {160, 50, 860, 550},
                                     {160, 90, 860, 590}, {150, 100, 852, 598}};
  EXPECT_EQ(fitted(roll), expected);
}

TEST(CommonFrameSize, AFittedBoxStaysInsideThePicture) {
  // A band at the very top of a turned (portrait) raw: the common size is
  // taken along the pictures' longer and shorter sides.
  const std::vector<Scan> roll = {framed(1000, 700, 150, 100, 850, 600), framed(700, 1000, 100, 150, 600, 850),
                                  framed(700, 1000, 100, 0, 600, 120), framed(1000, 700, 150, 100, 850, 600)};
  EXPECT_EQ(fitted(roll)[2], (Box{100, 0, 600, 700}));
}

TEST(CommonFrameSize, RollsWithoutACommonSizeAreLeftAlone) {
  const Scan good = framed(1000, 700, 150, 100, 850, 600), band = framed(1000, 700, 150, 300, 850, 400);
  const std::vector<std::vector<Scan>> rolls = {
      {good, band},                                                         // too few searched boxes
      {good, band, band, framed(1000, 700, 100, 100, 300, 600)},            // no size that half agree on
      {good, good, framed(1000, 700, 0, 0, 1000, 700, false), band, good},  // the unsearched DNG stays whole
  };
  std::vector<Box> kept;
  for (const auto &roll : rolls) {
    const std::vector<Box> boxes = fitted(roll);
    for (std::size_t i = 0; i < roll.size(); ++i) {
      const Box before{roll[i].left, roll[i].top, roll[i].right, roll[i].bottom};
      if (roll.size() == 5 && i == 3) EXPECT_EQ(boxes[i], (Box{150, 100, 850, 600}));  // the band of the last roll
      else EXPECT_EQ(boxes[i], before) << roll.size() << " scans, scan " << i;
    }
  }
}

TEST(CommonFrameSize, BoxesWithinTheToleranceAreKept) {
  // 3 % of 500 rows is 15: 486 rows is near enough, 484 is not.
  const Scan good = framed(1000, 700, 150, 100, 850, 600);
  const std::vector<Scan> roll = {good, good, good, framed(1000, 700, 150, 107, 850, 593),
                                  framed(1000, 700, 150, 108, 850, 592)};
  const std::vector<Box> boxes = fitted(roll);
  EXPECT_EQ(boxes[3], (Box{150, 107, 850, 593}));
  EXPECT_EQ(boxes[4], (Box{150, 100, 850, 600}));
}

}  // namespace
}  // namespace korvel
