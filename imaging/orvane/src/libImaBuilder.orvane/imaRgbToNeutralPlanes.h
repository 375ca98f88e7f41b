// Three bands (R, G, B) into the neutral, green-magenta and illuminant
// planes of the tone kernels, in exact fixed point:
//   N = ((R + G + B) x 21845 + 32768) >> 16,
//   GM = (K + 2) >> 2 or (K - 2) >> 2 by the sign of K = 2G - R - B,
//   ILL = (D + 1) >> 1 or (D - 1) >> 1 by the sign of D = B - R,
// every shift arithmetic (toward minus infinity).
#pragma once

#include "IemTImage.h"
#include "ImaRectBuffer.h"

// The buffer holds 3 bands of signed 16-bit samples; the image 3 planes of
// the buffer's height (rows) and width (columns).
void imaRgbToNeutralPlanes(ImaRectBuffer &rgb, IemTImage<short> &planes);
