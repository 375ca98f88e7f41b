#pragma once

#include <cstdint>

#include "HPoint.h"
#include "IemTPlane.h"
#include "JImage.h"

class RE_Parameters;

// The thin, directed edges of an eye's search window.
//
// Direction plane entries are direction indices 0..628 (hundredths of a
// radian of atan2(gx, gy) + pi) or -1 for no edge; magnitude plane entries
// the truncated gradient magnitude, or -1 below the final threshold.

// Builds both planes for the window lo..hi of the picture's red plane with
// a threshold that adapts to the window's contrast and drops until enough
// edges exist. Returns the window's whole-pixel origin (x0, y0, 1) in
// 0-based picture coordinates: plane entry (row v, column u) is picture
// position (x0 + u, y0 + v). A window with no usable pixel gives 1 x 1
// planes without edges.
template <class T>
HPoint Iris_Edge_Map(IemTPlane<std::int16_t> &directions, IemTPlane<std::int16_t> &magnitudes, const JImage<T> &picture,
                     float s, const HPoint &lo, const HPoint &hi, const RE_Parameters &parameters);

// Deletes 8-connected edge components of at most n pixels and compact blobs
// (count / extent^2 > x) smaller than 15 % of the window.
void Filter_Edge_Components(IemTPlane<std::int16_t> &directions, std::int32_t n, double x);

// Keeps only edge pixels whose magnitude is not exceeded across the edge
// within half-width w.
void Thin_Edges(IemTPlane<std::int16_t> &directions, const IemTPlane<std::int16_t> &magnitudes, std::int32_t w);

inline int Is_Even(std::int32_t n) { return n % 2 == 0 ? 1 : 0; }
