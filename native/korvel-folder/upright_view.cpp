/*
 * Maps grid positions to image pixels by rotating their offset from the centre. The constructor
 * fixes the grid size, sine and cosine once; luminance() goes through pixel(), which goes through
 * image_point() only when the view is turned. The view keeps a reference, so the image must
 * outlive it.
 */
#include "upright_view.h"

#include <cmath>

#include "frame_finding.h"

namespace korvel {

// Integer division cuts a turned grid to whole blocks of 8: 6001 columns become 6000.
UprightView::UprightView(const Image16 &image, float angle)
    : image_(image),
      turned_(angle != 0.0f),
      rows_(turned_ ? image.rows / 8 * 8 : image.rows),
      columns_(turned_ ? image.columns / 8 * 8 : image.columns),
      sn_(std::sin(angle * kRadiansPerDegree)),
      cs_(std::cos(angle * kRadiansPerDegree)) {}

UprightView::Point UprightView::image_point(float across, float down) const {
  const float half_w = static_cast<float>(image_.columns) / 2.0f, half_h = static_cast<float>(image_.rows) / 2.0f;
  return {half_w + across * cs_ - down * sn_, half_h + across * sn_ + down * cs_};
}

const std::uint16_t *UprightView::pixel(std::uint64_t p, std::uint64_t q) const {
  if (!turned_) return image_.pixel_ptr(p, q);
  // Position (8i, 8j) is the centre of the straightened small image's
  // sample (i, j): (j + 0.5 − W8/2) × 8 across the grid's centre.
  const float across = static_cast<float>(q) + 4.0f - 4.0f * static_cast<float>(columns_ / 8);
  // With 6000 columns, q = 0 gives 0 + 4 - 4 × 750 = -2996, which is (0.5 - 375) × 8.
  const float down = static_cast<float>(p) + 4.0f - 4.0f * static_cast<float>(rows_ / 8);
  const Point at = image_point(across, down);
  // Tested before the casts below, because converting a negative float to an unsigned index is
  // undefined.
  if (at.x < 0.0f || at.y < 0.0f || at.x >= static_cast<float>(image_.columns) ||
      at.y >= static_cast<float>(image_.rows))
    return nullptr;
  return image_.pixel_ptr(static_cast<std::size_t>(at.y), static_cast<std::size_t>(at.x));
}

float UprightView::luminance(std::uint64_t p, std::uint64_t q) const {
  const std::uint16_t *at = pixel(p, q);
  return at ? pixel_luminance(at, image_.channel_stride) : 0.0f;
}

}  // namespace korvel
