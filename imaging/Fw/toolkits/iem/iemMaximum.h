// The largest element of a plane or image (bytes unsigned). NaN elements
// are passed over: a plane of NaNs, or an image without planes, gives the
// most negative double.
#pragma once

#include "IemImage.h"
#include "IemPlane.h"

double iemMaximum(const IemPlane &plane);
double iemMaximum(const IemImage &image);
