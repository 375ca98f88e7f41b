#include "develop.h"

#include <algorithm>
#include <cmath>

#include "ast.h"
#include "citras.h"
#include "colour_noise.h"
#include "failure.h"
#include "pixel_maps.h"
#include "pfd.h"
#include "wide_loops.h"

namespace korvel {
namespace {

// The lower entry of the curve segment that holds v: floor(v) at most 4094,
// so that entry + 1 exists. Values below the scale (or NaN) use entry 0.
std::size_t segment_index(float v) {
  if (!(v > 0.0f)) return 0;
  // Truncation is floor for positive values, without a library call.
  return std::min(static_cast<std::size_t>(v), kCurveLength - 2);
}

// Values decided once per call from the arguments.
struct Derived {
  float k = 0.0f;                           // contrast factor, 0 = none
  std::optional<ChannelOffsets> offsets;    // edit offsets, absent without an edit
  float sharpen = 0.0f;                     // unsharp amount s
  std::vector<float> falloff;               // density added by radius
  float falloff_cap = kWorkingMax;
  double cx = 0.0;
  double cy = 0.0;
};

Derived derive(const std::optional<EditValues> &edit, const std::optional<FalloffParams> &falloff,
               std::size_t rows, std::size_t columns) {
  Derived d;
  if (edit) {
    d.k = contrast_factor(*edit);
    d.offsets = edit_offsets(*edit);
    d.sharpen = static_cast<float>(edit->sharpness) * 0.01f;
  }
  d.cx = static_cast<double>(columns / 2);
  d.cy = static_cast<double>(rows / 2);
  if (falloff) {
    d.falloff = falloff_table(*falloff, rows, columns);
    d.falloff_cap = falloff->max;
  }
  return d;
}

// The three counts of one pixel, whatever its channel stride.
std::array<std::uint16_t, 3> counts_of(PixelRef<const std::uint16_t> pixel) {
  return {pixel[0], pixel[1], pixel[2]};
}

// With a noise table the scan is first turned into rounded 16-bit working
// values and filtered as integers.
Buffer<std::uint16_t> noise_reduced(ImageOf<const std::uint16_t> image, const ColourPolynomial &polynomial,
                                    std::span<const float> table, const NoiseTable &noise) {
  Buffer<std::uint16_t> buffer(image.rows * image.columns * 3);
  parallel_rows(image.rows, [&](std::size_t y) {
    std::uint16_t *out = buffer.data() + y * image.columns * 3;
    for (std::size_t x = 0; x < image.columns; ++x) {
      const std::array<std::uint16_t, 3> counts = counts_of(image.pixel(y, x));
      const std::array<float, 3> working = scan_to_working(counts, polynomial, table);
      for (std::size_t c = 0; c < 3; ++c)
        out[x * 3 + c] = static_cast<std::uint16_t>(std::min(std::floor(working[c] + 0.5f), 65535.0f));
    }
  });
  nra_filter(noise, buffer.data(), buffer.size(), image.columns, image.rows);
  return buffer;
}

// Piecewise-linear reading of a 4096-entry curve at v.
template <typename Entry>
float read_curve(const Entry *curve, float v) {
  const std::size_t i = segment_index(v);
  const auto lower = static_cast<float>(curve[i]);
  const auto upper = static_cast<float>(curve[i + 1]);
  return lower + (v - static_cast<float>(i)) * (upper - lower);
}

struct RowPassInputs {
  ImageOf<const std::uint16_t> image;
  const ColourPolynomial &polynomial;
  std::span<const float> table;
  const std::uint16_t *nra;  // the filtered buffer, or null
  const ChannelCurves *channel_curves;
  const std::optional<GainOffset> &gain_offset;
  DevelopStep step;
  std::span<const float> tone_curve;
  const Derived &derived;
};

// Pixels of a row taken through the steps together: each step is a loop
// over the run's channel planes, so that the compiler runs the arithmetic
// of neighbouring pixels side by side. Every pixel still takes every
// operation in the order of the steps, so the values are the same bits.
constexpr std::size_t kRun = 512;

// One channel of a run's working values.
using RunPlane = std::array<float, kRun>;

// Each of the run's values limited to 0..4095.
void clamp_run(float *__restrict v, std::size_t n) {
  for (std::size_t x = 0; x < n; ++x) v[x] = clamp_working(v[x]);
}

// The run's scan counts through the density table and the polynomial.
KORVEL_WIDE_LOOP void scan_run(const RowPassInputs &in, std::size_t y, std::size_t x0, std::size_t n,
                               std::array<RunPlane, 3> &v) {
  std::array<RunPlane, 3> density;
  for (std::size_t x = 0; x < n; ++x) {
    const PixelRef<const std::uint16_t> pixel = in.image.pixel(y, x0 + x);
    for (std::size_t c = 0; c < 3; ++c) density[c][x] = in.table[density_index(pixel[c])];
  }
  const float *__restrict R = density[0].data();
  const float *__restrict G = density[1].data();
  const float *__restrict B = density[2].data();
  for (std::size_t k = 0; k < 3; ++k) {
    const std::array<float, 10> a = in.polynomial.rows[k];
    float *__restrict out = v[k].data();
    for (std::size_t x = 0; x < n; ++x) out[x] = polynomial_working(a, R[x], G[x], B[x]);
  }
}

// Source, channel curves, gain/offset, falloff, tone curve and edit of one
// run of pixels [x0, x0 + n) of row y, into the row's interleaved values.
KORVEL_WIDE_LOOP void develop_run(const RowPassInputs &in, std::size_t y, std::size_t x0, std::size_t n, float *row) {
  const std::size_t columns = in.image.columns;
  const Derived &d = in.derived;
  std::array<RunPlane, 3> v;
  if (in.nra != nullptr) {
    const std::uint16_t *sample = in.nra + (y * columns + x0) * 3;
    for (std::size_t x = 0; x < n; ++x)
      for (std::size_t c = 0; c < 3; ++c) v[c][x] = static_cast<float>(sample[x * 3 + c]);
  } else {
    scan_run(in, y, x0, n, v);
  }
  if (in.channel_curves != nullptr) {
    for (std::size_t c = 0; c < 3; ++c) {
      const std::uint16_t *curve = in.channel_curves->data() + c * kCurveLength;
      float *__restrict p = v[c].data();
      for (std::size_t x = 0; x < n; ++x) p[x] = read_curve(curve, p[x]);
      clamp_run(p, n);
    }
  }
  if (in.gain_offset) {
    for (std::size_t c = 0; c < 3; ++c) {
      const float gain = in.gain_offset->gain[c], offset = in.gain_offset->offset[c];
      float *__restrict p = v[c].data();
      for (std::size_t x = 0; x < n; ++x) p[x] = clamp_working(p[x] * gain + offset);
    }
  }
  RunPlane added;
  if (!d.falloff.empty()) {
    const double dy = static_cast<double>(y) - d.cy;
    const std::size_t last = d.falloff.size() - 1;
    for (std::size_t x = 0; x < n; ++x) {
      const double dx = static_cast<double>(x0 + x) - d.cx;
      // floor of a non-negative root: the truncating conversion does it.
      const auto radius = static_cast<std::size_t>(std::sqrt(dx * dx + dy * dy));
      added[x] = d.falloff[std::min(radius, last)];
    }
  } else {
    added.fill(0.0f);
  }
  for (std::size_t c = 0; c < 3; ++c) {
    float *__restrict p = v[c].data();
    const float cap = d.falloff_cap;
    for (std::size_t x = 0; x < n; ++x) p[x] = std::min(p[x] + added[x], cap);
  }
  if (in.step == kStepToneCurve) {
    // The curve moves the neutral; the differences between channels stay.
    RunPlane &shift = added;
    for (std::size_t x = 0; x < n; ++x) shift[x] = (v[0][x] + v[1][x] + v[2][x]) / 3.0f;
    for (std::size_t x = 0; x < n; ++x) shift[x] = read_curve(in.tone_curve.data(), shift[x]) - shift[x];
    for (std::size_t c = 0; c < 3; ++c) {
      float *__restrict p = v[c].data();
      for (std::size_t x = 0; x < n; ++x) p[x] = clamp_working(p[x] + shift[x]);
    }
  }
  if (in.step == kStepNone || in.step == kStepToneCurve) {
    if (d.k != 0.0f) {
      RunPlane &shift = added;
      for (std::size_t x = 0; x < n; ++x) shift[x] = contrast_shift((v[0][x] + v[1][x] + v[2][x]) / 3.0f, d.k);
      for (std::size_t c = 0; c < 3; ++c) {
        float *__restrict p = v[c].data();
        for (std::size_t x = 0; x < n; ++x) p[x] = clamp_working(p[x] + shift[x]);
      }
    }
    if (d.offsets) {
      for (std::size_t c = 0; c < 3; ++c) {
        float *__restrict p = v[c].data();
        const float offset = (*d.offsets)[c];
        for (std::size_t x = 0; x < n; ++x) p[x] = clamp_working(p[x] + offset);
      }
    }
  }
  for (std::size_t x = 0; x < n; ++x) {
    row[x * 3] = v[0][x];
    row[x * 3 + 1] = v[1][x];
    row[x * 3 + 2] = v[2][x];
  }
}

// Source, channel curves, gain/offset, falloff, tone curve and edit of one row.
void develop_row(const RowPassInputs &in, std::size_t y, WorkingRow &row) {
  const std::size_t columns = in.image.columns;
  for (std::size_t x0 = 0; x0 < columns; x0 += kRun)
    develop_run(in, y, x0, std::min(kRun, columns - x0), row.data() + x0 * 3);
}

// The tone curve as whole numbers 0..4095 for the restoration steps.
std::vector<std::uint16_t> tone_curve_u16(std::span<const float> curve) {
  std::vector<std::uint16_t> out(kCurveLength);
  for (std::size_t i = 0; i < kCurveLength; ++i) {
    const float v = std::floor(curve[i] + 0.5f);
    out[i] = static_cast<std::uint16_t>(v > 0.0f ? std::min(v, kWorkingMax) : 0.0f);
  }
  return out;
}

// A working value rounded half up to a whole number, truncated toward zero.
std::int32_t rounded_value(float v) { return static_cast<std::int32_t>(v + 0.5f); }

void run_citras_step(WorkingRows &rows, std::size_t columns, std::span<const std::uint16_t> curve,
                     std::uint64_t shrink) {
  const std::size_t height = rows.size();
  Buffer<std::int16_t> neutral(height * columns);
  parallel_rows(height, [&](std::size_t y) {
    const WorkingRow &row = rows[y];
    for (std::size_t x = 0; x < columns; ++x) {
      const std::int32_t sum = rounded_value(row[x * 3]) + rounded_value(row[x * 3 + 1]) +
                               rounded_value(row[x * 3 + 2]);
      neutral[y * columns + x] = static_cast<std::int16_t>((sum + 1) / 3);
    }
  });
  const std::vector<std::int16_t> corrections =
      run_citras(citras_params_for_shrink(shrink), neutral.data(), neutral.size(), columns, height, curve);
  KORVEL_CHECK(corrections.size() == height * columns);
  parallel_rows(height, [&](std::size_t y) {
    WorkingRow &row = rows[y];
    for (std::size_t x = 0; x < columns; ++x) {
      const auto correction = static_cast<float>(corrections[y * columns + x]);
      for (std::size_t c = 0; c < 3; ++c) row[x * 3 + c] = clamp_working(row[x * 3 + c] + correction);
    }
  });
}

void run_pfd_step(WorkingRows &rows, std::size_t columns, std::span<const std::uint16_t> curve,
                  std::uint64_t shrink) {
  const std::size_t height = rows.size();
  const std::size_t per_row = columns * 3;
  Buffer<std::int32_t> pixels(height * per_row);
  parallel_rows(height, [&](std::size_t y) {
    for (std::size_t j = 0; j < per_row; ++j) {
      const float v = rows[y][j] + 0.5f;
      pixels[y * per_row + j] = static_cast<std::int32_t>(v > 0.0f ? std::min(v, kWorkingMax) : 0.0f);
    }
  });
  PfdParams params;
  params.shrink = shrink;
  run_pfd(params, pixels.data(), pixels.size(), columns, height, curve);
  parallel_rows(height, [&](std::size_t y) {
    for (std::size_t j = 0; j < per_row; ++j) rows[y][j] = static_cast<float>(pixels[y * per_row + j]);
  });
}

void run_restoration_step(DevelopStep step, WorkingRows &rows, std::size_t columns,
                          std::span<const float> tone_curve, const Derived &d, std::uint64_t shrink) {
  const std::vector<std::uint16_t> curve = tone_curve_u16(tone_curve);
  const std::span<const std::uint16_t> curve_span(curve);
  if (step == kStepCitras) {
    run_citras_step(rows, columns, curve_span, shrink);
  } else if (step == kStepAst) {
    const std::vector<std::int32_t> gains = ast_gain_table(AstParams{}, curve_span);
    apply_ast_rows(rows, curve_span, std::span<const std::int32_t>(gains));
  } else {
    run_pfd_step(rows, columns, curve_span, shrink);
  }
  apply_edit_rows(rows, d.k, d.offsets);
}

std::uint16_t to_output_sample(float v) {
  const float scaled = v * 65535.0f + 0.5f;
  if (!(scaled > 0.0f)) return 0;
  return static_cast<std::uint16_t>(std::min(scaled, 65535.0f));
}

// Sharpen, mono, cube and 16-bit samples of one output row; the output is
// compact.
void write_output_row(const WorkingRows &rows, std::size_t y, const ColourCube &cube, float s, bool mono,
                      ImageOf<std::uint16_t> output) {
  WorkingRow changed;
  const WorkingRow *row = &rows[y];
  if (s != 0.0f) {
    changed = sharpen_row(rows, y, s);
    row = &changed;
  }
  const std::size_t samples = output.columns * 3;
  if (mono) {
    if (row != &changed) changed = *row;
    for (std::size_t j = 0; j < samples; j += 3) {
      float &r = changed[j], &g = changed[j + 1], &b = changed[j + 2];
      r = g = b = (r + g + b) / 3.0f;
    }
    row = &changed;
  }
  std::vector<float> looked(samples);
  cube_lookup_pixels(cube, row->data(), 4095.0f, output.columns, looked.data());
  std::uint16_t *out = output.pixel_ptr(y, 0);
  for (std::size_t j = 0; j < samples; ++j) out[j] = to_output_sample(looked[j]);
}

}  // namespace

Image16 develop_frame(ImageOf<const std::uint16_t> image, const ColourPolynomial &polynomial,
                      std::span<const float> density_table, const ColourCube &cube,
                      const ChannelCurves *channel_curves, const std::optional<GainOffset> &gain_offset,
                      const std::optional<FalloffParams> &falloff, DevelopStep step,
                      std::span<const float> tone_curve, const NoiseTable *noise_table,
                      const std::optional<EditValues> &edit, bool mono, std::uint64_t shrink,
                      std::size_t colour_radius) {
  KORVEL_CHECK(step >= kStepNone && step <= kStepPfd);
  const std::size_t rows = image.rows;
  const std::size_t columns = image.columns;
  if (image.empty()) return Image16::zeros(rows, columns, 3);

  KORVEL_CHECK(image.channels >= 3);
  check_density_table(density_table);
  KORVEL_CHECK(cube.points >= 2 &&
               cube.values.size() >= 3 * std::size_t{cube.points} * cube.points * cube.points);
  KORVEL_CHECK(channel_curves == nullptr || channel_curves->size() >= 3 * kCurveLength);
  KORVEL_CHECK(step == kStepNone || tone_curve.size() >= kCurveLength);

  const Derived derived = derive(edit, falloff, rows, columns);

  Buffer<std::uint16_t> nra;
  if (noise_table != nullptr) nra = noise_reduced(image, polynomial, density_table, *noise_table);

  const RowPassInputs inputs{image,          polynomial, density_table, noise_table ? nra.data() : nullptr,
                             channel_curves, gain_offset, step,         tone_curve,
                             derived};
  Image16 output = Image16::zeros(rows, columns, 3);
  KORVEL_CHECK(output.is_compact());

  // The rows go through in bands: each is developed just ahead of the
  // smoothing, written out behind it and let go once no row left to write
  // reads it, so that a frame holds a few bands of working values and not
  // the whole frame's (for a 12-megapixel frame, 140 MB of them, while the
  // export's workers each hold a frame). A restoration step works on the
  // whole frame, so with one the frame is developed and restored first.
  WorkingRows working(rows);
  std::size_t developed = 0, written = 0, released = 0;
  const auto develop_to = [&](std::size_t end) {
    if (end <= developed) return;
    parallel_rows(end - developed, [&](std::size_t i) {
      const std::size_t y = developed + i;
      working[y].resize(columns * 3);
      develop_row(inputs, y, working[y]);
    });
    developed = end;
    if (developed == rows) nra = Buffer<std::uint16_t>();
  };
  // A sharpened output row reads the rows next to it.
  const auto write_to = [&](std::size_t end) {
    if (end <= written) return;
    parallel_rows(end - written, [&](std::size_t i) {
      write_output_row(working, written + i, cube, derived.sharpen, mono, output);
    });
    written = end;
    for (; released + 1 < written; ++released) WorkingRow().swap(working[released]);
  };

  if (step >= kStepCitras) {
    develop_to(rows);
    run_restoration_step(step, working, columns, tone_curve, derived, shrink);
  }
  // A mono picture keeps only each pixel's mean, which the smoothing keeps.
  ColourNoiseBands bands(rows, columns, mono ? 0 : colour_radius);
  while (!bands.done()) {
    develop_to(bands.reach());
    const std::size_t smoothed = bands.smooth_next(working);
    write_to(smoothed == rows ? rows : smoothed - 1);
  }
  return output;
}

float read_channel_curve(const ChannelCurves &curves, std::size_t channel, float v) {
  KORVEL_CHECK(curves.size() >= (channel + 1) * kCurveLength);
  return read_curve(curves.data() + channel * kCurveLength, v);
}

}  // namespace korvel
