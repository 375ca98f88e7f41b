// Reduction by whole factors into block sums or block means.
#pragma once

#include <cstdint>

#include "IemImage.h"
#include "IemPlane.h"

// A new plane of rows / rx by cols / cx of the input's type (rows and
// columns past the last whole block are ignored). Each element is the sum
// of its rx x cx block, or with `normalize` the sum divided by rx * cx
// (truncating for byte and short); byte and short sums are exact integers,
// float sums extended precision; the result is clamped to the type's range
// (float: its finite range, then rounded to single). Factors below 1, or a
// block larger than the plane, are a "Bad argument passed to function".
IemPlane iemAggregate(const IemPlane &inT, std::int32_t rx, std::int32_t cx, bool normalize);
// Every plane of the image, into a new image of the same type and depth.
IemImage iemAggregate(const IemImage &in, std::int32_t rx, std::int32_t cx, bool normalize);
