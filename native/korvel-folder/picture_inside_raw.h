// The picture the decoder takes from a camera's raw: `width` x `height`
// photosites from row `top_margin` and column `left_margin` of the raw its
// loader decodes, `raw_width` x `raw_height` photosites. The decoder makes
// the loader's buffer large enough for the picture wherever it lies, and
// the loader writes the raw it decodes, no more: a picture larger than it
// (a maker's directory whose picture is larger than its coding) opens with
// rows or columns the loader never wrote, as the memory held them, or read
// by the raw's shorter rows, sheared. The decoder's own tables expect a
// picture no larger than the raw that its margins alone push past the
// raw's last columns or rows (its buffer is widened for them): such a
// picture ends where the raw does. Those margins cost a picture a few
// columns or rows; margins that would cut away more than a quarter of its
// width or height are a damaged header's, which would open as a sliver.
#pragma once

#include <libraw/libraw.h>

#include <cstdint>
#include <string>

namespace korvel {

// Whether a cut that leaves `kept` of a picture's `whole` columns (or rows)
// keeps at least three quarters of them: less is a damaged header's, which
// would open as a sliver.
constexpr bool keeps_most_of(std::uint64_t kept, std::uint64_t whole) { return kept * 4 >= whole * 3; }

// Cuts the picture of `raw` (both the decoder's copies of its sizes) to the
// columns and rows of its raw when it is no larger than the raw but its
// margins push it past the raw's end, and the raw holds at least three
// quarters of its width and of its height. Throws `Failure` with "<where>:
// the raw data is damaged: its picture, W x H photosites from row T and
// column L, lies outside the W' x H' <decoded>" when the picture is larger
// than the raw, or its margins leave less than that of it inside;
// `decoded` names what sets the raw's size ("its loader decoded", ...).
void fit_picture_inside_raw(LibRaw &raw, const std::string &decoded, const std::string &where);

}  // namespace korvel
