// A kernel that reduces an image by an integer factor to the means of
// square blocks: output sample (x, y) of a band is the mean of the f x f
// source samples from (x f, y f). The block-average tone operations make
// one per use and run `compute` straight into a buffer of the reduced size.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"
#include "ImaRectBuffer.h"

class ImaBlockAverageOpBase : public ImaImageOp {
 public:
  ImaBlockAverageOpBase(const DroskSmartPtr<Ima2DImage> &source, std::int32_t factor);
  ~ImaBlockAverageOpBase() override;

  // The means over the buffer's rectangle of the reduced image.
  virtual void compute(ImaRectBuffer &output) = 0;
  void genRect(ImaRectBuffer &buffer, int) override { compute(buffer); }

  std::int32_t getFactor() const { return factor; }

 protected:
  DroskSmartPtr<Ima2DImage> source;
  std::int32_t factor;
};
