#include "picture_inside_raw.h"

#include <cstdint>

#include "failure.h"
#include "raw_damaged.h"

namespace korvel {

void fit_picture_inside_raw(LibRaw &raw, const std::string &decoded, const std::string &where) {
  const libraw_image_sizes_t s = raw.imgdata.sizes;
  const bool across = std::uint32_t{s.left_margin} + s.width <= s.raw_width;
  const bool down = std::uint32_t{s.top_margin} + s.height <= s.raw_height;
  if (across && down) return;
  // The cameras' margins push their pictures a few columns or rows past
  // their raws; a header whose margins leave less than three quarters of
  // its picture inside the raw is damaged, not cut.
  const auto most_inside = [](std::uint32_t margin, std::uint32_t picture, std::uint32_t raw) {
    return margin < raw && keeps_most_of(raw - margin, picture);
  };
  if (s.width <= s.raw_width && s.height <= s.raw_height && most_inside(s.left_margin, s.width, s.raw_width) &&
      most_inside(s.top_margin, s.height, s.raw_height)) {
    // The sizes the decoder's develop starts from are the copy it kept at
    // the unpack's end.
    for (libraw_image_sizes_t *sizes : {&raw.imgdata.sizes, &raw.imgdata.rawdata.sizes}) {
      if (!across) sizes->width = static_cast<ushort>(s.raw_width - s.left_margin);
      if (!down) sizes->height = static_cast<ushort>(s.raw_height - s.top_margin);
    }
    return;
  }
  const auto text = [](unsigned v) { return std::to_string(v); };
  throw Failure(raw_damaged_text(where, "its picture, " + text(s.width) + " x " + text(s.height) +
                                            " photosites from row " + text(s.top_margin) + " and column " +
                                            text(s.left_margin) + ", lies outside the " + text(s.raw_width) + " x " +
                                            text(s.raw_height) + " " + decoded));
}

}  // namespace korvel
