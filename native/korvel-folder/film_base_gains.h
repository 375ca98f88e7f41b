// The gains that bring a camera mosaic's colours to one level before the
// demosaic. On a negative the orange mask puts the blue photosites at about
// a quarter of the red's level, and a demosaic that interpolates colour
// differences across so unbalanced a mosaic leaves false colour at every
// sharp edge; balanced to the film base, the same demosaic leaves little.
#pragma once

#include <libraw/libraw.h>

#include <array>

namespace korvel {

// Per colour of the mosaic (red, green, blue): the dimmest colour's level
// over each colour's level, each level the 99th percentile of the colour's
// photosites above their black (the film base or the negative's thinnest
// parts, whichever fills more of the scan; either is near the base's
// colour). The brightest colour is thus taken down and none raised, so
// nothing clips. All ones for a raw that is not a mosaic or too dark to
// tell.
std::array<float, 3> film_base_gains(LibRaw &raw);

}  // namespace korvel
