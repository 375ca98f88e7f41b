// The Shasta analysis images from RGB to luminance and two chroma planes:
// L = (R + G + B) / 3, C1 = (2G - R - B) / 4, C2 = (B - R) / 2, each rounded
// to the nearest integer with halves away from zero. The source must have
// a buffer and three bands; on failure the destination is unchanged.
#pragma once

#include "IemImage.h"
#include "OrvImageData.h"

OrvErrorPtr convertOrvaneRgbToIemLcc(const OrvImageData &source, IemImage &destination);
