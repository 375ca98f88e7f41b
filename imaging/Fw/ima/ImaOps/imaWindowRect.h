// The preparation of one output rectangle for the kernels that apply a
// whole window per output pixel (general, three-by-three, sparse): which
// output pixels have their whole window in the input, the border pixels
// copied from the input when asked, and the input samples the rest reads.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaRect.h"
#include "ImaRectBuffer.h"

struct ImaWindowGeometry {
  std::int32_t kernelWidth = 0;
  std::int32_t kernelHeight = 0;
  // The kernel cell over the output pixel (ignored with `enlarge`, where
  // output (x, y) reads the window whose top-left sample is input (x, y)).
  std::int32_t anchorX = 0;
  std::int32_t anchorY = 0;
  bool enlarge = false;
  bool copyEdges = false;

  // The output pixels whose whole window lies in an input of w x h.
  ImaRect valid(std::int32_t w, std::int32_t h) const {
    return ImaRect(enlarge ? 0 : anchorX, enlarge ? 0 : anchorY, w - kernelWidth + 1, h - kernelHeight + 1);
  }
  // The input samples the windows of the output rectangle r read.
  ImaRect sourceOf(const ImaRect &r) const {
    return ImaRect(enlarge ? r.x : r.x - anchorX, enlarge ? r.y : r.y - anchorY, r.width + kernelWidth - 1,
                   r.height + kernelHeight - 1);
  }
};

// What is left to compute of one output rectangle: `output` a view of it
// and `source` the input under its windows; both null when nothing is.
struct ImaWindowRect {
  DroskSmartPtr<ImaRectBuffer> output;
  DroskSmartPtr<ImaRectBuffer> source;
};

// Where an image smaller than the kernel leads. `emptyEnlargedLine` > 0:
// with `enlarge` that is ImaError 602 "the image size is less than the
// kernel size" at that line (0: such kernels leave it to their description);
// a failed copy of the input is ImaError 3 "Transform Logic Error: Should
// not get here" at `copyFailedLine`.
struct ImaWindowErrors {
  const char *file;
  std::int32_t emptyEnlargedLine;
  std::int32_t copyFailedLine;
};

ImaWindowRect imaPrepareWindowRect(Ima2DImage &image, ImaRectBuffer &buffer, const ImaWindowGeometry &geometry,
                                   const ImaWindowErrors &errors);
