// Fills a buffer with the image's samples over its rectangle as a copy the
// caller may change. An unallocated buffer would otherwise take over a
// freshly computed tile's bytes, and a source over caller memory hands
// out that memory itself: a kernel working in place would then write into
// its own input. False when the image cannot fill it.
#pragma once

#include "Ima2DImage.h"
#include "ImaRectBuffer.h"

bool imaReadPrivateCopy(Ima2DImage &image, ImaRectBuffer &buffer);
