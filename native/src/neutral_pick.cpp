#include "neutral_pick.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "c_strings.h"
#include "edit_request.h"
#include "failure.h"
#include "json_reader.h"
#include "open_state.h"
#include "preview_images.h"
#include "preview_renderer.h"

namespace korvel {

namespace {

constexpr const char *kClippedSpot = "That spot is clipped: pick a mid or light grey, not a highlight or a shadow.";
constexpr const char *kNotAdjustable = "The colour sliders do not move this frame's colour with this engine.";

// Rounded to the nearest integer, halves away from zero (std::round), as an
// integer.
std::int64_t round_away(double v) { return static_cast<std::int64_t>(std::round(v)); }

double srgb_to_linear(std::uint8_t value) {
  const double u = value / 255.0;
  return u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4);
}

// 0…1; a position that is not a number counts as 0.
double unit(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

double start_value(const Json &edit, const char *key) {
  if (!edit.is_object()) return 0.0;
  auto it = edit.find(key);
  return it != edit.end() && it->is_number() ? it->get<double>() : 0.0;
}

// Towards zero by 100: v − 100 above zero, else v + 100.
double probe_of(double v) { return v > 0.0 ? v - 100.0 : v + 100.0; }

// The window's measurement, or nothing when the window is clipped.
std::optional<SpotMeasurement> unclipped_measurement(const Image8 &picture, double x, double y) {
  const SpotWindow window = spot_window(picture, x, y);
  std::array<double, 3> sums{};
  std::uint8_t lowest = 255, highest = 0;
  std::uint64_t count = 0;
  for (std::size_t row = window.y0; row <= window.y1; ++row)
    for (std::size_t column = window.x0; column <= window.x1; ++column) {
      for (std::size_t c = 0; c < 3; ++c) {
        const std::uint8_t v = picture.at(row, column, c);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        sums[c] += srgb_to_linear(v);
      }
      ++count;
    }
  if (highest >= kSpotClipHigh || lowest < kSpotClipLow) return std::nullopt;
  SpotMeasurement measurement{};
  for (std::size_t c = 0; c < 3; ++c)
    measurement[c] = std::log10(std::max(sums[c] / static_cast<double>(count), 0.00001));
  return measurement;
}

}  // namespace

SpotWindow spot_window(const Image8 &picture, double x, double y) {
  KORVEL_CHECK(!picture.empty() && picture.channels == 3);
  const auto w = static_cast<std::int64_t>(picture.columns), h = static_cast<std::int64_t>(picture.rows);
  const std::int64_t half = std::max<std::int64_t>(round_away(static_cast<double>(std::max(w, h)) * 0.012), 2);
  const std::int64_t cx = round_away(x * static_cast<double>(w - 1));
  const std::int64_t cy = round_away(y * static_cast<double>(h - 1));
  auto index = [](std::int64_t v) { return static_cast<std::size_t>(v); };
  return {index(std::max<std::int64_t>(cx - half, 0)), index(std::min(cx + half, w - 1)),
          index(std::max<std::int64_t>(cy - half, 0)), index(std::min(cy + half, h - 1))};
}

SpotMeasurement measure_window(const Image8 &picture, double x, double y) {
  const std::optional<SpotMeasurement> measurement = unclipped_measurement(picture, x, y);
  if (!measurement) throw Failure(kClippedSpot);
  return *measurement;
}

Json pick_neutral_with(const std::array<double, 3> &start, double x, double y, const TrialRender &render) {
  x = unit(x);
  y = unit(y);
  auto measure = [&](const std::array<double, 3> &values) { return measure_window(render(values), x, y); };

  const auto [r0, g0, b0] = start;
  SpotMeasurement m0 = measure(start);

  // How strongly each slider moves its own channel, probed 100 units towards
  // zero. From 0 that lifts the channel by some 35 levels, which pushes a
  // light grey's brighter grains past the clip although the spot itself is
  // not clipped: such a slider is probed as far the other way instead, and
  // only a spot clipped both ways is refused.
  auto slope = [&](std::size_t c) {
    std::array<double, 3> probe = start;
    probe[c] = probe_of(start[c]);
    std::optional<SpotMeasurement> probed = unclipped_measurement(render(probe), x, y);
    if (!probed) {
      probe[c] = 2.0 * start[c] - probe[c];
      probed = measure(probe);
    }
    return ((*probed)[c] - m0[c]) / (probe[c] - start[c]);
  };
  const double sr = slope(0), sg = slope(1), sb = slope(2);
  if (std::abs(sr) <= 0.000001 || std::abs(sg) <= 0.000001 || std::abs(sb) <= 0.000001)
    throw Failure(kNotAdjustable);

  // Corrective steps that keep the sum of the three sliders.
  const double s0 = r0 + g0 + b0;
  double r = r0, g = g0, b = b0;
  SpotMeasurement m = m0;
  for (int step = 0; step < 4; ++step) {
    const double mean = (m[0] + m[1] + m[2]) / 3.0;
    if (std::abs(m[0] - mean) < 0.004 && std::abs(m[1] - mean) < 0.004 && std::abs(m[2] - mean) < 0.004) break;
    const double dr = -(m[0] - mean) / sr, dg = -(m[1] - mean) / sg, db = -(m[2] - mean) / sb;
    const double k = ((r + g + b) + (dr + dg + db) - s0) / 3.0;
    r = std::clamp(r + dr - k, -kPickSliderLimit, kPickSliderLimit);
    g = std::clamp(g + dg - k, -kPickSliderLimit, kPickSliderLimit);
    b = std::clamp(b + db - k, -kPickSliderLimit, kPickSliderLimit);
    m = measure({r, g, b});
  }

  const double mean = (m[0] + m[1] + m[2]) / 3.0;
  const double largest = std::max({std::abs(r), std::abs(g), std::abs(b)});
  return Json{{"at_limit", largest >= kPickSliderLimit},
              {"blue", round_away(b / kSliderClick)},
              {"green", round_away(g / kSliderClick)},
              {"red", round_away(r / kSliderClick)},
              {"residual", Json::array({m[0] - mean, m[1] - mean, m[2] - mean})}};
}

Json pick_neutral(std::uint64_t frame, const char *edit_json, double x, double y) {
  const Json edit = parse_json(c_string_arg(edit_json));
  const RollSnapshot snapshot = snapshot_open_roll();
  KORVEL_CHECK(snapshot.frames.cut_roll != nullptr);
  const CutRoll &roll = *snapshot.frames.cut_roll;
  const std::size_t index = frame > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(frame);

  auto render = [&](const std::array<double, 3> &values) {
    // Null is an empty edit; anything else that is not an object cannot take
    // the slider keys.
    Json trial = edit.is_null() ? Json::object() : edit;
    if (!trial.is_object()) throw InternalError("the edit is not an object");
    trial["red"] = std::round(values[0]);
    trial["green"] = std::round(values[1]);
    trial["blue"] = std::round(values[2]);
    const ParsedEdit parsed = parse_edit(trial, SharpenLevel::off);
    const std::vector<std::uint8_t> jpeg =
        roll_render_preview(roll, index, parsed.edit, kPickPreviewSize, parsed.orientation);
    return decode_jpeg_rgb(jpeg);
  };
  Json reply = pick_neutral_with({start_value(edit, "red"), start_value(edit, "green"), start_value(edit, "blue")},
                                 x, y, render);
  reply["ok"] = true;
  return reply;
}

}  // namespace korvel
