#pragma once

#include <cstdint>

#include "Circle.h"
#include "IemTPlane.h"
#include "IrisStats.h"
#include "JImage.h"

// Splits the disk of the iris circle (0-based picture coordinates) into
// pupil and iris: leaves out the glint, collects the other pixels in 50
// rings and picks the ring boundary that best splits the disk into two
// uniform parts. Fills numPixels, the pupil and iris colours, stdOrig and
// stdEye of stats and returns the pupil radius. The direction plane's
// entry (0, 0) is picture position (x0, y0).
template <class T>
float Measure_Pupil(const JImage<T> &picture, const Circle &iris, const IemTPlane<std::int16_t> &directions,
                    std::int32_t x0, std::int32_t y0, IrisStats &stats);
