// Applying a table handle to a plane or to every plane of an image: the
// elements are first brought to the table's declared type, then each is
// replaced by its entry. Inputs below the table's range take its first
// entry, inputs above its last; a float element inside the range is
// truncated toward zero, and a NaN takes the first entry.
#pragma once

#include "IemImage.h"
#include "IemLUT.h"
#include "IemPlane.h"

// A plane of the table's type is changed in place (for every handle on its
// body). A plane of another type is converted (clipping when narrowing) and
// the caller's handle is rebound to the converted plane; other handles on
// the old body keep the old elements. A failure leaves the handle as it
// was. Returns `plane`.
IemPlane &applyLutInPlace(IemPlane &plane, const IemLUT &table);
// The same for every plane of an image, plane 0 first; an image of another
// type is converted whole and the caller's handle rebound.
IemImage &applyLutInPlace(IemImage &image, const IemLUT &table);
