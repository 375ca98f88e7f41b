// The frames an open proposes on a varied set of negatives (every dominant
// colour, high and low key, two stops over and under, edge regions close to
// the film base in one channel, thin and dense film, camera raws and linear
// DNGs), measured against the set's truth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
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
  const std::vector<syn::FrameCase> cases = syn::frame_set(1800, 1200);
  const std::vector<fs::path> raws = syn::write_frame_set(dir.path(), cases);
  ASSERT_EQ(raws.size(), cases.size());
  ASSERT_TRUE(fs::exists(dir / "camera" / "truth.json"));
  ASSERT_TRUE(fs::exists(dir / "linear" / "truth.json"));

  // Each kind is a roll of its own, opened as the application opens a folder.
  std::map<fs::path, Scan> scans;
  for (const char *roll : {"camera", "linear"}) {
    const std::vector<fs::path> files = raw_folder_list(dir / roll);
    fs::create_directories(dir / roll / "work");
    const std::vector<Scan> opened = raw_folder_open(files, dir / roll / "work", Progress());
    for (std::size_t i = 0; i < files.size(); ++i) scans[files[i]] = opened[i];
  }

  std::map<std::string, BoxError> worst;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const syn::FrameCase &c = cases[i];
    const Scan &scan = scans.at(raws[i]);
    const BoxError e = box_error(c.strip, scan);
    EXPECT_LE(e.side, 0.02) << c.name << " (" << c.group << "): box rows " << scan.top << "-" << scan.bottom
                            << ", columns " << scan.left << "-" << scan.right;
    EXPECT_LE(e.skew, 0.15) << c.name << " (" << c.group << "): angle " << scan.angle << " for "
                            << c.strip.angle_degrees;
    BoxError &w = worst[c.group];
    w.side = std::max(w.side, e.side);
    w.skew = std::max(w.skew, e.skew);
  }
  for (const auto &[group, e] : worst)
    std::printf("frame set, %-8s worst side %.4f of the picture, worst skew %.2f degrees\n", group.c_str(), e.side,
                e.skew);
}

}  // namespace
}  // namespace korvel
