// The step between two levels of a pyramid rebuilt in two scratch buffers:
// the plane just computed (b) becomes the next level's input (a), and b is
// set over the other buffer, which the next result overwrites. The buffer
// addresses p and q change places. Neither plane owns a buffer afterwards:
// the caller frees both when its rebuild ends, after the planes go.
#pragma once

#include <cstdint>

#include "IemPlane.h"

void rotateWorkPlanes(short *&p, IemPlane &a, IemPlane &b, short *&q, std::int32_t rows, std::int32_t cols);
