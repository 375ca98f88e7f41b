// Copies of a red-eye image at the other sample width, every plane.
#pragma once

#include "JImage.h"

// A new 16-bit image with the same name, size, planes and range; null when
// it can't be made or the source is unusable.
JImage16 *Byte_To_Short_Image(const JImage8 &image);
// A new 8-bit image keeping the low 8 bits of every sample, its maximum
// at most 255; null when it can't be made or the source is unusable.
JImage8 *Short_To_Byte_Image(const JImage16 &image);
