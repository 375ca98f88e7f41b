// The fixed-point resampling kernels' common part: BILINEAR and BICUBIC
// weight tables in 32-bit fixed point whose precision follows the sample
// range, built at construction (so tiles on several threads only read
// them). Geometry, index tables, source rectangles and the NEAREST copy
// are the base's.
#pragma once

#include <cstdint>
#include <vector>

#include "ImaResampleOpBase.h"

class ImaIntResampleOp : public ImaResampleOpBase {
 public:
  enum IntegerKind : std::int32_t { UnsignedInteger = 0, SignedInteger = 1, NoInteger = 2 };

  ImaIntResampleOp(const DroskSmartPtr<Ima2DImage> &image, std::int32_t outWidth, std::int32_t outHeight,
                   std::int32_t resamplingType);
  ~ImaIntResampleOp() override;

  // The precision for a sample range: d = max(|low|, |high|) + 1, at least
  // 256; fixedShift = floorLog2(trunc(2147483647 / (2d))), so that a weight
  // times a sample difference plus the rounding half stays within 31 bits
  // (21 bits for 0 to 255, 13 for 0 to 65535).
  void setFixedPoint(double minValue, double maxValue);

  const std::vector<std::int32_t> &columnWeights() const { return xWeights; }
  const std::vector<std::int32_t> &rowWeights() const { return yWeights; }

 protected:
  // Records the kind and builds the BILINEAR or BICUBIC tables.
  void init(IntegerKind kind, double minValue, double maxValue);
  void buildBilinearTables(double minValue, double maxValue);
  void buildBicubicTables(double minValue, double maxValue);

  bool isNonInteger = false;
  // BILINEAR: one weight per output column (row); BICUBIC: four.
  std::vector<std::int32_t> xWeights, yWeights;
};
