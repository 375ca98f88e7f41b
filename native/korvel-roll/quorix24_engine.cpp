/*
 * Turns a frame's scan counts into a 16-bit picture by way of rows of floating-point working
 * values. Analysis and rendering build these rows with the same function and look up the balance
 * in the same place. Analysis rows leave the edit out and take its offsets in a later step, while
 * rendering puts the edit into the rows, then converts, sets the contrast and applies the look
 * cube last.
 */
#include "quorix24_engine.h"

#include <algorithm>
#include <cmath>

#include "builtin_cubes.h"
#include "colour.h"
#include "colour_noise.h"
#include "cut_roll.h"
#include "failure.h"
#include "frame_ops.h"
#include "locked_offsets.h"
#include "looks.h"
#include "quorix24.h"

namespace korvel {

namespace {

// Piecewise-linear reading of one 4096-entry curve at v.
float through_curve(const float *curve, float v) {
  // The cap keeps `i + 1` inside the curve: 4095 reads entry 4094 plus a full step, which is entry
  // 4095. `v` must not be negative, as the cast to an unsigned index would be undefined.
  const auto i = static_cast<std::size_t>(std::min(std::floor(v), 4094.0f));
  return clamp_working(curve[i] + (v - static_cast<float>(i)) * (curve[i + 1] - curve[i]));
}

// A balanced pixel's departure from its grey through the unmixing: the
// table prints each channel's own density, a grey stays.
std::array<float, 3> unmixed(const std::array<float, 3> &v, const UnmixingMatrix &unmixing) {
  // With equal channels every difference from this mean is 0, so the matrix adds nothing whatever
  // its entries.
  const double grey = (static_cast<double>(v[0]) + v[1] + v[2]) / 3.0;
  std::array<float, 3> out{};
  for (std::size_t k = 0; k < 3; ++k) {
    double u = grey;
    for (std::size_t j = 0; j < 3; ++j) u += unmixing[k][j] * (v[j] - grey);
    out[k] = clamp_working(static_cast<float>(u));
  }
  return out;
}

}  // namespace

FrameRows quorix24_rows(ImageOf<const std::uint16_t> image, const ColourSetup &colour,
                        const std::vector<float> *smooth_curves, const std::optional<GainOffset> &gain_offset,
                        const std::optional<EditValues> &edit) {
  KORVEL_CHECK(image.channels >= 3);
  // The three channel curves lie end to end, channel c starting at c * kCurveLength.
  KORVEL_CHECK(smooth_curves == nullptr || smooth_curves->size() >= 3 * kCurveLength);
  // The picture's contrast is the conversion's last step; the rows keep the
  // edit's offsets only.
  std::optional<ChannelOffsets> offsets;
  if (edit) offsets = edit_offsets(*edit);

  FrameRows rows(image.rows);
  parallel_rows(image.rows, [&](std::size_t y) {
    WorkingRow &row = rows[y];
    row.resize(image.columns * 3);
    for (std::size_t x = 0; x < image.columns; ++x) {
      const PixelRef<const std::uint16_t> pixel = image.pixel(y, x);
      const std::array<std::uint16_t, 3> counts{pixel[0], pixel[1], pixel[2]};
      std::array<float, 3> v = scan_to_working(counts, colour.polynomial, colour.density);
      if (smooth_curves != nullptr) {
        for (std::size_t c = 0; c < 3; ++c) v[c] = through_curve(smooth_curves->data() + c * kCurveLength, v[c]);
      }
      if (gain_offset) {
        for (std::size_t c = 0; c < 3; ++c) {
          const float scaled = v[c] * gain_offset->gain[c];
          v[c] = clamp_working(scaled + gain_offset->offset[c]);
        }
        // Unmixing sits inside the balance branch because it takes the mean of the channels as
        // grey, which holds only once they are balanced.
        if (colour.unmixing) v = unmixed(v, *colour.unmixing);
      }
      if (edit) v = apply_edit(v, offsets, 0.0f);
      std::copy(v.begin(), v.end(), row.begin() + static_cast<std::ptrdiff_t>(x * 3));
    }
  });

  if (edit && edit->sharpness != 0) {
    const float s = static_cast<float>(edit->sharpness) * 0.01f;
    // `sharpen_row` is handed the whole set of rows, so results go to a second set; written in
    // place, one thread could read rows another had already sharpened.
    FrameRows sharpened(rows.size());
    parallel_rows(rows.size(), [&](std::size_t y) { sharpened[y] = sharpen_row(rows, y, s); });
    rows = std::move(sharpened);
  }
  return rows;
}

// Moves the grey aim of a fixed balance to this engine's. Offsets are added after the gains, so
// one shift serves all three channels and the gains stay as they are.
GainOffset quorix24_placed_balance(const GainOffset &fixed_balance) {
  constexpr float shift = kQuorix24GreyWorking - static_cast<float>(kGreyAimWorking);
  GainOffset placed = fixed_balance;
  for (float &offset : placed.offset) offset += shift;
  return placed;
}

// The first source present wins: the roll's analysis, the frame's fallback balance, then the fixed
// balance. A fallback list too short for the frame falls through to the fixed one. Within the
// analysis, a roll neutral goes before the colour lock.
std::optional<GainOffset> quorix24_gain_offset(const CutRoll &roll, std::size_t frame) {
  if (roll.analysis) {
    const RollAnalysis &analysis = *roll.analysis;
    KORVEL_CHECK(frame < analysis.balance.size());
    const auto &b = analysis.balance[frame];
    if (roll.roll_neutral) return at_roll_neutral(b, *roll.roll_neutral);
    GainOffset balance;
    balance.offset = b;
    if (roll.colour_lock.load() && roll.average_cast)
      balance.offset = locked_offsets(b, *roll.average_cast, roll.average_cast_level,
                                      roll.layer_gains ? &*roll.layer_gains : nullptr);
    return roll.layer_gains ? with_layer_gains(balance.offset, *roll.layer_gains) : balance;
  }
  if (roll.fallback_balances && frame < roll.fallback_balances->size())
    return quorix24_placed_balance((*roll.fallback_balances)[frame]);
  if (roll.input.fixed_balance) return quorix24_placed_balance(*roll.input.fixed_balance);
  return std::nullopt;
}

FrameRows quorix24_analysis_rows(const CutRoll &roll, std::size_t frame, ImageOf<const std::uint16_t> image) {
  KORVEL_CHECK(roll.colour.has_value());
  return quorix24_rows(image, *roll.colour, roll.smooth_curves ? &*roll.smooth_curves : nullptr,
                       quorix24_gain_offset(roll, frame), std::nullopt);
}

// Expects rows built without an edit, as `quorix24_analysis_rows` gives them; rows that already
// held the edit's offsets would have them counted twice.
std::shared_ptr<const FrameAnalysis> quorix24_frame_analysis(const FrameRows &rows,
                                                             const std::optional<EditValues> &edit) {
  std::optional<Quorix24Offset> offset;
  if (edit) offset = edit_offsets(*edit);
  auto analysis = std::make_shared<FrameAnalysis>();
  analysis->ebp = quorix24_analyse(rows, offset);
  return analysis;
}

// The key holds saturation and tone alone, so edits differing in other values share a cube.
// Anything more that shapes the cube must join the key.
std::shared_ptr<const ColourCube> quorix24_look_cube(const CutRoll &roll, const EditValues &edit) {
  return roll.quorix24_look_cubes.get_or_build({edit.saturation, edit.tone}, [&] {
    return std::make_shared<const ColourCube>(
        load_toning_look_table(roll.profiles_dir.string(), edit.saturation, edit.tone, kQuorix24LookPoints));
  });
}

RenderedFrame quorix24_render_frame(const CutRoll &roll, std::size_t frame, ImageOf<const std::uint16_t> image,
                                    const std::optional<EditValues> &raw_edit, const FrameAnalysis *analysis,
                                    std::uint64_t shrink) {
  KORVEL_CHECK(roll.colour.has_value());
  const std::optional<EditValues> edit = raw_edit ? normalise_edit(*raw_edit) : std::nullopt;

  const FrameRows rows = quorix24_rows(image, *roll.colour, roll.smooth_curves ? &*roll.smooth_curves : nullptr,
                                       quorix24_gain_offset(roll, frame), edit);
  const std::size_t colour_radius = roll.camera_raws ? colour_noise_radius(shrink) : 0;
  // A preview's analysis comes from full-size rows while `rows` here are shrunk, so its `ebp` is
  // passed in.
  Image16 picture = analysis != nullptr ? quorix24_convert_with(rows, analysis->ebp, roll.ebp_noise, colour_radius)
                                        : quorix24_convert(rows, roll.ebp_noise, colour_radius);
  quorix24_contrast(picture, edit ? edit->contrast : 0);

  if (edit && (edit->saturation != 0 || edit->tone != 0)) {
    std::shared_ptr<const ColourCube> look = quorix24_look_cube(roll, *edit);
    // The cube call gets a bare pointer with rows and columns but no strides, so the samples must
    // lie without gaps.
    KORVEL_CHECK(picture.is_compact());
    apply_cube_u16(picture.data, picture.rows, picture.columns, *look);
  }

  RenderedFrame rendered;
  rendered.image = std::move(picture);
  return rendered;
}

}  // namespace korvel
