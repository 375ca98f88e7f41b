/*
 * Throws on the decoder's own answer alone, without looking at the photosites; other raws pass
 * untouched.
 */
#include "staggered_mosaic.h"

#include "failure.h"

namespace korvel {

void refuse_staggered_mosaic(LibRaw &raw, const std::string &where) {
  // The decoder sets this while it opens a raw, so before the open it tells nothing.
  if (raw.is_fuji_rotated())
    throw Failure(where + ": the colour filter array is not a rectangular mosaic (a staggered one, which the decoder "
                          "turns by 45 degrees)");
}

}  // namespace korvel
