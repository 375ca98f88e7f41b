// Rendering the frames of a cut roll: the quick previews the Adjust step
// shows while the user drags sliders, and the frame renderer that previews,
// neutral picks and exports share.
//
// Previews work on shrunk copies of a frame and keep what is dear to build
// (shrunk frames, full-size analysis rows, frame analyses, look cubes) in the
// roll's caches, each entry built once however many threads ask for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "adjust.h"
#include "cut_roll.h"
#include "engines.h"
#include "image.h"
#include "pixel_maps.h"

namespace korvel {

// How the user wants a frame shown: turned clockwise by `rotation` degrees
// (0, 90, 180 or 270), then mirrored left to right (`flip_h`) and top to
// bottom (`flip_v`).
struct Orientation {
  std::int32_t rotation = 0;
  bool flip_h = false;
  bool flip_v = false;

  bool is_identity() const { return rotation == 0 && !flip_h && !flip_v; }
  bool operator==(const Orientation &) const = default;
};

// JPEG quality of the previews.
inline constexpr std::uint8_t kPreviewJpegQuality = 88;

// A view of `image` turned by `ccw_turns` quarter turns counter-clockwise
// (one turn: output pixel (i, j) is input pixel (j, columns - 1 - i)), then
// mirrored. No sample is copied; the view borrows the image's samples.
ImageOf<const std::uint16_t> turned_view(ImageOf<const std::uint16_t> image, std::uint32_t ccw_turns,
                                            bool flip_h, bool flip_v);

// A view of `image` shown as `orientation` asks, after the roll's own
// `quarter_turns` (counter-clockwise): (quarter_turns - rotation / 90) mod 4
// counter-clockwise turns, then the flips.
ImageOf<const std::uint16_t> oriented_view(ImageOf<const std::uint16_t> image, const Orientation &orientation,
                                              std::uint32_t quarter_turns = 0);

// A compact row-major copy of any view.
Image16 contiguous_copy(ImageOf<const std::uint16_t> image);

// The shrink factor of a preview of `size` pixels on a frame whose longer
// extent (its window length or the ribbon's width) is `extent`:
// max(ceil(extent / max(size, 1)), 1).
std::uint64_t preview_shrink_factor(std::uint64_t extent, std::uint64_t size);

// Renders frame `frame` of the roll with `edit` at about `size` pixels on the
// longer side and returns it as JPEG bytes. Throws `Failure` with "no frame
// <frame + 1>" for an unknown frame, "<path>: <system error>" when the ribbon
// cannot be mapped, or the engine's error text.
std::vector<std::uint8_t> roll_render_preview(const CutRoll &roll, std::size_t frame,
                                              const std::optional<EditValues> &edit, std::uint64_t size,
                                              const Orientation &orientation);

// Renders `image` (frame `frame` of the roll, in any orientation, shrunk by
// `shrink`: 1 for the full frame) with `edit` and an optional frame analysis. The roll's engine renders
// colour setups, the fallback path frames without one, the slide renderer
// reversal film. Throws `Failure` with the render's error text.
RenderedFrame render_roll_frame(const CutRoll &roll, std::size_t frame, ImageOf<const std::uint16_t> image,
                                const std::optional<EditValues> &edit, const FrameAnalysis *analysis,
                                std::uint64_t shrink);

// The most linear light automatic levels take off a roll's blacks.
inline constexpr double kMostVeil = 0.005;

// The black level that automatic levels lift in every frame of a colour
// negative roll: the median of the frames' own (each frame's first preview
// rendered by the engine without an edit), so that one scene looks the same
// on every frame whatever film base or holder its window holds; at most the
// sRGB level of `kMostVeil`.
std::uint16_t roll_black_level(const CutRoll &roll);

}  // namespace korvel
