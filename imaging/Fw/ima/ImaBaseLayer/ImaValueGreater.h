// Whether one value exceeds another: the first value's number is greater
// than the second converted into the first's unit, plus the tolerance of
// the first's unit; also true when either number is not a number. The
// errors of the unit conversion pass through.
#pragma once

#include "ImaValue.h"

inline bool operator>(const ImaValue &first, const ImaValue &second) { return !(first <= second); }
