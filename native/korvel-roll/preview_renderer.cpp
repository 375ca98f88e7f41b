#include "preview_renderer.h"


#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "failure.h"
#include "fallback.h"
#include "frame_ops.h"
#include "frame_shrink.h"
#include "pixel_maps.h"
#include "output.h"
#include "ribbon_map.h"
#include "slide.h"

namespace korvel {

namespace {

// One quarter turn counter-clockwise as a view: output (i, j) is input
// (j, columns - 1 - i).
ImageOf<const std::uint16_t> quarter_turn_ccw(ImageOf<const std::uint16_t> v) {
  const std::uint16_t *origin = v.columns == 0 ? v.data : v.pixel_ptr(0, v.columns - 1);
  return ImageOf<const std::uint16_t>(origin, v.columns, v.rows, v.channels, -v.column_stride, v.row_stride,
                                         v.channel_stride);
}

ImageOf<const std::uint16_t> mirror_columns(ImageOf<const std::uint16_t> v) {
  if (v.columns == 0) return v;
  return ImageOf<const std::uint16_t>(v.pixel_ptr(0, v.columns - 1), v.rows, v.columns, v.channels,
                                         v.row_stride, -v.column_stride, v.channel_stride);
}

ImageOf<const std::uint16_t> mirror_rows(ImageOf<const std::uint16_t> v) {
  if (v.rows == 0) return v;
  return ImageOf<const std::uint16_t>(v.pixel_ptr(v.rows - 1, 0), v.rows, v.columns, v.channels, -v.row_stride,
                                         v.column_stride, v.channel_stride);
}

// floor(degrees / 90) modulo 4.
std::uint32_t quarter_turns_of(std::int32_t degrees) {
  std::int64_t turns = degrees / 90;
  if (degrees % 90 != 0 && degrees < 0) --turns;
  return static_cast<std::uint32_t>(((turns % 4) + 4) % 4);
}

// The frame's window as a view of a freshly mapped ribbon; the mapping stays
// alive in `ribbon` while the view is used.
RibbonView frame_window_view(const CutRoll &roll, std::size_t frame, MappedRibbon &ribbon) {
  ribbon = map_ribbon(roll.input.ribbon_path);
  std::vector<FrameBox> boxes = frame_boxes(ribbon.view, std::span(&roll.windows[frame], 1));
  return boxes.front().view;
}

// The image a preview renders from: a shrunk copy of the frame and the factor
// it was shrunk by.
struct PreviewSource {
  Image16 image;
  std::uint64_t factor = 1;
};

PreviewSource preview_source(const CutRoll &roll, std::size_t frame, std::uint64_t factor) {
  const FramePreview *first = frame < roll.previews.size() ? &roll.previews[frame] : nullptr;
  if (first != nullptr && factor >= first->factor) return {first->image, first->factor};
  Image16 shrunk = roll.shrunk_frames.get_or_build({frame, factor}, [&] {
    MappedRibbon ribbon;
    const RibbonView window = frame_window_view(roll, frame, ribbon);
    populate_ribbon_rows(window);
    return pick_frame_samples(window, factor);
  });
  return {std::move(shrunk), factor};
}

bool wants_frame_analysis(const CutRoll &roll, std::uint64_t factor) {
  return factor >= 2 && roll.colour.has_value() && roll.input.film_kind != kFilmReversal && roll.engine &&
         roll.engine->wants_frame_analysis(roll.mono);
}

// The frame's full-size rows for its analysis, cached per frame. They hold
// the frame's balance but no edit: the edit's offsets enter the analysis
// itself, so one set of rows serves every edit of the frame.
std::shared_ptr<const FrameRows> cached_frame_rows(const CutRoll &roll, std::size_t frame) {
  return roll.frame_rows.get_or_build(frame, [&]() -> std::shared_ptr<const FrameRows> {
    MappedRibbon ribbon;
    RibbonView window = turned_view(frame_window_view(roll, frame, ribbon), roll.quarter_turns, false, false);
    std::optional<FrameRows> rows = roll.engine->analyse_frame(roll, frame, window, std::nullopt);
    if (!rows) return nullptr;
    return std::make_shared<const FrameRows>(std::move(*rows));
  });
}

// The frame's analysis for the edit's colour, cached per frame and channel
// sums.
std::shared_ptr<const FrameAnalysis> cached_frame_analysis(const CutRoll &roll, std::size_t frame,
                                                           const std::optional<EditValues> &edit) {
  const EditValues e = edit.value_or(EditValues{});
  const AnalysisKey key{frame, e.red + e.brightness, e.green + e.brightness, e.blue + e.brightness};
  return roll.frame_analyses.get_or_build(key, [&]() -> std::shared_ptr<const FrameAnalysis> {
    std::shared_ptr<const FrameRows> rows = cached_frame_rows(roll, frame);
    if (!rows) return nullptr;
    return roll.engine->frame_offsets(*rows, edit);
  });
}

// The picture gets one black point for its channels, the roll's when it has
// one; the 8-bit form is the levelled picture's.
void finish_auto_levels(const CutRoll &roll, RenderedFrame &rendered) {
  lift_black_level(rendered.image,
                   roll.black_level ? *roll.black_level : picture_black_level(const_view_of(rendered.image)));
  rendered.own_image8 = Image8();
}

RenderedFrame rendered_from(Image16 picture) {
  RenderedFrame rendered;
  rendered.image = std::move(picture);
  return rendered;
}

RenderedFrame render_fallback(const CutRoll &roll, ImageOf<const std::uint16_t> image) {
  Image16 positive = fallback_process(image, roll.input.film_base, roll.density);
  if (roll.mono) return rendered_from(to_grey_u16(const_view_of(positive)));
  RenderedFrame rendered;
  if (roll.profile_cube) rendered.own_image8 = fallback_preview(const_view_of(positive), *roll.profile_cube);
  rendered.image = std::move(positive);
  return rendered;
}

RenderedFrame render_reversal(const CutRoll &roll, ImageOf<const std::uint16_t> image,
                              const std::optional<EditValues> &raw_edit) {
  const ReversalData &slide = *roll.slide;
  // The slide values of the roll input carry the optional black offsets: a
  // kind of 0 means none.
  BlackOffsets black;
  if (roll.input.slide_data.kind != 0) black = roll.input.slide_data.values;
  const std::optional<EditValues> edit = raw_edit ? normalise_edit(*raw_edit) : std::nullopt;
  Array3<std::uint16_t> picture;
  if (!edit) {
    picture = render_slide(image, slide, black);
  } else if (edit->saturation != 0 || edit->tone != 0) {
    auto look = cached_toning_cube(roll, slide.output_cube, (roll.profiles_dir / "romm.pf").string(), *edit);
    picture = render_slide_adjusted(image, slide, black, *edit, *look);
  } else {
    picture = render_slide_adjusted(image, slide, black, *edit, slide.output_cube);
  }
  RenderedFrame rendered = rendered_from(contiguous_copy(picture.view()));
  if (roll.input.auto_levels) finish_auto_levels(roll, rendered);
  return rendered;
}

}  // namespace

ImageOf<const std::uint16_t> turned_view(ImageOf<const std::uint16_t> image, std::uint32_t ccw_turns,
                                            bool flip_h, bool flip_v) {
  for (std::uint32_t t = 0; t < ccw_turns % 4; ++t) image = quarter_turn_ccw(image);
  if (flip_h) image = mirror_columns(image);
  if (flip_v) image = mirror_rows(image);
  return image;
}

ImageOf<const std::uint16_t> oriented_view(ImageOf<const std::uint16_t> image, const Orientation &orientation,
                                              std::uint32_t quarter_turns) {
  const std::uint32_t turns = (quarter_turns % 4 + 4 - quarter_turns_of(orientation.rotation)) % 4;
  return turned_view(image, turns, orientation.flip_h, orientation.flip_v);
}

Image16 contiguous_copy(ImageOf<const std::uint16_t> image) {
  Image16 copy = Image16::zeros(image.rows, image.columns, image.channels);
  if (image.empty() || image.channels == 0) return copy;
  parallel_rows(image.rows, [&](std::size_t y) {
    std::uint16_t *out = copy.pixel_ptr(y, 0);
    for (std::size_t x = 0; x < image.columns; ++x)
      for (std::size_t c = 0; c < image.channels; ++c) *out++ = image.at(y, x, c);
  });
  return copy;
}

std::uint64_t preview_shrink_factor(std::uint64_t extent, std::uint64_t size) {
  const std::uint64_t s = std::max<std::uint64_t>(size, 1);
  return std::max<std::uint64_t>(extent / s + (extent % s != 0 ? 1 : 0), 1);
}

namespace {

PreviewKey preview_key(const CutRoll &roll, std::size_t frame, const std::optional<EditValues> &edit,
                       std::uint64_t size, const Orientation &orientation) {
  const std::optional<EditValues> normal = edit ? normalise_edit(*edit) : std::nullopt;
  const EditValues e = normal.value_or(EditValues{});
  // Sharpening is scaled by the shrink factor, so the raw value matters.
  const std::int32_t sharpness = edit ? edit->sharpness : 0;
  return {frame,  size,    orientation.rotation, orientation.flip_h, orientation.flip_v, roll.colour_lock.load(),
          edit.has_value(), e.red, e.green, e.blue, e.brightness, e.contrast, sharpness, e.saturation, e.tone};
}

std::vector<std::uint8_t> render_preview(const CutRoll &roll, std::size_t frame,
                                         const std::optional<EditValues> &edit, std::uint64_t size,
                                         const Orientation &orientation);

}  // namespace

std::vector<std::uint8_t> roll_render_preview(const CutRoll &roll, std::size_t frame,
                                              const std::optional<EditValues> &edit, std::uint64_t size,
                                              const Orientation &orientation) {
  if (frame >= roll.windows.size()) throw Failure("no frame " + std::to_string(static_cast<std::uint64_t>(frame) + 1));
  const PreviewBytes bytes =
      roll.finished_previews.get_or_build(preview_key(roll, frame, edit, size, orientation), [&] {
        return std::make_shared<const std::vector<std::uint8_t>>(render_preview(roll, frame, edit, size, orientation));
      });
  return *bytes;
}

namespace {

std::vector<std::uint8_t> render_preview(const CutRoll &roll, std::size_t frame,
                                         const std::optional<EditValues> &edit, std::uint64_t size,
                                         const Orientation &orientation) {
  const FrameWindow &window = roll.windows[frame];
  const std::uint64_t extent = std::max<std::uint64_t>(window.end - window.start, roll.ribbon_width);
  const PreviewSource source = preview_source(roll, frame, preview_shrink_factor(extent, size));

  // The analysis sees the edit as given; the render sharpens in proportion to
  // the shrunk size.
  const std::optional<EditValues> full_edit = edit ? normalise_edit(*edit) : std::nullopt;
  std::optional<EditValues> scaled_edit;
  if (edit) {
    EditValues scaled = *edit;
    scaled.sharpness = static_cast<std::int32_t>(static_cast<std::int64_t>(scaled.sharpness) /
                                                 static_cast<std::int64_t>(source.factor));
    scaled_edit = normalise_edit(scaled);
  }

  // An upright frame renders from the shrunk image itself; a turned one is
  // copied upright first.
  const ImageOf<const std::uint16_t> turned =
      oriented_view(const_view_of(source.image), orientation, roll.quarter_turns);
  const Image16 upright = turned.is_compact() ? Image16() : contiguous_copy(turned);
  const ImageOf<const std::uint16_t> oriented = turned.is_compact() ? turned : const_view_of(upright);

  std::shared_ptr<const FrameAnalysis> analysis;
  if (wants_frame_analysis(roll, source.factor)) analysis = cached_frame_analysis(roll, frame, full_edit);

  RenderedFrame rendered = render_roll_frame(roll, frame, oriented, scaled_edit, analysis.get(), source.factor);
  return encode_jpeg(eight_bit_form(rendered), kPreviewJpegQuality);
}

}  // namespace

RenderedFrame render_roll_frame(const CutRoll &roll, std::size_t frame, ImageOf<const std::uint16_t> image,
                                const std::optional<EditValues> &edit, const FrameAnalysis *analysis,
                                std::uint64_t shrink) {
  if (roll.input.film_kind == kFilmReversal && roll.slide) return render_reversal(roll, image, edit);
  if (roll.colour && roll.engine) {
    RenderedFrame rendered = roll.engine->render_frame(roll, frame, image, edit, analysis, shrink);
    if (roll.input.auto_levels) finish_auto_levels(roll, rendered);
    return rendered;
  }
  return render_fallback(roll, image);
}

std::uint16_t roll_black_level(const CutRoll &roll) {
  // The frames' small pictures are rendered side by side: each alone is
  // too small to keep every processor busy.
  std::vector<std::uint16_t> levels(roll.previews.size());
  parallel_rows(roll.previews.size(), [&](std::size_t frame) {
    const RenderedFrame rendered =
        roll.engine->render_frame(roll, frame, const_view_of(roll.previews[frame].image), std::nullopt, nullptr,
                                  roll.previews[frame].factor);
    levels[frame] = picture_black_level(const_view_of(rendered.image));
  });
  if (levels.empty()) return 0;
  std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
  // The lift takes off a veil over the blacks, and the print puts a film
  // base at 0.004 of white: a roll whose frames' darkest thousandth is
  // lighter than a little over that holds no film base in them, only no
  // blacks (a high-key roll, whose darkest tone is a 3 % grey). Lifted to
  // black, that grey printed at .05 where the scene has it at .19, as soon
  // as its colours were printed as the scene's: before, their weakest
  // channels had been clipped to black and held the level down.
  static const auto most_veil = static_cast<std::uint16_t>(
      std::lround((1.055 * std::pow(kMostVeil, 1.0 / 2.4) - 0.055) * 65535.0));
  return std::min(levels[levels.size() / 2], most_veil);
}

}  // namespace korvel
