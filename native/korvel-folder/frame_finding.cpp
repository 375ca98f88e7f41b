#include "frame_finding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "failure.h"
#include "pixel_edges.h"
#include "stats.h"
#include "upright_view.h"

namespace korvel {
namespace {

// The value at rank round((n − 1) × p) of a copy of `values`; 0 for none.
float rank_value(std::vector<float> values, double p) {
  if (values.empty()) return 0.0f;
  return percentile_by_rank(std::span<float>(values), p);
}

// How a line of the image reads: uniformly bright (even its darker samples
// are near the image's brightest level, and the line is flat), as bare film
// base is, or uniformly dark, as the film holder is.
struct LineKind {
  bool bright = false;
  bool dark = false;
};

LineKind line_kind(std::vector<float> line, float ref) {
  float p10 = 0.0f, p90 = 0.0f;
  if (!line.empty()) {
    p10 = percentile_by_rank(std::span<float>(line), 0.1);
    p90 = percentile_by_rank(std::span<float>(line), 0.9);
  }
  return {p10 > 0.72f * ref && p10 > 0.9f * p90, p90 < 0.06f * ref};
}

// The lines that bound the frame: the bright ones, and the dark ones that lie
// outside them. The holder is outside the film, so a dark line with film base
// on both sides of it is part of the picture: the dense negative of a bright
// sky or snow one or two stops over reads as dark as the holder in luminance.
std::vector<bool> edge_lines(const std::vector<LineKind> &kinds) {
  std::size_t first_bright = kinds.size(), last_bright = 0;
  for (std::size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i].bright) first_bright = std::min(first_bright, i), last_bright = i;
  std::vector<bool> edge(kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i)
    edge[i] = kinds[i].bright || (kinds[i].dark && (i < first_bright || i > last_bright));
  return edge;
}

// The longest run of lines that are not edges, the first of equal ones; the
// whole range when every line is an edge.
std::pair<std::size_t, std::size_t> longest_inner_run(const std::vector<bool> &edge) {
  std::size_t best_start = 0, best_length = 0, start = 0;
  for (std::size_t i = 0; i <= edge.size(); ++i) {
    if (i == edge.size() || edge[i]) {
      if (i - start > best_length) best_start = start, best_length = i - start;
      start = i + 1;
    }
  }
  if (best_length == 0) return {0, edge.size()};
  return {best_start, best_start + best_length};
}

// A bright line before `first` and another at or after `end`.
bool bright_on_both_sides(const std::vector<LineKind> &kinds, std::size_t first, std::size_t end) {
  const auto bright = [](const LineKind &k) { return k.bright; };
  const auto before = kinds.begin() + static_cast<std::ptrdiff_t>(first);
  const auto after = kinds.begin() + static_cast<std::ptrdiff_t>(end);
  return std::any_of(kinds.begin(), before, bright) && std::any_of(after, kinds.end(), bright);
}

// A turned box's edge at `v` pixels, placed on a whole pixel inside the
// frame: the first edge at or after v (`inward_up`) or the last at or before
// it, within 0 … limit. The placed edge is only good to about half a pixel
// and a frame under 400 lines keeps no fiftieth to hide the rest, so rounding
// to the nearest would lay a line of film base along half the frames' sides.
// A hundredth of a pixel is let pass, the single-precision error of a
// position on a whole pixel.
std::uint64_t inward_edge(float v, std::uint64_t limit, bool inward_up) {
  const float r = inward_up ? std::ceil(v - 0.01f) : std::floor(v + 0.01f);
  if (!(r > 0.0f)) return 0;
  if (r >= static_cast<float>(limit)) return limit;
  return std::min(static_cast<std::uint64_t>(r), limit);
}

// Every 8th position of the view (nearest sample of the full image, 0
// outside it): for a turned view, the small image turned back by the angle,
// floor(h/8) × floor(w/8).
Image16 straightened_small(const UprightView &view, std::ptrdiff_t channel_stride) {
  const std::size_t h8 = view.rows() / 8, w8 = view.columns() / 8;
  Image16 out = Image16::zeros(h8, w8, 3);
  for (std::size_t i = 0; i < h8; ++i)
    for (std::size_t j = 0; j < w8; ++j)
      if (const std::uint16_t *src = view.pixel(8 * i, 8 * j))
        for (std::size_t c = 0; c < 3; ++c) out.at(i, j, c) = src[static_cast<std::ptrdiff_t>(c) * channel_stride];
  return out;
}

// 1.0 where the value is above `level`, else 0.0.
FloatPlane bright_mask(const FloatPlane &values, float level) {
  FloatPlane mask{values.rows, values.columns, std::vector<float>(values.values.size())};
  for (std::size_t i = 0; i < mask.values.size(); ++i) mask.values[i] = values.values[i] > level ? 1.0f : 0.0f;
  return mask;
}

}  // namespace

float pixel_luminance(const std::uint16_t *pixel, std::ptrdiff_t channel_stride) {
  float sum = static_cast<float>(pixel[0]) + static_cast<float>(pixel[channel_stride]);
  sum += static_cast<float>(pixel[2 * channel_stride]);
  return sum / 3.0f;
}

std::size_t skew_sample_step(std::uint64_t h, std::uint64_t w) {
  const std::uint64_t longest = std::max(h, w);
  std::size_t step = 1;
  while (step < 8 && longest / (2 * step) >= 750) step *= 2;
  return step;
}

Image16 sampled(const Image16 &image, std::size_t step) {
  const std::size_t q = (image.rows + step - 1) / step, r = (image.columns + step - 1) / step;
  Image16 out = Image16::zeros(q, r, 3);
  for (std::size_t i = 0; i < q; ++i)
    for (std::size_t j = 0; j < r; ++j)
      for (std::size_t c = 0; c < 3; ++c) out.at(i, j, c) = image.at(step * i, step * j, c);
  return out;
}

Image16 small_image(const Image16 &image) { return sampled(image, 8); }

FloatPlane luminance(const Image16 &image) {
  FloatPlane plane{image.rows, image.columns, std::vector<float>(image.rows * image.columns)};
  for (std::size_t i = 0; i < image.rows; ++i)
    for (std::size_t j = 0; j < image.columns; ++j)
      plane.values[i * image.columns + j] = pixel_luminance(image.pixel_ptr(i, j), image.channel_stride);
  return plane;
}

float round_skew_angle(float angle) {
  if (std::fabs(angle) < 0.1f) return 0.0f;
  return std::round(angle * 20.0f) / 20.0f;
}

float skew_search(const FloatPlane &mask, float lo, float hi, float step) {
  const float steps = std::round((hi - lo) / step);
  if (steps < 0.0f || !(steps == steps)) return 0.0f;
  const auto n = static_cast<std::size_t>(steps);
  const std::size_t q = mask.rows, r = mask.columns;
  // Positions in the mask are counted in 32 bits, which the compiler runs
  // four at a time; a mask is a small image's luminance, far below that.
  KORVEL_CHECK(q * r < (std::size_t{1} << 31));
  const float fq = static_cast<float>(q), fr = static_cast<float>(r);
  const auto nr = static_cast<std::size_t>(2.0f * (0.425f * fq));
  const auto nc = static_cast<std::size_t>(2.0f * (0.425f * fr));
  const float centre_q = 0.425f * fq, centre_r = 0.425f * fr;
  const float half_q = fq / 2.0f, half_r = fr / 2.0f;
  const auto last_x = static_cast<std::int32_t>(r) - 2, last_y = static_cast<std::int32_t>(q) - 2;
  const auto stride = static_cast<std::int32_t>(r);
  const float *values = mask.values.data();

  // The angles are scored side by side, each on its own; the best is then
  // chosen in their order, as one after another would.
  std::vector<float> scores(n + 1);
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n + 1), [&](const tbb::blocked_range<std::size_t> &angles) {
    // Per angle, the part of each sample's position that depends on its
    // column alone; per row, where each sample falls and its weights, then
    // the samples, then the sums. Each value is worked out as one
    // expression would: the same operations in the same order, so the same
    // bits, with the loops free of the reads from the mask that kept the
    // compiler from running neighbouring samples side by side.
    std::vector<float> col(nc), row(nr), across_x(nc), across_y(nc), fx(nc), fy(nc), v(nc);
    std::vector<std::int32_t> at(nc);
    for (std::size_t i = angles.begin(); i != angles.end(); ++i) {
      const float a = lo + static_cast<float>(i) * step;
      const float sn = std::sin(a * kRadiansPerDegree), cs = std::cos(a * kRadiansPerDegree);
      for (std::size_t k = 0; k < nc; ++k) {
        const float dk = static_cast<float>(k) - centre_r;
        across_x[k] = half_r + cs * dk;
        across_y[k] = half_q + sn * dk;
      }
      std::fill(col.begin(), col.end(), 0.0f);
      for (std::size_t j = 0; j < nr; ++j) {
        const float dj = static_cast<float>(j) - centre_q;
        const float down_x = sn * dj, down_y = cs * dj;
        for (std::size_t k = 0; k < nc; ++k) {
          const float x = std::max(across_x[k] - down_x - 0.5f, 0.0f);
          const float y = std::max(across_y[k] + down_y - 0.5f, 0.0f);
          const std::int32_t x0 = std::min(static_cast<std::int32_t>(x), last_x);
          const std::int32_t y0 = std::min(static_cast<std::int32_t>(y), last_y);
          fx[k] = std::min(x - static_cast<float>(x0), 1.0f);
          fy[k] = std::min(y - static_cast<float>(y0), 1.0f);
          at[k] = y0 * stride + x0;
        }
        for (std::size_t k = 0; k < nc; ++k) {
          const float *p = values + at[k];
          const float gx = fx[k], gy = fy[k];
          v[k] = (1.0f - gy) * ((1.0f - gx) * p[0] + gx * p[1]) + gy * ((1.0f - gx) * p[r] + gx * p[r + 1]);
        }
        float sum = 0.0f;
        for (std::size_t k = 0; k < nc; ++k) {
          col[k] += v[k];
          sum += v[k];
        }
        row[j] = sum;
      }
      float score = 0.0f;
      const float fnr = static_cast<float>(nr), fnc = static_cast<float>(nc);
      for (std::size_t k = 1; k < nc; ++k) {
        const float d = (col[k] - col[k - 1]) / fnr;
        score += d * d;
      }
      for (std::size_t j = 1; j < nr; ++j) {
        const float d = (row[j] - row[j - 1]) / fnc;
        score += d * d;
      }
      scores[i] = score;
    }
  });
  float best_angle = 0.0f, best_score = -1.0f;
  bool have_best = false;
  for (std::size_t i = 0; i <= n; ++i) {
    const float a = lo + static_cast<float>(i) * step;
    const float score = scores[i];
    // Highest score; between equal scores the smaller |angle|, then the later one.
    if (!have_best || score > best_score || (score == best_score && std::fabs(a) <= std::fabs(best_angle))) {
      best_angle = a;
      best_score = score;
      have_best = true;
    }
  }
  return best_angle;
}

SmallBox find_box(const Image16 &small) {
  const std::size_t q = small.rows, r = small.columns;
  const FloatPlane lum = luminance(small);
  float ref = 1.0f;
  if (!lum.values.empty()) ref = std::max(rank_value(lum.values, 0.995), 1.0f);

  std::vector<LineKind> columns(r);
  std::vector<float> line;
  for (std::size_t c = 0; c < r; ++c) {
    line.clear();
    for (std::size_t i = 0; i < q; ++i) line.push_back(lum.at(i, c));
    columns[c] = line_kind(line, ref);
  }
  SmallBox box;
  box.ref = ref;
  std::tie(box.c0, box.c1) = longest_inner_run(edge_lines(columns));

  std::vector<LineKind> rows(q);
  for (std::size_t i = 0; i < q; ++i) {
    line.assign(lum.values.begin() + static_cast<std::ptrdiff_t>(i * r + box.c0),
                lum.values.begin() + static_cast<std::ptrdiff_t>(i * r + box.c1));
    rows[i] = line_kind(line, ref);
  }
  std::tie(box.r0, box.r1) = longest_inner_run(edge_lines(rows));

  // The bare film base: bright columns first, else bright rows of the box's columns.
  std::array<std::vector<float>, 3> samples;
  auto take = [&](std::size_t i, std::size_t j) {
    for (std::size_t ch = 0; ch < 3; ++ch) samples[ch].push_back(static_cast<float>(small.at(i, j, ch)));
  };
  for (std::size_t c = 0; c < r; ++c)
    if (columns[c].bright)
      for (std::size_t i = 0; i < q; ++i) take(i, c);
  if (samples[0].empty())
    for (std::size_t i = 0; i < q; ++i)
      if (rows[i].bright)
        for (std::size_t c = box.c0; c < box.c1; ++c) take(i, c);
  if (!samples[0].empty()) {
    box.found = true;
    for (std::size_t ch = 0; ch < 3; ++ch) box.base[ch] = rank_value(std::move(samples[ch]), 0.5);
  }

  box.surrounded = bright_on_both_sides(columns, box.c0, box.c1) || bright_on_both_sides(rows, box.r0, box.r1);

  const std::size_t dr = (box.r1 - box.r0) / 50, dc = (box.c1 - box.c0) / 50;
  box.row_inset = dr;
  box.column_inset = dc;
  box.r0 += dr;
  box.r1 -= dr;
  box.c0 += dc;
  box.c1 -= dc;
  return box;
}

SkewedBox clamp_frame_box(SkewedBox box, std::uint64_t h, std::uint64_t w) {
  auto clamp_span = [](std::uint64_t &lo, std::uint64_t &hi, std::uint64_t size) {
    lo = size < 16 ? std::min<std::uint64_t>(lo, 0) : std::min(lo, size - 16);
    const std::uint64_t lowest = lo + std::min<std::uint64_t>(16, size - lo);
    hi = std::clamp(hi, lowest, size);
  };
  clamp_span(box.top, box.bottom, h);
  clamp_span(box.left, box.right, w);
  box.angle = std::isnan(box.angle) ? 0.0f : std::clamp(box.angle, -45.0f, 45.0f);
  return box;
}

FoundFrame find_frame(const Image16 &image) { return find_frame(image, small_image(image)); }

FoundFrame find_frame(const Image16 &image, const Image16 &small) {
  const std::uint64_t h = image.rows, w = image.columns;
  const std::size_t q = small.rows, r = small.columns;
  float angle = 0.0f;
  if (q >= 16 && r >= 16) {
    const FloatPlane lum = luminance(small);
    const float ref = std::max(rank_value(lum.values, 0.995), 1.0f);
    // A smaller raw's skew is read on a finer sample than the small image.
    const std::size_t step = skew_sample_step(h, w);
    const FloatPlane mask = bright_mask(step == 8 ? lum : luminance(sampled(image, step)), 0.75f * ref);
    float bright = 0.0f;
    for (float v : mask.values) bright += v;
    const float f = bright / static_cast<float>(mask.values.size());
    if (f >= 0.01f && f <= 0.6f) {
      const float coarse = skew_search(mask, -4.0f, 4.0f, 0.25f);
      const float fine = skew_search(mask, coarse - 0.25f, coarse + 0.25f, 0.05f);
      angle = round_skew_angle(fine);
    }
  }

  FoundFrame found;
  SmallBox box;
  // The box is found on every 8th line, then each edge is placed to the
  // pixel where the full-resolution lines cross between film and picture,
  // and the fiftieth is taken off again in pixels.
  if (angle == 0.0f) {
    box = find_box(small);
    const GridBox edges = pixel_edges(UprightView(image, 0.0f), box);
    const std::uint64_t dr = 8 * box.row_inset, dc = 8 * box.column_inset;
    found.box.top = std::min<std::uint64_t>(edges.top + dr, h);
    found.box.bottom = std::max<std::uint64_t>(std::min<std::uint64_t>(edges.bottom - std::min(dr, edges.bottom), h),
                                               found.box.top + 1);
    found.box.left = std::min<std::uint64_t>(edges.left + dc, w);
    found.box.right = std::max<std::uint64_t>(std::min<std::uint64_t>(edges.right - std::min(dc, edges.right), w),
                                              found.box.left + 1);
    found.box.angle = 0.0f;
  } else {
    const UprightView view(image, angle);
    box = find_box(straightened_small(view, image.channel_stride));
    const GridBox edges = pixel_edges(view, box);
    // Grid position n lies n + 4 − 4 × (lines ÷ 8) from the grid's centre
    // (its sample's centre) and reads the pixel its turned point falls in:
    // the first line that reads picture (or film again) lies up to a pixel
    // past where the edge crosses, so the edge is put half a pixel before it.
    const float half_columns = 4.0f * static_cast<float>(view.columns() / 8);
    const float half_rows = 4.0f * static_cast<float>(view.rows() / 8);
    const float left = static_cast<float>(edges.left), right = static_cast<float>(edges.right);
    const float top = static_cast<float>(edges.top), bottom = static_cast<float>(edges.bottom);
    const UprightView::Point centre =
        view.image_point((left + right) / 2.0f + 3.5f - half_columns, (top + bottom) / 2.0f + 3.5f - half_rows);
    const float hh = (bottom - top) * 0.5f - 8.0f * static_cast<float>(box.row_inset);
    const float hw = (right - left) * 0.5f - 8.0f * static_cast<float>(box.column_inset);
    SkewedBox turned{inward_edge(centre.y - hh, h, true), inward_edge(centre.y + hh, h, false),
                     inward_edge(centre.x - hw, w, true), inward_edge(centre.x + hw, w, false), angle};
    found.box = clamp_frame_box(turned, h, w);
  }
  if (box.found) found.base = box.base;
  found.surrounded = box.surrounded;
  return found;
}

}  // namespace korvel
