// The input block of an interpolating kernel: the samples of an image over
// a rectangle that may reach past the image's edges, with those outside
// repeating the image's nearest edge column and then its nearest edge row
// (so corners take the corner sample), in a new pixel-interleaved buffer of
// T samples with the image's bands.
#pragma once

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaRect.h"
#include "ImaRectBuffer.h"

// ImaError 119 "Type of ImaRectBufferPtr does not match template type" when
// the image does not hold T samples; ImaError 3 when the image cannot
// deliver its data or is empty.
template <class T>
DroskSmartPtr<ImaRectBuffer> imaEdgeExtendedInput(Ima2DImage &image, const ImaRect &rect);
