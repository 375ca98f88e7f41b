// An output cube that reads working values whose colours a scanner's matrix
// has mixed, as if each channel held its own density.
#pragma once

#include <array>

#include "colour.h"
#include "density.h"

namespace korvel {

// The inverse of the polynomial's first-order 3 × 3 part, rows scaled to
// their sums: applied to a colour's departure from its grey (its channels'
// mean), it gives the departures the channels' own densities give it, and a
// grey stays where it was.
using UnmixingMatrix = std::array<std::array<double, 3>, 3>;
UnmixingMatrix polynomial_unmixing(const ColourPolynomial &polynomial);

// `cube` looking up each node's departure from its grey (its channels' mean)
// through `unmix` (polynomial_unmixing's): a grey stays where it was, and a
// colour prints with the departures its channels' own densities give it.
// Same size as `cube`.
ColourCube unmixed_cube(const ColourCube &cube, const UnmixingMatrix &unmix);

}  // namespace korvel
