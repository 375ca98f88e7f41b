// Counting the elements of a plane into a histogram: bytes as unsigned,
// shorts as signed, floats truncated toward zero (2.9 counts as 2, -0.7 as
// 0, a NaN in the first bin).
#pragma once

#include "IemHistogram.h"
#include "IemPlane.h"

// Adds every element, row by row, to the counts already there.
void accumulateFromPlane(IemHistogram &histogram, const IemPlane &plane);
// All counts 0 first.
void computeFromPlane(IemHistogram &histogram, const IemPlane &plane);
