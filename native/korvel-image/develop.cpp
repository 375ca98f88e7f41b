#include "develop.h"

#include <algorithm>
#include <cmath>

#include "ast.h"
#include "citras.h"
#include "colour_noise.h"
#include "failure.h"
#include "pixel_maps.h"
#include "pfd.h"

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

// Source, channel curves, gain/offset, falloff, tone curve and edit of one row.
void develop_row(const RowPassInputs &in, std::size_t y, WorkingRow &row) {
  const std::size_t columns = in.image.columns;
  const Derived &d = in.derived;
  const double dy = static_cast<double>(y) - d.cy;
  for (std::size_t x = 0; x < columns; ++x) {
    std::array<float, 3> v;
    if (in.nra != nullptr) {
      const std::uint16_t *sample = in.nra + (y * columns + x) * 3;
      v = {static_cast<float>(sample[0]), static_cast<float>(sample[1]), static_cast<float>(sample[2])};
    } else {
      v = scan_to_working(counts_of(in.image.pixel(y, x)), in.polynomial, in.table);
    }
    if (in.channel_curves != nullptr) {
      for (std::size_t c = 0; c < 3; ++c)
        v[c] = clamp_working(read_curve(in.channel_curves->data() + c * kCurveLength, v[c]));
    }
    if (in.gain_offset) {
      for (std::size_t c = 0; c < 3; ++c)
        v[c] = clamp_working(v[c] * in.gain_offset->gain[c] + in.gain_offset->offset[c]);
    }
    float added = 0.0f;
    if (!d.falloff.empty()) {
      const double dx = static_cast<double>(x) - d.cx;
      // floor of a non-negative root: the truncating conversion does it.
      const auto radius = static_cast<std::size_t>(std::sqrt(dx * dx + dy * dy));
      const auto index = std::min(radius, d.falloff.size() - 1);
      added = d.falloff[index];
    }
    for (float &value : v) value = std::min(value + added, d.falloff_cap);
    if (in.step == kStepToneCurve) {
      // The curve moves the neutral; the differences between channels stay.
      const float m = (v[0] + v[1] + v[2]) / 3.0f;
      const float shift = read_curve(in.tone_curve.data(), m) - m;
      for (float &value : v) value = clamp_working(value + shift);
    }
    if (in.step == kStepNone || in.step == kStepToneCurve) v = apply_edit(v, d.offsets, d.k);
    row[x * 3] = v[0];
    row[x * 3 + 1] = v[1];
    row[x * 3 + 2] = v[2];
  }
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

// Sharpen, mono, cube and 16-bit samples of one output row.
void write_output_row(const WorkingRows &rows, std::size_t y, const ColourCube &cube, float s, bool mono,
                      ImageOf<std::uint16_t> output) {
  WorkingRow sharpened;
  const WorkingRow *row = &rows[y];
  if (s != 0.0f) {
    sharpened = sharpen_row(rows, y, s);
    row = &sharpened;
  }
  for (std::size_t x = 0; x < output.columns; ++x) {
    float r = (*row)[x * 3], g = (*row)[x * 3 + 1], b = (*row)[x * 3 + 2];
    if (mono) r = g = b = (r + g + b) / 3.0f;
    const std::array<float, 3> out = cube_lookup(cube, r / 4095.0f, g / 4095.0f, b / 4095.0f);
    for (std::size_t c = 0; c < 3; ++c) output.at(y, x, c) = to_output_sample(out[c]);
  }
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
  Image16 output = Image16::zeros(rows, columns, 3);
  if (image.empty()) return output;

  KORVEL_CHECK(image.channels >= 3);
  check_density_table(density_table);
  KORVEL_CHECK(cube.points >= 2 &&
               cube.values.size() >= 3 * std::size_t{cube.points} * cube.points * cube.points);
  KORVEL_CHECK(channel_curves == nullptr || channel_curves->size() >= 3 * kCurveLength);
  KORVEL_CHECK(step == kStepNone || tone_curve.size() >= kCurveLength);

  const Derived derived = derive(edit, falloff, rows, columns);

  Buffer<std::uint16_t> nra;
  if (noise_table != nullptr) nra = noise_reduced(image, polynomial, density_table, *noise_table);

  WorkingRows working(rows);
  const RowPassInputs inputs{image,          polynomial, density_table, noise_table ? nra.data() : nullptr,
                             channel_curves, gain_offset, step,         tone_curve,
                             derived};
  parallel_rows(rows, [&](std::size_t y) {
    working[y].resize(columns * 3);
    develop_row(inputs, y, working[y]);
  });
  nra = Buffer<std::uint16_t>();

  if (step >= kStepCitras) run_restoration_step(step, working, columns, tone_curve, derived, shrink);
  // A mono picture keeps only each pixel's mean, which the smoothing keeps.
  if (!mono) smooth_colour_noise(working, columns, colour_radius);

  parallel_rows(rows, [&](std::size_t y) {
    write_output_row(working, y, cube, derived.sharpen, mono, output);
  });
  return output;
}

float read_channel_curve(const ChannelCurves &curves, std::size_t channel, float v) {
  KORVEL_CHECK(curves.size() >= (channel + 1) * kCurveLength);
  return read_curve(curves.data() + channel * kCurveLength, v);
}

}  // namespace korvel
