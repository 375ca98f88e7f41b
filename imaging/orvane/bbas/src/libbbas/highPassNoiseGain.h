// The factor by which the high pass (identity minus the separable kernel
// applied along rows and columns) scales white noise: the root-sum-square
// of its 2-D taps, sqrt(S^2 + 1 - 2 kc^2) with S the sum of the squared
// taps and kc the centre tap. The kernel is one column of n taps.
#pragma once

#include "IemKernelPlane.h"

double highPassNoiseGain(const IemKernelPlane &kernel);
