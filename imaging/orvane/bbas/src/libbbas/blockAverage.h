// Reduction by V x V block means (integer division) into 16-bit planes of
// trunc(rows / V) x trunc(columns / V); rows and columns past the last
// whole block are not used. An empty output plane is made of that size; a
// given one must have it.
#pragma once

#include <cstdint>

#include "IemImage.h"
#include "IemTPlane.h"

void blockAverage(IemTPlane<short> &out, const IemTPlane<short> &in, std::int32_t factor);
void blockAverageBytes(IemTPlane<short> &out, const IemTPlane<unsigned char> &in, std::int32_t factor);
// Every plane of a 16-bit or 8-bit image into a new 16-bit image assigned
// to `out`. Failures come back as IemError of source "aggregate".
void blockAverageImage(IemImage &out, const IemImage &in, std::int32_t factor);
