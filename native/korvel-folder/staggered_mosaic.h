// A staggered mosaic (photosites in rows offset by half a photosite, as the
// SuperCCD sensors lay them out), refused after the decoder's open on
// either road: the decoder turns it by 45 degrees into a diamond on black,
// whose picture sizes are not the mosaic's it unpacks, and on which no
// frame or film base of the road could be found either.
#pragma once

#include <libraw/libraw.h>

#include <string>

namespace korvel {

// Throws `Failure` with "<where>: the colour filter array is not a
// rectangular mosaic (a staggered one, which the decoder turns by 45
// degrees)" when the decoder opened `raw` as a staggered mosaic.
void refuse_staggered_mosaic(LibRaw &raw, const std::string &where);

}  // namespace korvel
