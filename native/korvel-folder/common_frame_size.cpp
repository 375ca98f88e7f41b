/*
 * Gives outlying frame boxes the size their roll agrees on. One pass over the scans gathers the
 * framed boxes' extents and settles the common one; a second compares each framed box with it and
 * rewrites the edges in place. Sizes are compared as shares of the longer and shorter side, so
 * upright and wide pictures count together.
 */
#include "common_frame_size.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace korvel {
namespace {

constexpr std::size_t kLeastFrames = 3;

// A box's size along the picture's longer and shorter side, as shares of them.
struct Extent {
  double along = 0, across = 0;
};

bool landscape(const Scan &scan) { return scan.w >= scan.h; }

Extent extent_of(const Scan &scan) {
  const double width = static_cast<double>(scan.right - scan.left) / static_cast<double>(scan.w);
  const double height = static_cast<double>(scan.bottom - scan.top) / static_cast<double>(scan.h);
  return landscape(scan) ? Extent{width, height} : Extent{height, width};
}

// Sorts its own copy: the caller's lists must keep their order, since entry i of both belongs to
// one box. The values must not be empty.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool near(double value, double common) { return std::fabs(value - common) <= kFrameSizeTolerance * common; }

std::optional<Extent> common_extent(const std::vector<Scan> &scans) {
  std::vector<double> along, across;
  for (const Scan &scan : scans)
    if (scan.framed) along.push_back(extent_of(scan).along), across.push_back(extent_of(scan).across);
  if (along.size() < kLeastFrames) return std::nullopt;
  const Extent common{median(along), median(across)};
  std::size_t agreeing = 0;
  // A box agrees only when both its sides do. Exactly half is enough: 2 of 4 pass, 1 of 3 does
  // not.
  for (std::size_t i = 0; i < along.size(); ++i) agreeing += near(along[i], common.along) && near(across[i], common.across);
  if (2 * agreeing < along.size()) return std::nullopt;
  return common;
}

// [lo, hi) of a picture side of `size` pixels, made `share` of it long about
// its centre and moved inside the picture.
void fit_span(std::uint64_t &lo, std::uint64_t &hi, std::uint64_t size, double share) {
  // A whole length no greater than the side keeps the clamp's upper bound from falling below 0.
  // With size 1000, share 0.9 and a box [0, 800), length is 900 and start −50, clamped to 0,
  // giving [0, 900).
  const double length = std::min(std::round(share * static_cast<double>(size)), static_cast<double>(size));
  const double centre = (static_cast<double>(lo) + static_cast<double>(hi)) / 2;
  const double start = std::clamp(std::round(centre - length / 2), 0.0, static_cast<double>(size) - length);
  lo = static_cast<std::uint64_t>(start);
  hi = static_cast<std::uint64_t>(start + length);
}

}  // namespace

std::vector<std::size_t> fit_to_common_frame_size(std::vector<Scan> &scans) {
  std::vector<std::size_t> fitted;
  const std::optional<Extent> common = common_extent(scans);
  if (!common) return fitted;
  for (std::size_t i = 0; i < scans.size(); ++i) {
    Scan &scan = scans[i];
    if (!scan.framed) continue;
    const Extent extent = extent_of(scan);
    const bool wide = landscape(scan);
    if (!near(extent.along, common->along)) {
      if (wide) fit_span(scan.left, scan.right, scan.w, common->along);
      else fit_span(scan.top, scan.bottom, scan.h, common->along);
    }
    if (!near(extent.across, common->across)) {
      if (wide) fit_span(scan.top, scan.bottom, scan.h, common->across);
      else fit_span(scan.left, scan.right, scan.w, common->across);
    }
    // Tests the extent measured before the edges moved; measured afresh, a fitted box would pass
    // as near and go unreported.
    if (!near(extent.along, common->along) || !near(extent.across, common->across)) fitted.push_back(i);
  }
  return fitted;
}

}  // namespace korvel
