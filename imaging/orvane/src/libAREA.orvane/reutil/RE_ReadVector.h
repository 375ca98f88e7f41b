// A vector of a trained data file: its first and last index, then one real
// per index.
#pragma once

#include <istream>

#include "RE_Vector.h"

// Fills v over the file's own index range. The values are taken as they
// arrive before the vector is made, so a range larger than the text costs
// no more memory than the text. False, and v left empty, when the range is
// empty or wider than the vector's 32-bit count, the text ends or holds a
// non-number first, or the elements can't be allocated.
bool RE_ReadVector(std::istream &in, RE_Vector &v);
