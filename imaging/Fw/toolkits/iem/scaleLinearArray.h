// In-place scaling of a linear array, seen through every handle on it.
#pragma once

#include "IemLinearArray.h"

// Every element times x in double precision, element 0 first.
void scaleLinearArray(IemLinearArray &array, double x);
