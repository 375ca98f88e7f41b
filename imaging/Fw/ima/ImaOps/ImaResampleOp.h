// The resampling kernels whose tables are built on the first tile (and again
// for another working-buffer stride) rather than at construction: the
// common base plus the kernel's lock, which guards those builds.
#pragma once

#include "DroskMutex.h"
#include "ImaResampleOpBase.h"

class ImaResampleOp : public ImaResampleOpBase {
 public:
  ImaResampleOp(const DroskSmartPtr<Ima2DImage> &image, std::int32_t outWidth, std::int32_t outHeight,
                std::int32_t resamplingType);
  ~ImaResampleOp() override;

 protected:
  DroskMutex tableLock;
};
