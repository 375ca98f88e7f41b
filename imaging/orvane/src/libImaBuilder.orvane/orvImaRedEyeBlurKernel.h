// The smoothing kernel the render builder gives every red-eye aggregate:
// 5 x 5, entry (r, c) weighted (5 - |r - 2| - |c - 2|) squared (25 in the
// centre down to 1 in the corners), scaled to sum 1.
#pragma once

#include "DroskSmartPtr.h"
#include "TscKernel.h"

ConstDroskSmartPtr<TscKernel> orvImaRedEyeBlurKernel();
