// An integer function applied to every sample of a plane: the input is
// taken as an integer (a float truncated) and the result stored saturated
// to the output's element type (byte 0 .. 255, short -32768 .. 32767, float
// within the finite range). Planes must be valid ("Invalid object"), of
// byte, short or float elements ("Unsupported pixel type") and of one size
// ("Dimension mismatch").
#pragma once

#include <cstdint>

#include "IemPlane.h"

using sdPixelFunction = std::int32_t (*)(std::int32_t);

void applyPixelFunctor1(const IemPlane &in, IemPlane &out, sdPixelFunction f);
// A new plane of the input's element type and size.
IemPlane applyPixelFunctor1(const IemPlane &in, sdPixelFunction f);
