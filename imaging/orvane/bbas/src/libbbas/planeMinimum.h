// The smallest element of a float plane, as a double.
#pragma once

#include "IemTPlane.h"

double planeMinimum(const IemTPlane<float> &plane);
