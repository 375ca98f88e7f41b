// What the road knows of Sony's raws beyond what the decoder checks.
//
// The decoder reads a Sony TIFF raw of compression 6 (the lossless
// compressed ARWs of the ILCE-1 and ILCE-7 IV) with a loader of its own,
// which takes each tile's lossless-JPEG frame as it is: a frame smaller
// than its tile, or of other than four components, leaves rows of the
// raw unwritten (as the heap held them) or reads past the frame's row, and
// it never writes a raw's last row or column of an odd count. The road has
// no check of those tiles yet, so such a raw is refused by name rather
// than opened unjudged.
#pragma once

#include <libraw/libraw.h>

#include <string>

namespace korvel {

// Throws `Failure` with "<where>: a lossless compressed Sony ARW, which the
// road does not read yet" when the decoder would read `raw` with its
// loader of Sony's tiles of lossless JPEG. Other raws pass untouched.
void check_sony_raw(LibRaw &raw, const std::string &where);

}  // namespace korvel
