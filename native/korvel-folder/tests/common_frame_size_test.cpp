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

struct Fitted {
  std::vector<Box> boxes;
  std::vector<std::size_t> changed;
};

Fitted fitted(std::vector<Scan> scans) {
  Fitted out;
  out.changed = fit_to_common_frame_size(scans);
  for (const Scan &s : scans) out.boxes.push_back({s.left, s.top, s.right, s.bottom});
  return out;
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
  const Fitted out = fitted(roll);
  EXPECT_EQ(out.boxes, expected);
  EXPECT_EQ(out.changed, (std::vector<std::size_t>{2, 3}));
}

TEST(CommonFrameSize, AFittedBoxStaysInsideThePicture) {
  // A band at the very top of a turned (portrait) raw: the common size is
  // taken along the pictures' longer and shorter sides.
  const std::vector<Scan> roll = {framed(1000, 700, 150, 100, 850, 600), framed(700, 1000, 100, 150, 600, 850),
                                  framed(700, 1000, 100, 0, 600, 120), framed(1000, 700, 150, 100, 850, 600)};
  EXPECT_EQ(fitted(roll).boxes[2], (Box{100, 0, 600, 700}));
}

TEST(CommonFrameSize, RollsWithoutACommonSizeAreLeftAlone) {
  const Scan good = framed(1000, 700, 150, 100, 850, 600), band = framed(1000, 700, 150, 300, 850, 400);
  const std::vector<std::vector<Scan>> rolls = {
      {good, band},                                                         // too few searched boxes
      {good, band, band, framed(1000, 700, 100, 100, 300, 600)},            // no size that half agree on
      {good, good, framed(1000, 700, 0, 0, 1000, 700, false), band, good},  // the unsearched DNG stays whole
  };
  for (const auto &roll : rolls) {
    const Fitted out = fitted(roll);
    const std::vector<Box> &boxes = out.boxes;
    const bool band_fitted = roll.size() == 5;  // the band of the last roll
    EXPECT_EQ(out.changed, band_fitted ? std::vector<std::size_t>{3} : std::vector<std::size_t>{});
    for (std::size_t i = 0; i < roll.size(); ++i) {
      const Box before{roll[i].left, roll[i].top, roll[i].right, roll[i].bottom};
      if (band_fitted && i == 3) EXPECT_EQ(boxes[i], (Box{150, 100, 850, 600}));
      else EXPECT_EQ(boxes[i], before) << roll.size() << " scans, scan " << i;
    }
  }
}

TEST(CommonFrameSize, BoxesWithinTheToleranceAreKept) {
  // 3 % of 500 rows is 15: 486 rows is near enough, 484 is not.
  const Scan good = framed(1000, 700, 150, 100, 850, 600);
  const std::vector<Scan> roll = {good, good, good, framed(1000, 700, 150, 107, 850, 593),
                                  framed(1000, 700, 150, 108, 850, 592)};
  const Fitted out = fitted(roll);
  EXPECT_EQ(out.boxes[3], (Box{150, 107, 850, 593}));
  EXPECT_EQ(out.boxes[4], (Box{150, 100, 850, 600}));
  EXPECT_EQ(out.changed, std::vector<std::size_t>{4});
}

}  // namespace
}  // namespace korvel
