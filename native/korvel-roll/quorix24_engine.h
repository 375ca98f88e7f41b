// The Quorix 2.4 engine's frame work: balanced working rows of a frame, its
// EBP analysis and the fixed scan-data conversion into a finished picture.
// Black-and-white rolls do not come here; they share the develop render.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "adjust.h"
#include "develop.h"
#include "ebp_planes.h"
#include "engines.h"
#include "pixel_maps.h"

namespace korvel {

struct ColourSetup;
struct CutRoll;

// A frame's analysis for the Quorix 2.4 conversion: the EBP measurements of
// its balanced rows, with the edit's channel offsets taken into account.
struct FrameAnalysis {
  EbpAnalysis ebp;
};

// Points per axis of the toning cube the Quorix 2.4 render applies to its
// finished picture.
inline constexpr std::uint32_t kQuorix24LookPoints = 33;

// The frame's counts as balanced working rows: scan to working values, the
// roll's smooth curves (three lists of 4096, one after the other) when given,
// gain and offset when given and with them the colour setup's unmixing when
// it has one (a folder of raws: read through the borrowed scanner matrix,
// colours came out some 1.3 times the scene's and skin and yellows pulled
// toward red),
// then the edit's channel offsets with the contrast left out, and the edit's
// sharpening. Rows in parallel.
FrameRows quorix24_rows(ImageOf<const std::uint16_t> image, const ColourSetup &colour,
                        const std::vector<float> *smooth_curves, const std::optional<GainOffset> &gain_offset,
                        const std::optional<EditValues> &edit);

// The working value the engine's own colour table prints as 18 % grey: its
// node 24 of 64, about 0.45 sRGB in all three channels.
inline constexpr float kQuorix24GreyWorking = 24.0f * 4095.0f / 64.0f;

// The roll input's fixed balance as this engine's rows need it. That balance
// evens out the roll's colour for the develop render and leaves its level
// where the negative put it, which the output cubes print with 18 % grey at
// kGreyAimWorking. This engine's table prints 18 % grey about 260 lower, and
// its scene balance, which would place each frame there, is what is missing
// whenever the fixed balance is used: a raw folder's mid-tones would land on
// the table's shoulder (18 % grey near 0.8, yellow barely redder than
// green). So the same exposure moves down by the difference, equally in all
// three channels; the gains stay.
GainOffset quorix24_placed_balance(const GainOffset &fixed_balance);

// Gain and offset of frame `frame`: with the roll's neutral, the level of the
// frame's balance and the roll's colour (`at_roll_neutral`); otherwise gains
// 1 and the frame's balance as offsets (the roll's average cast around the
// balance's mean under the colour lock); without an analysis the frame's
// fallback balance, else the roll input's fixed balance, placed for the
// table; else none.
std::optional<GainOffset> quorix24_gain_offset(const CutRoll &roll, std::size_t frame);

// The frame's rows for its analysis. They are built without any edit, so
// that one cached set serves every edit: the edit's offsets enter once, in
// `quorix24_frame_analysis`, and its sharpening only in the render.
FrameRows quorix24_analysis_rows(const CutRoll &roll, std::size_t frame, ImageOf<const std::uint16_t> image);

// The EBP analysis of the rows with the edit's channel offsets (none without
// an edit).
std::shared_ptr<const FrameAnalysis> quorix24_frame_analysis(const FrameRows &rows,
                                                             const std::optional<EditValues> &edit);

// Renders a colour frame: rows with the edit, the conversion (with the given
// analysis, else one of its own), the edit's contrast, the toning cube of its
// saturation step or look, and the 8-bit form. `image` is the frame shrunk
// by `shrink`: only a camera raw's colour smoothing depends on the scale,
// its reach shrinking with the picture's. Throws the look reader's text.
RenderedFrame quorix24_render_frame(const CutRoll &roll, std::size_t frame, ImageOf<const std::uint16_t> image,
                                    const std::optional<EditValues> &edit, const FrameAnalysis *analysis,
                                    std::uint64_t shrink = 1);

// The toning cube of an edit for the Quorix 2.4 picture, built once per
// (saturation, tone) in the roll's own cache for this engine.
std::shared_ptr<const ColourCube> quorix24_look_cube(const CutRoll &roll, const EditValues &edit);

}  // namespace korvel
