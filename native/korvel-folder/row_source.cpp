#include "row_source.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "failure.h"

namespace korvel {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// round(x), halves away from zero, limited to 0..65535. A mix of samples is
// never below 0; there the whole part and the exact fraction beside it give
// the same result without a call into the maths library, which costs more
// than the mix itself.
std::uint16_t round_sample(float x) {
  if (!(x >= 0.0f)) return static_cast<std::uint16_t>(std::min(std::round(x), 65535.0f));
  if (x >= 65535.0f) return 65535;
  const auto whole = static_cast<std::uint32_t>(x);
  return static_cast<std::uint16_t>(x - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

#if defined(__SSE2__)
// A pixel's three samples as the first three lanes of a vector. `wide`: the
// row goes on past the pixel, so its fourth lane is read from the next
// pixel (and never kept); else it is 0 and nothing past the pixel is read.
__m128 pixel_lanes(const std::uint16_t *pixel, bool wide) {
  const __m128i samples = wide ? _mm_loadl_epi64(reinterpret_cast<const __m128i *>(pixel))
                               : _mm_setr_epi16(static_cast<short>(pixel[0]), static_cast<short>(pixel[1]),
                                                static_cast<short>(pixel[2]), 0, 0, 0, 0, 0);
  return _mm_cvtepi32_ps(_mm_unpacklo_epi16(samples, _mm_setzero_si128()));
}
#endif

// The bilinear mix of each channel between two rows of `columns` pixels
// (pixel after pixel) at fractions fy between them and fx between columns x0
// and x1 (x0 ≤ x1). The three channels are mixed as the lanes of one vector,
// each lane taking the steps a channel's own mix takes, so to the same bits.
void mix_pixel(const std::uint16_t *upper, const std::uint16_t *lower, std::size_t x0, std::size_t x1,
               std::size_t columns, float fx, float fy, std::uint16_t *out) {
#if defined(__SSE2__)
  const bool wide = x1 + 1 < columns;
  const __m128 left = _mm_set1_ps(1.0f - fx), right = _mm_set1_ps(fx);
  const __m128 top = _mm_add_ps(_mm_mul_ps(left, pixel_lanes(upper + x0 * 3, wide)),
                                _mm_mul_ps(right, pixel_lanes(upper + x1 * 3, wide)));
  const __m128 bottom = _mm_add_ps(_mm_mul_ps(left, pixel_lanes(lower + x0 * 3, wide)),
                                   _mm_mul_ps(right, pixel_lanes(lower + x1 * 3, wide)));
  const __m128 mixed = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(1.0f - fy), top), _mm_mul_ps(_mm_set1_ps(fy), bottom));
  // Rounded as `round_sample` rounds where the three lie in 0 .. 65535,
  // which a mix of samples always does: the whole part, one more where the
  // fraction beside it reaches a half.
  const __m128 in_range = _mm_and_ps(_mm_cmpge_ps(mixed, _mm_setzero_ps()), _mm_cmplt_ps(mixed, _mm_set1_ps(65535.0f)));
  if ((_mm_movemask_ps(in_range) & 7) == 7) {
    const __m128i whole = _mm_cvttps_epi32(mixed);
    const __m128 up = _mm_cmpge_ps(_mm_sub_ps(mixed, _mm_cvtepi32_ps(whole)), _mm_set1_ps(0.5f));
    alignas(16) std::int32_t rounded[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(rounded), _mm_sub_epi32(whole, _mm_castps_si128(up)));
    for (std::size_t c = 0; c < 3; ++c) out[c] = static_cast<std::uint16_t>(rounded[c]);
    return;
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, mixed);
  for (std::size_t c = 0; c < 3; ++c) out[c] = round_sample(lanes[c]);
#else
  (void)columns;
  for (std::size_t c = 0; c < 3; ++c) {
    const float top = (1.0f - fx) * upper[x0 * 3 + c] + fx * upper[x1 * 3 + c];
    const float bottom = (1.0f - fx) * lower[x0 * 3 + c] + fx * lower[x1 * 3 + c];
    out[c] = round_sample((1.0f - fy) * top + fy * bottom);
  }
#endif
}

class ImageReader final : public RowReader {
 public:
  explicit ImageReader(const Image16 &image) : image_(image) {}
  const std::uint16_t *row(std::size_t y) override { return image_.pixel_ptr(y, 0); }

 private:
  const Image16 &image_;
};

}  // namespace

// ---- an image's own rows ----

ImageRows::ImageRows(const Image16 &image) : image_(image) {
  KORVEL_CHECK(image.empty() || (image.channels == 3 && image.channel_stride == 1 && image.column_stride == 3));
}

std::unique_ptr<RowReader> ImageRows::reader() const { return std::make_unique<ImageReader>(image_); }

// ---- a box turned upright ----

class StraightenedRows::Reader final : public RowReader {
 public:
  explicit Reader(const StraightenedRows &source) : source_(source), row_(source.columns_ * 3) {}

  const std::uint16_t *row(std::size_t y) override {
    const StraightenedRows &s = source_;
    if (s.box_.angle == 0.0f) return s.image_.pixel_ptr(s.box_.top + y, s.box_.left);
    const Image16 &image = s.image_;
    const float dy = static_cast<float>(y) + 0.5f - s.half_rows_;
    for (std::size_t x = 0; x < s.columns_; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - s.half_columns_;
      const float row = std::clamp(s.cy_ + dy * s.cs_ + dx * s.sn_ - 0.5f, 0.0f, s.last_row_);
      const float column = std::clamp(s.cx_ + dx * s.cs_ - dy * s.sn_ - 0.5f, 0.0f, s.last_column_);
      const auto y0 = static_cast<std::size_t>(row), x0 = static_cast<std::size_t>(column);
      const std::size_t y1 = std::min(y0 + 1, image.rows - 1), x1 = std::min(x0 + 1, image.columns - 1);
      const float fy = row - static_cast<float>(y0), fx = column - static_cast<float>(x0);
      // The two image rows from their first pixel: x0 and x1 are columns of
      // the image.
      mix_pixel(image.pixel_ptr(y0, 0), image.pixel_ptr(y1, 0), x0, x1, image.columns, fx, fy, &row_[x * 3]);
    }
    return row_.data();
  }

 private:
  const StraightenedRows &source_;
  std::vector<std::uint16_t> row_;
};

StraightenedRows::StraightenedRows(const Image16 &image, const SkewedBox &box)
    : image_(image), box_(box), rows_(box.bottom - box.top), columns_(box.right - box.left) {
  KORVEL_CHECK(box.top < box.bottom && box.bottom <= image.rows && box.left < box.right &&
               box.right <= image.columns);
  KORVEL_CHECK(image.channels == 3 && image.channel_stride == 1 && image.column_stride == 3);
  const float theta = box.angle * kDegreesToRadians;
  sn_ = std::sin(theta);
  cs_ = std::cos(theta);
  cy_ = static_cast<float>(box.top + box.bottom) / 2.0f;
  cx_ = static_cast<float>(box.left + box.right) / 2.0f;
  half_rows_ = static_cast<float>(rows_) / 2.0f;
  half_columns_ = static_cast<float>(columns_) / 2.0f;
  last_row_ = static_cast<float>(image.rows - 1);
  last_column_ = static_cast<float>(image.columns - 1);
}

std::unique_ptr<RowReader> StraightenedRows::reader() const { return std::make_unique<Reader>(*this); }

// ---- scaled to a new width ----

// Keeps the last two rows of the inner source it read: going down, each
// inner row is worked out once per run of rows.
class ScaledRows::Reader final : public RowReader {
 public:
  explicit Reader(const ScaledRows &source)
      : source_(source), inner_(source.inner_.reader()), row_(source.width_ * 3) {
    for (Kept &kept : kept_) kept.samples.resize(source.inner_.columns() * 3);
  }

  const std::uint16_t *row(std::size_t y) override {
    const ScaledRows &s = source_;
    const std::size_t inner_rows = s.inner_.rows(), inner_columns = s.inner_.columns();
    const float row = std::clamp((static_cast<float>(y) + 0.5f) * s.sy_ - 0.5f, 0.0f, s.last_row_);
    const auto y0 = static_cast<std::size_t>(row);
    const std::size_t y1 = std::min(y0 + 1, inner_rows - 1);
    const float fy = row - static_cast<float>(y0);
    const std::uint16_t *upper = inner_row(y0, y1);
    const std::uint16_t *lower = inner_row(y1, y0);
    for (std::size_t x = 0; x < s.width_; ++x) {
      const float column = std::clamp((static_cast<float>(x) + 0.5f) * s.sx_ - 0.5f, 0.0f, s.last_column_);
      const auto x0 = static_cast<std::size_t>(column);
      const std::size_t x1 = std::min(x0 + 1, inner_columns - 1);
      mix_pixel(upper, lower, x0, x1, inner_columns, column - static_cast<float>(x0), fy, &row_[x * 3]);
    }
    return row_.data();
  }

 private:
  struct Kept {
    std::size_t y = std::numeric_limits<std::size_t>::max();
    std::vector<std::uint16_t> samples;
  };

  // Inner row y, read unless kept; the row `also` needed stays kept.
  const std::uint16_t *inner_row(std::size_t y, std::size_t also) {
    for (const Kept &kept : kept_)
      if (kept.y == y) return kept.samples.data();
    Kept &spare = kept_[0].y == also ? kept_[1] : kept_[0];
    const std::uint16_t *read = inner_->row(y);
    std::memcpy(spare.samples.data(), read, spare.samples.size() * sizeof(std::uint16_t));
    spare.y = y;
    return spare.samples.data();
  }

  const ScaledRows &source_;
  std::unique_ptr<RowReader> inner_;
  std::array<Kept, 2> kept_;
  std::vector<std::uint16_t> row_;
};

ScaledRows::ScaledRows(const RowSource &inner, std::size_t width) : inner_(inner), width_(width) {
  KORVEL_CHECK(inner.rows() > 0 && inner.columns() > 0 && width > 0);
  const double rows_scaled = std::round(static_cast<double>(width) * static_cast<double>(inner.rows()) /
                                        static_cast<double>(inner.columns()));
  rows_ = std::max<std::size_t>(1, static_cast<std::size_t>(rows_scaled));
  sy_ = static_cast<float>(inner.rows()) / static_cast<float>(rows_);
  sx_ = static_cast<float>(inner.columns()) / static_cast<float>(width);
  last_row_ = static_cast<float>(inner.rows() - 1);
  last_column_ = static_cast<float>(inner.columns() - 1);
}

std::unique_ptr<RowReader> ScaledRows::reader() const { return std::make_unique<Reader>(*this); }

// ---- whole images ----

Image16 rows_image(const RowSource &source) {
  Image16 out = Image16::zeros(source.rows(), source.columns(), 3);
  const std::size_t samples = source.columns() * 3;
  for_each_row(source, source.rows(), [&](std::size_t y, const std::uint16_t *row) {
    std::memcpy(out.pixel_ptr(y, 0), row, samples * sizeof(std::uint16_t));
  });
  return out;
}

}  // namespace korvel
