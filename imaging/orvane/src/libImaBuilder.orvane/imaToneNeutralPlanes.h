// The course of the whole-image tone kernels: the entire 3-band picture
// into the neutral, green-magenta and illuminant planes, a tone step that
// rewrites the planes in place, and the planes back into the output's 3
// bands held to 0..4095. Wrong band counts or a request for less than the
// whole picture are ImaError 203 (the output's and input's band counts,
// then `wholeOnly`) thrown before anything is written.
#pragma once

#include <functional>

#include "IemTImage.h"
#include "ImaImageOp.h"
#include "Ima2DImage.h"
#include "ImaRectBuffer.h"

// Whether such a kernel can compute straight into the buffer: its output
// described, the buffer's organisation accepted and the picture's size.
bool imaToneAcceptsBuffer(ImaImageOp &kernel, const Ima2DImage &image, const ImaRectBuffer &buffer, int n);

void imaToneNeutralPlanes(Ima2DImage &image, ImaRectBuffer &output, const char *wholeOnly, const char *file,
                          const std::function<void(IemTImage<short> &planes)> &toneStep);
