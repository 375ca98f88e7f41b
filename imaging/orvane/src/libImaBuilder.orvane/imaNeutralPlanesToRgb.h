// The neutral, green-magenta and illuminant planes back into three bands,
// in exact fixed point: t = GM x 87380 + 32768 (GM >= 0) or GM x 87380 -
// 32768, g = t >> 16, h = g >> 1 (arithmetic shifts), then R = N - h - ILL,
// G = N + g, B = N - h + ILL, each held to the 12-bit code values 0..4095.
#pragma once

#include "IemTImage.h"
#include "ImaRectBuffer.h"

// The image's 3 planes are the buffer's height by width; the buffer gets 3
// bands of signed 16-bit samples.
void imaNeutralPlanesToRgb(const IemTImage<short> &planes, ImaRectBuffer &rgb);
