#pragma once

#include <cstdint>

#include "HPoint.h"
#include "IrisGeometry.h"
#include "IrisPair.h"
#include "JImage.h"

class RE_Parameters;

// Fits iris and pupil circles to both eyes of a pair and classifies the
// pair. Eye centres are 1-based picture columns and rows; the circles in
// the pair are 0-based picture coordinates. found becomes 1 when the pair
// was analysed, 0 when the eyes are too close; it is left alone when the
// iris mode is off.
template <class T>
void Detect_Iris_Pair(const JImage<T> &picture, const RE_Parameters &parameters, std::int32_t column1,
                      std::int32_t row1, std::int32_t column2, std::int32_t row2, IrisPair &pair,
                      std::int32_t &found);

// The search window of eye E whose partner is O: the axis-aligned box
// around the rectangle reaching outside*IDD away from the partner,
// inside*IDD towards it and updown*IDD to either side.
void Iris_Search_Window(HPoint &lo, HPoint &hi, const RE_Parameters &parameters, const HPoint &E, const HPoint &O);

// Angular weights for eye E with partner O: 100 for edges facing along the
// eye axis (towards the corners), 13 for edges facing the lids.
void Iris_Angle_Weights(IrisAngleTable &table, const HPoint &E, const HPoint &O);
