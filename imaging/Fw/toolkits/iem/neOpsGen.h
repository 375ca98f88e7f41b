// The mask of the elements of a plane that differ from a value.
#pragma once

#include <cstdint>

#include "IemMaskPlane.h"
#include "IemPlane.h"

// 1 where the element differs from x (floats compared as doubles, so a NaN
// differs from every x), else 0; sized like a.
IemMaskPlane operator!=(const IemPlane &a, std::int32_t x);
