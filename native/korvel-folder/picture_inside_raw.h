// The picture the decoder takes from a camera's raw: `width` x `height`
// photosites from row `top_margin` and column `left_margin` of the raw its
// loader decodes, `raw_width` x `raw_height` photosites. The decoder makes
// the loader's buffer large enough for the picture wherever it lies, and
// the loader writes the raw it decodes, no more: a picture that runs past
// it (a maker's directory whose picture is larger than its coding) opens
// with rows or columns the loader never wrote, as the memory held them, or
// read by the raw's shorter rows, sheared.
#pragma once

#include <libraw/libraw.h>

#include <string>

namespace korvel {

// Throws `Failure` with "<where>: the raw data is damaged: its picture, W x
// H photosites from row T and column L, lies outside the W' x H' <decoded>"
// when the picture of `raw` does not lie inside its raw; `decoded` names
// what sets the raw's size ("its loader decoded", ...).
void check_picture_inside_raw(const LibRaw &raw, const std::string &decoded, const std::string &where);

}  // namespace korvel
