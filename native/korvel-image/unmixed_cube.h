// An output cube that reads working values whose colours a scanner's matrix
// has mixed, as if each channel held its own density.
#pragma once

#include "colour.h"
#include "density.h"

namespace korvel {

// `cube` looking up each node's departure from its grey (its channels' mean)
// through the inverse of the polynomial's first-order 3 × 3 part, rows scaled
// to their sums: a grey stays where it was, and a colour prints with the
// departures its channels' own densities give it. Same size as `cube`.
ColourCube unmixed_cube(const ColourCube &cube, const ColourPolynomial &polynomial);

}  // namespace korvel
