// The frames an open proposes on a varied set of negatives (every dominant
// colour, high and low key, two stops over and under, edge regions close to
// the film base in one channel, thin and dense film, camera raws and linear
// DNGs), measured against the set's truth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "frame_set.h"
#include "progress.h"
#include "raw_folder.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;

struct BoxError {
  double side = 0;  // worst side, as a fraction of the picture's width or height
  double skew = 0;  // degrees
};

// The box the finder means to propose: the true frame, turned with the
// strip, less a fiftieth of its size on each side (so that no film base
// shows in the crop). Each side's distance from it is taken as a fraction of
// the picture's size across that side.
BoxError box_error(const syn::FilmStrip &strip, const Scan &scan) {
  const auto corners = syn::frame_corners(strip);
  double xc = 0, yc = 0;
  for (const auto &[x, y] : corners) xc += x / 4, yc += y / 4;
  const double fw = strip.frame_right - strip.frame_left, fh = strip.frame_bottom - strip.frame_top;
  const double hw = fw / 2 - fw / 50, hh = fh / 2 - fh / 50;
  const double w = strip.width, h = strip.height;
  const double sides[] = {std::fabs(static_cast<double>(scan.left) - (xc - hw)) / w,
                          std::fabs(static_cast<double>(scan.right) - (xc + hw)) / w,
                          std::fabs(static_cast<double>(scan.top) - (yc - hh)) / h,
                          std::fabs(static_cast<double>(scan.bottom) - (yc + hh)) / h};
  return {*std::max_element(std::begin(sides), std::end(sides)), std::fabs(scan.angle - strip.angle_degrees)};
}

TEST(FrameSet, EveryFrameIsBoxedWithinTheTruth) {
  testing::TempDir dir;
  const std::vector<syn::WrittenRoll> rolls = syn::write_frame_set(dir.path(), 1800, 1200);
  for (const syn::WrittenRoll &roll : rolls) {
    ASSERT_TRUE(fs::exists(dir / roll.roll.name / "truth.json"));
    // Each roll opened as the application opens a folder.
    fs::create_directories(dir / roll.roll.name / "work");
    const std::vector<Scan> scans = raw_folder_open(roll.raws, dir / roll.roll.name / "work", Progress());
    BoxError worst;
    for (std::size_t i = 0; i < scans.size(); ++i) {
      const syn::SetFrame &frame = roll.roll.frames[i];
      const Scan &scan = scans[i];
      const BoxError e = box_error(roll.strips[i], scan);
      SCOPED_TRACE(roll.roll.name + " roll, " + frame.scene.name + " " + std::to_string(frame.stops) + " stops");
      EXPECT_LE(e.side, 0.02) << "box rows " << scan.top << "-" << scan.bottom << ", columns " << scan.left << "-"
                              << scan.right;
      EXPECT_LE(e.skew, 0.15) << "angle " << scan.angle << " for " << frame.angle_degrees;
      worst.side = std::max(worst.side, e.side);
      worst.skew = std::max(worst.skew, e.skew);
    }
    std::printf("frame set, %-8s roll: worst side %.4f of the picture, worst skew %.2f degrees\n",
                roll.roll.name.c_str(), worst.side, worst.skew);
  }
}

}  // namespace
}  // namespace korvel
