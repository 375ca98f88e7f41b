// Resampling with an interpolation kernel the caller supplies: a function
// from the signed distance between a tap and the exact source position (in
// input pixels) to the tap's weight, and a tap count per direction. The
// kernel is separable (a vertical pass into a row of doubles, then a
// horizontal pass) with the centre-aligned coordinates of the built-in
// kernels. An odd tap count centres the taps on the nearest input pixel, an
// even one on the pixel at or left of the position. Weights are used as the
// function returns them, not normalised.
#pragma once

#include <cstdint>
#include <vector>

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"
#include "ImaLazyTables.h"
#include "ImaRect.h"

class ImaResampleUserOp : public ImaImageOp {
 public:
  using Function = double (*)(double);

  // Per output column (row) the reference input column (row), one spare 0
  // entry; per output column the advance from the previous column less the
  // taps already walked; xTaps weights per output column.
  struct Tables {
    std::vector<std::int32_t> xIndex, yIndex, xStep;
    std::vector<double> xWeights;
    std::int32_t builtWidth = 0, builtHeight = 0, builtStride = 0;
  };

  ImaResampleUserOp(const DroskSmartPtr<Ima2DImage> &image, std::int32_t outWidth, std::int32_t outHeight,
                    Function xKernel, std::int32_t xTaps, Function yKernel, std::int32_t yTaps);
  ~ImaResampleUserOp() override;

  // The input rectangle an output rectangle reads: from the first tap of its
  // first column (row) to the last tap of its last. ImaError 13 for a tap
  // count or an output size below 1.
  static ImaRect sourceRect(std::int32_t inWidth, std::int32_t inHeight, std::int32_t outWidth,
                            std::int32_t outHeight, std::int32_t xTaps, std::int32_t yTaps, const ImaRect &out);
  ImaRect sourceRect(const ImaRect &out) const;

  // The tables in force, or null before the first tile.
  const Tables *builtTables() const { return tables.peek(); }

 protected:
  // The description checks every sample type shares: functions set, tap
  // counts and output size at least 1 (ImaError 13); then the output size.
  bool checkedDescription(ImaOutputInfo &info);
  // The horizontal tables for a working-buffer step.
  void buildWeights(Tables &t, std::int32_t step) const;
  // Reference index of output position i.
  static std::int32_t referenceIndex(std::int32_t i, std::int32_t in, std::int32_t out, std::int32_t taps);

  DroskSmartPtr<Ima2DImage> image;
  std::int32_t outWidth, outHeight;
  Function xKernel, yKernel;
  std::int32_t xTaps, yTaps;
  std::int32_t inWidth = 0, inHeight = 0;
  DroskMutex lock;
  ImaLazyTables<Tables> tables;
};
