// The input samples of a point kernel's output rectangle. When the input
// has as many bands as the output it fills the output buffer itself (its
// tiles shared where they can be) and the kernel maps the samples in
// place; otherwise, or when it cannot fill that buffer, a buffer of the
// input's own bands over the same rectangle. ImaError 3 when the input
// cannot give its samples at all.
#pragma once

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaRectBuffer.h"

// The buffer holding the input samples: `output` itself or a new one.
DroskSmartPtr<ImaRectBuffer> imaPointInput(Ima2DImage &input, ImaRectBuffer &output, const char *file);
