#include "ribbon.h"

#include <fcntl.h>
#include <unistd.h>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <semaphore>
#include <span>
#include <string>

#include "c_strings.h"
#include "density.h"
#include "failure.h"
#include "frame_ops.h"
#include "image_pool.h"
#include "npy.h"
#include "ratio_crowd.h"
#include "wide_loops.h"
#include "raw_decode.h"
#include "row_source.h"
#include "stats.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kWriteBuffer = 4 * 1024 * 1024;  // bytes
// Samples per write: twice the buffer's bytes, so that a frame's rows go to
// the file straight from its block, past the buffer.
constexpr std::size_t kWriteRun = kWriteBuffer;

}  // namespace

// ---- geometry ----

RibbonLayout ribbon_layout(const std::vector<Scan> &scans, const std::vector<SkewedBox> &crops) {
  KORVEL_CHECK(scans.size() == crops.size());
  RibbonLayout layout;
  layout.frames.reserve(crops.size());
  for (std::size_t i = 0; i < crops.size(); ++i) {
    RibbonFrame frame;
    frame.box = clamp_frame_box(crops[i], scans[i].h, scans[i].w);
    const std::uint64_t across = frame.box.right - frame.box.left, down = frame.box.bottom - frame.box.top;
    frame.turned = across * 11 < down * 10;
    layout.width = std::max(layout.width, frame.turned ? down : across);
    layout.frames.push_back(frame);
  }
  for (RibbonFrame &frame : layout.frames) {
    const std::uint64_t across = frame.box.right - frame.box.left, down = frame.box.bottom - frame.box.top;
    const std::uint64_t long_side = frame.turned ? down : across;
    frame.length = frame.turned ? across : down;
    if (long_side != layout.width) {
      const double scaled = std::round(static_cast<double>(frame.length) * static_cast<double>(layout.width) /
                                       static_cast<double>(long_side));
      frame.length = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(scaled));
    }
    layout.extents.push_back({layout.length, layout.length + frame.length});
    layout.length += frame.length;
  }
  return layout;
}

// ---- statistics ----

namespace {

// A camera raw's gain per channel (see camera_channel_gain).
constexpr std::array<float, 3> kCameraGain{1.3f, 1.0f, 1.0f};
// The neutral axis is fitted to the samples within these reaches of it in
// turn (densities), when there are at least this many of them over at least
// this variance of mean density.
constexpr std::array<float, 3> kAxisReaches{0.08f, 0.04f, 0.02f};
constexpr double kLeastAxisSamples = 500;
constexpr double kLeastAxisVariance = 0.1 * 0.1;
// A reach is read again at most this many times, until no slope moves by
// more than kAxisSettled.
constexpr int kAxisRounds = 50;
constexpr float kAxisSettled = 1e-5f;
// The fit starts from the line of the ratios the film's greys share: each
// channel's density over the channels' mean, the film base being density 0
// (`RatioCrowd`). From the line of equal channels a lone frame of one colour
// (a sky, a skin close-up) drew the fit to its colour, which lies near that
// line and outnumbers the greys. The ratios are counted within this reach of
// even in cells of this size, over samples at least this dense, and the
// crowd needs at least this many samples, their densities as spread as the
// fit's. The reach takes in the greys of a camera that sees some of every
// dye: its red channel sees the fewest of the other layers, and its greys'
// red lies up to 0.21 below even for the scene set's films (0.33 where no
// red sees the others), at the edge of a reach of 0.2.
constexpr float kAxisRatioReach = 0.4f;
constexpr float kAxisRatioCell = 0.01f;
constexpr float kAxisLeastDensity = 0.15f;
constexpr double kLeastCrowdSamples = 100;

}  // namespace

std::optional<std::array<float, 3>> common_linear_base(const std::vector<Scan> &scans) {
  std::array<std::vector<float>, 3> values;
  for (const Scan &scan : scans) {
    if (scan.camera) continue;
    for (std::size_t c = 0; c < 3; ++c) values[c].push_back(scan.base[c]);
  }
  if (values[0].empty()) return std::nullopt;
  std::array<float, 3> base{};
  for (std::size_t c = 0; c < 3; ++c) base[c] = percentile_by_rank(values[c], 0.5);
  return base;
}

namespace {

// The densities of one camera raw's sample within its frame, each channel
// against its own base, and their means.
struct FrameDensities {
  std::array<std::vector<float>, 3> densities;
  std::vector<float> means;
};

FrameDensities frame_densities(const Scan &scan, const RibbonFrame &frame) {
  FrameDensities out;
  if (!scan.camera) return out;
  const NpyArray sample = read_npy(scan.npy_path);
  if (sample.shape.size() != 3 || sample.shape[2] < 3) {
    throw Failure(path_text(scan.npy_path) + ": not a sample of three channels");
  }
  const std::uint64_t n = sample.shape[0], m = sample.shape[1], channels = sample.shape[2];
  if (n == 0 || m == 0) return out;
  const SkewedBox &box = frame.box;
  const std::uint64_t r0 = std::min(box.top / 8, n - 1);
  const std::uint64_t r1 = std::max(std::min(box.bottom / 8, n - 1), r0 + 1);
  const std::uint64_t c0 = std::min(box.left / 8, m - 1);
  const std::uint64_t c1 = std::max(std::min(box.right / 8, m - 1), c0 + 1);
  const std::array<std::vector<float>, 3> lut = {density_against_base(scan.base[0]), density_against_base(scan.base[1]),
                                                 density_against_base(scan.base[2])};
  const std::size_t count = (r1 - r0) * (c1 - c0);
  for (std::vector<float> &d : out.densities) d.reserve(count);
  out.means.reserve(count);
  for (std::uint64_t r = r0; r < r1; ++r) {
    for (std::uint64_t c = c0; c < c1; ++c) {
      const std::uint16_t *v = &sample.samples[(r * m + c) * channels];
      const float d0 = lut[0][v[0]], d1 = lut[1][v[1]], d2 = lut[2][v[2]];
      out.densities[0].push_back(d0);
      out.densities[1].push_back(d1);
      out.densities[2].push_back(d2);
      out.means.push_back((d0 + d1 + d2) / 3.0f);
    }
  }
  return out;
}

}  // namespace

CameraStatistics camera_statistics(const std::vector<Scan> &scans, const std::vector<RibbonFrame> &frames) {
  KORVEL_CHECK(scans.size() == frames.size());
  // The frames' samples are read side by side and joined in frame order,
  // so every figure below sees them as one after the other.
  std::vector<FrameDensities> read(scans.size());
  tbb::parallel_for(std::size_t{0}, scans.size(),
                    [&](std::size_t i) { read[i] = frame_densities(scans[i], frames[i]); });
  std::size_t total = 0;
  for (const FrameDensities &frame : read) total += frame.means.size();
  // Each frame's values go as soon as they are joined: the whole reserve is
  // touched only as they come in, so the roll's values are held about once.
  std::array<std::vector<float>, 3> densities;
  std::vector<float> means;
  for (std::vector<float> &d : densities) d.reserve(total);
  means.reserve(total);
  for (FrameDensities &frame : read) {
    for (std::size_t c = 0; c < 3; ++c)
      densities[c].insert(densities[c].end(), frame.densities[c].begin(), frame.densities[c].end());
    means.insert(means.end(), frame.means.begin(), frame.means.end());
    frame = FrameDensities();
  }
  std::array<std::vector<float>, 3> raised = densities;
  for (float &d : raised[0]) d *= kCameraGain[0];
  // The medians, the top of the means and the axis each read values of
  // their own: they run side by side, the axis's fit being the longest.
  CameraStatistics stats;
  float top = 1.0f;
  CameraStatistics axis;
  tbb::parallel_invoke(
      [&] { fit_neutral_axis(raised, axis); },
      [&] {
        if (means.empty()) return;
        stats.mean_reference = percentile_by_rank(means, 0.5);
        top = percentile_by_rank(means, 0.995);
      },
      [&] {
        tbb::parallel_for(std::size_t{0}, std::size_t{3}, [&](std::size_t c) {
          stats.reference[c] = densities[c].empty() ? 0.0f : percentile_by_rank(densities[c], 0.5);
        });
      });
  stats.spread = top - stats.mean_reference;
  stats.axis_offset = axis.axis_offset;
  stats.axis_slope = axis.axis_slope;
  return stats;
}

namespace {

// Each sample's mean density, the level every step of the fit reads.
KORVEL_WIDE_LOOP std::vector<float> mean_densities(const std::array<std::vector<float>, 3> &densities,
                                                  std::size_t count) {
  std::vector<float> means(count);
  const float *d0 = densities[0].data(), *d1 = densities[1].data(), *d2 = densities[2].data();
  for (std::size_t i = 0; i < count; ++i) means[i] = (d0[i] + d1[i] + d2[i]) / 3.0f;
  return means;
}

// The ratios of a run of samples, those below kAxisLeastDensity left out
// and the rest kept in order.
struct CrowdRun {
  static constexpr std::size_t kLength = 1024;
  std::array<float, kLength> red, blue, level;
  std::size_t count = 0;
};

// The slopes of the line through the film base where the samples' ratios
// crowd (see kAxisRatioReach); none when too few share any.
std::optional<std::array<float, 3>> crowded_axis_slopes(const std::array<std::vector<float>, 3> &densities,
                                                        const std::vector<float> &means) {
  RatioCrowd crowd(kAxisRatioReach, kAxisRatioCell);
  CrowdRun run;
  for (std::size_t i0 = 0; i0 < means.size(); i0 += CrowdRun::kLength) {
    const std::size_t end = std::min(means.size(), i0 + CrowdRun::kLength);
    run.count = 0;
    for (std::size_t i = i0; i < end; ++i) {
      const float l = means[i];
      if (!(l >= kAxisLeastDensity)) continue;
      run.red[run.count] = densities[0][i] / l - 1.0f;
      run.blue[run.count] = densities[2][i] / l - 1.0f;
      run.level[run.count] = l;
      ++run.count;
    }
    crowd.add_all({run.red.data(), run.count}, {run.blue.data(), run.count}, {run.level.data(), run.count});
  }
  const std::optional<std::array<float, 2>> ratios = crowd.densest(kLeastCrowdSamples, std::sqrt(kLeastAxisVariance));
  if (!ratios) return std::nullopt;
  const auto [red, blue] = *ratios;
  return std::array<float, 3>{1.0f + red, 1.0f - red - blue, 1.0f + blue};
}

// What one round of the fit sums over the samples near the line.
struct AxisSums {
  double n = 0, sl = 0, sll = 0;
  std::array<double, 3> sld{};
};

// The sums over the samples within `reach` of the line in every channel,
// in the samples' order. Each run's nearness is found a vector at a time;
// the sums then take every sample, a sample that is not near adding 0,
// which leaves a sum as it was, so that they run without a branch.
KORVEL_WIDE_LOOP AxisSums near_axis_sums(const std::array<std::vector<float>, 3> &densities,
                                         const std::vector<float> &means, const std::array<float, 3> &offset,
                                         const std::array<float, 3> &slope, float reach) {
  AxisSums sums;
  constexpr std::size_t kRun = 1024;
  std::array<std::uint8_t, kRun> near;
  const float *d0 = densities[0].data(), *d1 = densities[1].data(), *d2 = densities[2].data();
  const float *l = means.data();
  for (std::size_t x0 = 0; x0 < means.size(); x0 += kRun) {
    const std::size_t m = std::min(kRun, means.size() - x0);
    for (std::size_t x = 0; x < m; ++x) {
      const std::size_t i = x0 + x;
      const bool n0 = std::abs(d0[i] - (offset[0] + slope[0] * l[i])) <= reach;
      const bool n1 = std::abs(d1[i] - (offset[1] + slope[1] * l[i])) <= reach;
      const bool n2 = std::abs(d2[i] - (offset[2] + slope[2] * l[i])) <= reach;
      near[x] = n0 & n1 & n2;
    }
    for (std::size_t x = 0; x < m; ++x) {
      const std::size_t i = x0 + x;
      const bool in = near[x] != 0;
      const double level = l[i];
      sums.n += in ? 1.0 : 0.0;
      sums.sl += in ? level : 0.0;
      sums.sll += in ? level * l[i] : 0.0;
      sums.sld[0] += in ? level * d0[i] : 0.0;
      sums.sld[1] += in ? level * d1[i] : 0.0;
      sums.sld[2] += in ? level * d2[i] : 0.0;
    }
  }
  return sums;
}

}  // namespace

void fit_neutral_axis(const std::array<std::vector<float>, 3> &densities, CameraStatistics &stats) {
  const std::size_t count = std::min({densities[0].size(), densities[1].size(), densities[2].size()});
  const std::vector<float> means = mean_densities(densities, count);
  std::array<float, 3> offset{0.0f, 0.0f, 0.0f}, slope{1.0f, 1.0f, 1.0f};
  const std::optional<std::array<float, 3>> crowd = crowded_axis_slopes(densities, means);
  if (crowd) slope = *crowd;
  // From the greys' crowd the fit reads the narrower reaches only: the
  // widest takes in the colours of a subject near the greys and is drawn
  // to them (a lone skin close-up's axis came out 0.1 off in red).
  const std::span<const float> reaches = std::span<const float>(kAxisReaches).subspan(crowd ? 1 : 0);
  // A narrower reach that finds too few samples, or samples of too narrow a
  // range, keeps the line the wider one found: it knows no better line.
  bool found_line = crowd.has_value(), enough = true;
  for (float reach : reaches) {
    if (!enough) break;
    // Each reach is read again from the line it gave until the line stays:
    // read once from a line that lies off the greys, a reach keeps the
    // samples near that line and loses the greys beyond it.
    for (int round = 0; round < kAxisRounds; ++round) {
      const AxisSums sums = near_axis_sums(densities, means, offset, slope, reach);
      const double n = sums.n;
      enough = n >= kLeastAxisSamples;
      if (!enough) break;
      const double mean = sums.sl / n, variance = sums.sll / n - mean * mean;
      enough = variance >= kLeastAxisVariance;
      if (!enough) break;
      // Through the film base: bare base (density 0 in every channel) stays
      // neutral, as the framing step's balance takes it to be.
      float moved = 0.0f;
      for (std::size_t c = 0; c < 3; ++c) {
        const float fitted = static_cast<float>(sums.sld[c] / sums.sll);
        moved = std::max(moved, std::abs(fitted - slope[c]));
        slope[c] = fitted;
      }
      found_line = true;
      if (moved < kAxisSettled) break;
    }
  }
  if (!found_line) return;
  stats.axis_offset = offset;
  stats.axis_slope = slope;
}

// ---- conversion ----

namespace {

// Inlined into the wide loop of a run of pixels as well as called alone.
[[gnu::always_inline]] inline std::array<float, 3> shaped_camera_density(const std::array<float, 3> &d,
                                                                         const CameraStatistics &stats) {
  // The single-precision value of 1 − 1.2.
  const float ease_tone = 1.0f - 1.2f;
  const float k = std::isnan(stats.spread) ? 0.05f : std::max(stats.spread, 0.05f);
  const float mref = stats.mean_reference;
  const float l = (d[0] + d[1] + d[2]) / 3.0f;
  const float delta = l - mref;
  const float x = std::min(delta, k);
  // Both tones are made, the choice a select, so that a run of pixels
  // shapes a vector at a time.
  const float eased = 1.2f * mref + 1.2f * x + ease_tone * (x * x) / (2.0f * k) + (delta - x);
  const float new_l = l <= mref ? 1.2f * l : eased;
  // Only the tone is shaped: a pixel keeps its departure from the grey of
  // its density. Raised with the tone and by 1.3 besides (1.56 in the
  // shadows, easing to 1 above the reference), the departures printed every
  // colour of a camera's raws 1.3 to 1.45 times as strong as the same film's
  // linear raws, and 1.6 to 2 times the scene's.
  std::array<float, 3> out{};
  for (std::size_t c = 0; c < 3; ++c) {
    const float offset = stats.axis_offset[c], slope = stats.axis_slope[c];
    out[c] = offset + slope * new_l + (d[c] - (offset + slope * l));
  }
  return out;
}

}  // namespace

std::array<float, 3> shape_camera_density(const std::array<float, 3> &d, const CameraStatistics &stats) {
  return shaped_camera_density(d, stats);
}

std::uint16_t ribbon_value(float density, std::size_t channel) {
  const float count = kScanBlackOffset + std::pow(10.0f, -density) * (kRibbonFilmBase[channel] - kScanBlackOffset);
  if (std::isnan(count)) return 0;
  return static_cast<std::uint16_t>(std::min(count, 65535.0f));
}

namespace {

// 10^−d in double, to some 1e-11 of itself for |d| below 30: 2^t for
// t = −d·log2 10, the power of two of t's nearest whole number times a
// series for the rest (|f| ≤ 0.5, whose tenth term is under 1e-11). That
// is far inside the reach `ribbon_values` allows for the single-precision
// count (2^−22, some 2e-7), and four terms fewer than the double's own
// precision would need.
// Written without library calls or branches so that a run of them
// vectorises; outside that range the result means nothing and the caller
// does not use it.
[[gnu::always_inline]] inline double power_of_ten_below(float d) {
  const double t = -static_cast<double>(d) * 3.321928094887362347870319429489390;
  // Adding 1.5·2^52 rounds t to a whole number (to nearest), which then
  // sits in the low bits; unsigned arithmetic, so that the bits of a t out
  // of range wrap instead of overflowing.
  constexpr double kRound = 6755399441055744.0;
  const double shifted = t + kRound;
  const double whole = shifted - kRound;
  const std::uint64_t n = std::bit_cast<std::uint64_t>(shifted) - std::bit_cast<std::uint64_t>(kRound);
  const double scale = std::bit_cast<double>((n + 1023) << 52);
  const double x = (t - whole) * 0.693147180559945309417232121458176568;
  // e^x to the term x^9 / 9!, by Horner's rule.
  double series = 1.0 / 362880.0;
  series = series * x + 1.0 / 40320.0;
  series = series * x + 1.0 / 5040.0;
  series = series * x + 1.0 / 720.0;
  series = series * x + 1.0 / 120.0;
  series = series * x + 1.0 / 24.0;
  series = series * x + 1.0 / 6.0;
  series = series * x + 0.5;
  series = series * x + 1.0;
  series = series * x + 1.0;
  return series * scale;
}

}  // namespace

KORVEL_WIDE_LOOP void ribbon_values(const float *density, std::size_t count, std::size_t channel,
                                    std::uint16_t *out) {
  // The count each density gives, in double, a run at a time.
  constexpr std::size_t kRun = 256;
  std::array<double, kRun> near;
  std::array<std::int32_t, kRun> whole;
  const double film = static_cast<double>(kRibbonFilmBase[channel] - kScanBlackOffset);
  for (std::size_t x0 = 0; x0 < count; x0 += kRun) {
    const std::size_t m = std::min(kRun, count - x0);
    const float *d = density + x0;
    std::uint16_t *values = out + x0;
    // `ribbon_value`'s count is the single-precision power (within 0.82 of
    // its last place, the library's bound) through two single-precision
    // steps: within 2^−22 of itself of the double count. Where a count lies
    // twice that far from a whole number, its whole part is the sample;
    // the few nearer one (some 4 in 100 at the film base, fewer below)
    // take `ribbon_value` itself, in a pass of their own (marked -1) so
    // that the others run without a call or a branch, a vector at a time.
    for (std::size_t x = 0; x < m; ++x) near[x] = kScanBlackOffset + power_of_ten_below(d[x]) * film;
    for (std::size_t x = 0; x < m; ++x) {
      const double reach = near[x] * 0x1p-21;
      const double low = std::floor(near[x] - reach), high = std::floor(near[x] + reach);
      const bool sure = (std::abs(d[x]) < 30.0f) & (low == high) & (high < 65535.0);
      whole[x] = sure ? static_cast<std::int32_t>(high) : -1;
    }
    for (std::size_t x = 0; x < m; ++x) values[x] = static_cast<std::uint16_t>(whole[x]);
    for (std::size_t x = 0; x < m; ++x)
      if (whole[x] < 0) values[x] = ribbon_value(d[x], channel);
  }
}

// A camera's broad red filter sees the cyan dye at about three quarters of
// the density a scanner reads; the red density is raised by 1.3 about the
// film base. Raised about the roll's median density instead, the red base
// would move by 0.3 of that median.
float camera_channel_gain(const RibbonConversion &conversion, std::size_t channel) {
  return conversion.camera ? kCameraGain[channel] : 1.0f;
}

std::vector<float> channel_densities(const RibbonConversion &conversion, std::size_t channel) {
  const float gain = camera_channel_gain(conversion, channel);
  std::vector<float> lut = density_against_base(conversion.base[channel]);
  for (float &d : lut) d *= gain;
  return lut;
}

std::array<std::uint16_t, 3> ribbon_pixel(const std::array<std::uint16_t, 3> &v, const RibbonConversion &conversion) {
  std::array<float, 3> d{};
  for (std::size_t c = 0; c < 3; ++c) {
    const float density = std::log10(std::max(conversion.base[c], 1.0f) / std::max(static_cast<float>(v[c]), 1.0f));
    d[c] = camera_channel_gain(conversion, c) * density;
  }
  if (conversion.camera) d = shape_camera_density(d, conversion.stats);
  return {ribbon_value(d[0], 0), ribbon_value(d[1], 1), ribbon_value(d[2], 2)};
}

// ---- frame images ----

Image16 straighten_frame(const Image16 &image, const SkewedBox &box) {
  return rows_image(StraightenedRows(image, box));
}

Image16 turn_quarter_clockwise(const Image16 &image) {
  const std::size_t rows = image.rows, columns = image.columns;
  Image16 out = Image16::zeros(columns, rows, 3);
  parallel_rows(columns, [&](std::size_t a) {
    for (std::size_t b = 0; b < rows; ++b)
      for (std::size_t c = 0; c < 3; ++c) out.at(a, b, c) = image.at(rows - 1 - b, a, c);
  });
  return out;
}

Image16 scale_to_width(const Image16 &image, std::uint64_t width) {
  KORVEL_CHECK(!image.empty() && width > 0);
  const ImageRows rows(image);
  return rows_image(ScaledRows(rows, static_cast<std::size_t>(width)));
}

// ---- the ribbon file ----

RibbonFile::~RibbonFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::shared_ptr<const MappedFile> map_ribbon_file(const RibbonFile &file) {
  return MappedFile::map(file.fd(), path_text(file.path()));
}

// ---- making the ribbon ----

RibbonJob plan_ribbon(const std::vector<Scan> &scans, const std::vector<SkewedBox> &crops) {
  RibbonJob job{scans, ribbon_layout(scans, crops), {}};
  const std::optional<std::array<float, 3>> common = common_linear_base(scans);
  const bool any_camera = std::any_of(scans.begin(), scans.end(), [](const Scan &s) { return s.camera; });
  const CameraStatistics stats = any_camera ? camera_statistics(scans, job.layout.frames) : CameraStatistics{};
  for (const Scan &scan : scans) {
    RibbonConversion conversion;
    conversion.camera = scan.camera;
    conversion.base = scan.camera ? scan.base : common.value_or(scan.base);
    conversion.stats = stats;
    job.conversions.push_back(conversion);
  }
  return job;
}

namespace {

// A run of camera pixels' densities, one array per channel, shaped in place.
KORVEL_WIDE_LOOP void shape_camera_run(const std::array<float *, 3> &densities, std::size_t count,
                                       const CameraStatistics &stats) {
  float *const d0 = densities[0], *const d1 = densities[1], *const d2 = densities[2];
  for (std::size_t x = 0; x < count; ++x) {
    const auto d = shaped_camera_density({d0[x], d1[x], d2[x]}, stats);
    d0[x] = d[0];
    d1[x] = d[1];
    d2[x] = d[2];
  }
}

// Runs `work` on the job's row pool, or right here without one.
template <typename Work>
auto on_row_pool(const RibbonJob &job, Work &&work) {
  if (job.row_pool == nullptr) return work();
  return job.row_pool->execute(std::forward<Work>(work));
}

// The rows of a source converted into `block`, a compact block of its
// ribbon rows (length × width × 3, width at most the source's) whatever its
// samples were; rows past the source's end become 0.
Image16 convert_rows(const RowSource &source, const RibbonConversion &conversion, Image16 block) {
  const std::size_t length = block.rows, width = block.columns;
  KORVEL_CHECK(width <= source.columns() || source.rows() == 0);
  const std::size_t rows = std::min<std::size_t>(length, source.rows());
  std::fill(block.pixel_ptr(rows, 0), block.data + length * width * 3, std::uint16_t{0});
  // Before the camera shaping each channel's density depends on its own
  // sample alone: one table per channel holds them all.
  const std::array<std::vector<float>, 3> density = {
      channel_densities(conversion, 0), channel_densities(conversion, 1), channel_densities(conversion, 2)};
  if (conversion.camera) {
    // The shaped densities of a run of pixels, channel by channel, and
    // their ribbon values.
    constexpr std::size_t kRun = 512;
    const std::array<const float *, 3> tables = {density[0].data(), density[1].data(), density[2].data()};
    for_each_row(source, rows, [&](std::size_t y, const std::uint16_t *v) {
      std::uint16_t *target = block.pixel_ptr(y, 0);
      std::array<std::array<float, kRun>, 3> shaped;
      std::array<std::array<std::uint16_t, kRun>, 3> values;
      for (std::size_t x0 = 0; x0 < width; x0 += kRun) {
        const std::size_t m = std::min(kRun, width - x0);
        for (std::size_t x = 0; x < m; ++x)
          for (std::size_t c = 0; c < 3; ++c) shaped[c][x] = tables[c][v[(x0 + x) * 3 + c]];
        shape_camera_run({shaped[0].data(), shaped[1].data(), shaped[2].data()}, m, conversion.stats);
        for (std::size_t c = 0; c < 3; ++c) ribbon_values(shaped[c].data(), m, c, values[c].data());
        for (std::size_t x = 0; x < m; ++x)
          for (std::size_t c = 0; c < 3; ++c) target[(x0 + x) * 3 + c] = values[c][x];
      }
    });
  } else {
    // Without the shaping the whole conversion is a table per channel.
    std::array<std::vector<std::uint16_t>, 3> table;
    for (std::size_t c = 0; c < 3; ++c) {
      table[c].resize(kLut16Length);
      for (std::size_t v = 0; v < kLut16Length; ++v) table[c][v] = ribbon_value(density[c][v], c);
    }
    for_each_row(source, rows, [&](std::size_t y, const std::uint16_t *v) {
      std::uint16_t *target = block.pixel_ptr(y, 0);
      for (std::size_t x = 0; x < width; ++x, v += 3, target += 3)
        for (std::size_t c = 0; c < 3; ++c) target[c] = table[c][v[c]];
    });
  }
  return block;
}

// A source converted into the block, scaled to the block's width first where
// it is not that wide.
Image16 convert_at_width(const RowSource &source, const RibbonConversion &conversion, Image16 block) {
  if (source.columns() == block.columns) return convert_rows(source, conversion, std::move(block));
  return convert_rows(ScaledRows(source, block.columns), conversion, std::move(block));
}

}  // namespace

Image16 convert_frame(const Image16 &image, const RibbonConversion &conversion, std::size_t length,
                      std::size_t width) {
  return convert_rows(ImageRows(image), conversion, Image16::zeros(length, width, 3));
}

Image16 convert_upright_frame(const Image16 &image, const SkewedBox &box, const RibbonConversion &conversion,
                              std::size_t length, std::size_t width) {
  return convert_at_width(StraightenedRows(image, box), conversion, Image16::zeros(length, width, 3));
}

namespace {

// A block for a frame's ribbon rows, from the job's pool where it has one.
Image16 ribbon_block(const RibbonJob &job, std::size_t length) {
  const std::size_t width = job.layout.width;
  return job.blocks != nullptr ? job.blocks->take(length, width, 3) : Image16::zeros(length, width, 3);
}

}  // namespace

Image16 render_ribbon_frame(const RibbonJob &job, std::size_t i) {
  const Scan &scan = job.scans[i];
  const RibbonFrame &frame = job.layout.frames[i];
  std::optional<Image16> full = scan.decoded ? scan.decoded->image_if_unchanged(scan.path) : std::nullopt;
  if (!full) full = raw_folder_decode_raw(scan.path).image;
  if (full->rows != scan.h || full->columns != scan.w) {
    throw Failure(path_text(scan.path) + ": changed since the folder was opened");
  }
  const std::size_t length = frame.length;
  // A frame that needs no turn is straightened, scaled and converted in one
  // pass, without holding it between the steps.
  if (!frame.turned) {
    return on_row_pool(job, [&] {
      return convert_at_width(StraightenedRows(*full, frame.box), job.conversions[i], ribbon_block(job, length));
    });
  }
  Image16 image = on_row_pool(job, [&] { return straighten_frame(*full, frame.box); });
  full.reset();  // the full-size image goes before the next steps
  return on_row_pool(job, [&] {
    image = turn_quarter_clockwise(image);
    return convert_at_width(ImageRows(image), job.conversions[i], ribbon_block(job, length));
  });
}

namespace {

// A fresh name beside the ribbon for the file being written.
fs::path fresh_ribbon_name(const fs::path &ribbon_path) {
  static std::atomic<std::uint64_t> counter{0};
  fs::path name = ribbon_path;
  // Piece by piece: at -O3 the compiler takes the chain of concatenated
  // temporaries for an overlapping copy and warns.
  name += ".";
  name += std::to_string(::getpid());
  name += "-";
  name += std::to_string(++counter);
  name += ".part";
  return name;
}

// The writer's failures name the file being written; the user knows it as
// the ribbon.
[[noreturn]] void fail_as_ribbon(const Failure &failure, const fs::path &written, const fs::path &ribbon_path) {
  std::string text = failure.what();
  const std::string prefix = path_text(written) + ": ";
  if (text.starts_with(prefix)) text = path_text(ribbon_path) + ": " + text.substr(prefix.size());
  throw Failure(text);
}

// Removes the part-written file unless it was renamed into place.
struct PartFile {
  fs::path path;
  bool kept = false;
  ~PartFile() {
    if (!kept) ::unlink(path.c_str());
  }
};

void write_rows(NpyWriter &writer, const Image16 &block) {
  KORVEL_CHECK(block.is_compact());
  const std::size_t total = block.rows * block.columns * block.channels;
  for (std::size_t at = 0; at < total; at += kWriteRun)
    writer.write({block.data + at, std::min(kWriteRun, total - at)});
}

}  // namespace

RibbonCut make_ribbon(const std::vector<Scan> &scans, const std::vector<SkewedBox> &crops,
                      const fs::path &ribbon_path, const StepReport &progress) {
  if (crops.size() != scans.size()) {
    throw Failure(std::to_string(crops.size()) + " boxes for " + std::to_string(scans.size()) + " scans");
  }
  RibbonJob job = plan_ribbon(scans, crops);
  tbb::task_arena caller_pool(tbb::task_arena::attach{});
  job.row_pool = &caller_pool;
  // The frames in hand take turns with the same few blocks, each big enough
  // for the longest frame.
  std::uint64_t longest = 0;
  for (const RibbonFrame &frame : job.layout.frames) longest = std::max(longest, frame.length);
  ImagePool blocks(static_cast<std::size_t>(longest) * job.layout.width * 3);
  job.blocks = &blocks;
  const std::size_t n = scans.size();

  PartFile part{fresh_ribbon_name(ribbon_path)};
  std::shared_ptr<const RibbonFile> file;
  try {
    NpyWriter writer(part.path, {job.layout.length, job.layout.width, 3}, kWriteBuffer);
    // Frames are made two at a time (each holds a full-size image), and
    // written in order while the next ones are made; a failure stops the
    // writing at the first failed frame.
    struct Block {
      Image16 image;
      std::exception_ptr failure;
    };
    constexpr std::size_t kMakers = 2, kInHand = 3;
    std::counting_semaphore<kMakers> makers(kMakers);
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::size_t next = 0;
    tbb::parallel_pipeline(
        kInHand,
        tbb::make_filter<void, std::size_t>(
            tbb::filter_mode::serial_in_order,
            [&](tbb::flow_control &control) -> std::size_t {
              if (next == n || failed.load()) {
                control.stop();
                return 0;
              }
              if (progress && next % 2 == 0) {
                progress("Framing " + std::to_string(std::min(next + 2, n)) + "/" + std::to_string(n),
                         std::rint(static_cast<double>(next) / static_cast<double>(n) * 1000.0) / 1000.0);
              }
              return next++;
            }) &
            tbb::make_filter<std::size_t, std::shared_ptr<Block>>(
                tbb::filter_mode::parallel,
                [&](std::size_t k) {
                  auto block = std::make_shared<Block>();
                  makers.acquire();
                  try {
                    block->image = render_ribbon_frame(job, k);
                  } catch (...) {
                    block->failure = std::current_exception();
                  }
                  makers.release();
                  return block;
                }) &
            tbb::make_filter<std::shared_ptr<Block>, void>(
                tbb::filter_mode::serial_in_order, [&](const std::shared_ptr<Block> &block) {
                  if (failure) return;
                  if (block->failure) {
                    failure = block->failure;
                    failed.store(true);
                    return;
                  }
                  write_rows(writer, block->image);
                  block->image = Image16();
                }));
    if (failure) std::rethrow_exception(failure);
    writer.close();
    const int fd = ::open(part.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Failure(path_text(part.path) + ": " + std::strerror(errno));
    file = std::make_shared<const RibbonFile>(fd, ribbon_path);
    if (::rename(part.path.c_str(), ribbon_path.c_str()) != 0) {
      throw Failure(path_text(part.path) + ": " + std::strerror(errno));
    }
    part.kept = true;
  } catch (const Failure &failure) {
    fail_as_ribbon(failure, part.path, ribbon_path);
  }

  RibbonCut cut;
  cut.extents = job.layout.extents;
  for (const RibbonFrame &frame : job.layout.frames) cut.rotations.push_back(frame.turned ? 270 : 0);
  cut.length = job.layout.length;
  cut.width = job.layout.width;
  cut.file = std::move(file);
  return cut;
}

}  // namespace korvel
