// The steps the convolution kernels share: their output description (the
// size with `enlarge`, the data organisation) and, for the kernels that
// apply a whole window per output pixel (general, three-by-three, sparse),
// the preparation of one output rectangle: which output pixels have their
// whole window in the input, the border pixels copied from the input when
// asked, and the input samples the rest reads.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaOutputInfo.h"
#include "ImaRect.h"
#include "ImaRectBuffer.h"

// With `enlarge` the output is smaller than the described input by the
// kernel size less one; false, with ImaError 602 "the kernel size is
// greater than the image size" (at file and line) in the description, when
// nothing is left. Without it the size stays.
bool imaWindowOutputSize(ImaOutputInfo &info, bool enlarge, std::int32_t kw, std::int32_t kh, const char *file,
                         std::int32_t line);
// The output's data organisation re-derived from the described extent
// (x, y, w, h) as (x + w/2, y + h/2, w, h).
void imaCentreDataOrg(ImaOutputInfo &info);

struct ImaWindowGeometry {
  ImaWindowGeometry(std::int32_t kw, std::int32_t kh, std::int32_t ax, std::int32_t ay, bool enlarge_, bool copyEdges_)
      : kernelWidth(kw), kernelHeight(kh), anchorX(ax), anchorY(ay), enlarge(enlarge_), copyEdges(copyEdges_) {}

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

// ImaError 3 "The op does not refer to any Ima2DImage" without an image.
ImaWindowRect imaPrepareWindowRect(Ima2DImage *image, ImaRectBuffer &buffer, const ImaWindowGeometry &geometry,
                                   const ImaWindowErrors &errors);
