// Quarter turns, flips and transpositions of planes. With R rows and NC
// columns in the input, out(i, j) is:
//   1 clockwise quarter turn (NC x R)          in(R - 1 - j, i)
//   2 counter-clockwise quarter turn (NC x R)  in(j, NC - 1 - i)
//   3 half turn (R x NC)                       in(R - 1 - i, NC - 1 - j)
//   4 top to bottom (R x NC)                   in(R - 1 - i, j)
//   5 left to right (R x NC)                   in(i, NC - 1 - j)
//   6 anti-diagonal transpose (NC x R)         in(R - 1 - j, NC - 1 - i)
//   7 transpose (NC x R)                       in(j, i)
// Any other code gives a handle on the input's own data.
#pragma once

#include <cstdint>

#include "IemImage.h"
#include "IemPlane.h"

IemPlane iemReorient(const IemPlane &inT, std::int32_t operation);
// Every plane, into a new image; an image without planes is returned
// itself.
IemImage iemReorient(const IemImage &in, std::int32_t operation);
