// The floating-point resampling kernel for samples of type T (unsigned
// char, short, unsigned short, float): NEAREST copies, BILINEAR
// interpolates the four neighbours, BICUBIC runs a separable Catmull-Rom
// filter (vertical pass first) and clamps to [minValue, maxValue]. Integer
// results are rounded half away from zero. The BILINEAR and BICUBIC tables
// are built on the first tile and serve every later one.
#pragma once

#include <vector>

#include "ImaLazyTables.h"
#include "ImaResampleOp.h"

template <class T>
class ImaResampleOpT : public ImaResampleOp {
 public:
  // BILINEAR: per output column its fraction. BICUBIC: its four weights.
  // Rows alike in yWeights, and per output row its fraction, which says
  // whether the row falls on an input row.
  struct RealTables : IndexTables {
    std::vector<double> xWeights, yWeights, yFractions;
  };

  ImaResampleOpT(const DroskSmartPtr<Ima2DImage> &image, std::int32_t outWidth, std::int32_t outHeight,
                 std::int32_t resamplingType, T minValue, T maxValue);
  ~ImaResampleOpT() override;

  // The image's description at the output size: ImaError 603 for another
  // sample type, 13 for a BICUBIC range whose maximum is below its minimum
  // or an output size below 1.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

  // The tables in force, or null before the first interpolated tile.
  const RealTables *builtTables() const { return tables.peek(); }

 private:
  void buildTables(RealTables &t) const;
  void bilinear(ImaRectBuffer &buffer, const ImaRect &r, ImaRectBuffer &block, const RealTables &t) const;
  void bicubic(ImaRectBuffer &buffer, const ImaRect &r, ImaRectBuffer &block, const RealTables &t) const;
  // Clamped (BICUBIC only) and rounded half away from zero for integers.
  T stored(double v, bool clamp) const;

  T minValue, maxValue;
  ImaLazyTables<RealTables> tables;
};
