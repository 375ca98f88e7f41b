// The variance of every pixel's h x w window, the window mirrored at the
// plane's borders (the edge sample not repeated), as a new float plane.
// IemError "Kernel size (hxw) is too large for plane (rowsxcolumns)." when
// the window does not fit in the plane.
#pragma once

#include <cstdint>

#include "IemTPlane.h"

IemTPlane<float> localVariance(const IemTPlane<short> &plane, std::int32_t h, std::int32_t w);
