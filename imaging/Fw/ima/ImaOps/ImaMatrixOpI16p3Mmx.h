// The fixed-point matrix kernel of signed 16-bit images of three or four
// bands: each row quantised to 16-bit coefficients at a power-of-two scale,
// the four products of a pixel summed exactly in 32 bits and shifted right
// arithmetically by the row's shift (the floor, no rounding term), held to
// 16 bits, the row's offset added with 16-bit saturation and the result
// clamped through the four clamp words. A three-band input's fourth lane
// reads band 0 against a zero coefficient.
//
// Portable code that reproduces the packed arithmetic lane by lane; no
// vector instruction set is required. A row that cannot be quantised (a
// magnitude sum too large, or all zeros) leaves the kernel unusable and
// the operation takes another.
#pragma once

#include <cstdint>

#include "ImaMatrixOpBase.h"

class ImaMatrixOpI16p3Mmx : public ImaMatrixOpBase {
 public:
  ImaMatrixOpI16p3Mmx(const DroskSmartPtr<Ima2DImage> &input, const ImaMatrixBase &matrix, std::int32_t outputBands,
                      double minimum, double maximum, bool clip);
  ~ImaMatrixOpI16p3Mmx() override;

  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

  // The fixed-point record: the four clamp words, the offsets, then per
  // output row four coefficient lanes and the shift.
  struct Record {
    std::uint64_t clampWords[4];
    std::uint64_t offsets;
    struct Row {
      std::uint64_t coefficients;
      std::uint64_t shift;
    } rows[4];
  };
  const Record &record() const { return fixed; }

 private:
  ImaMatrix<double> matrix;
  std::int32_t minValue;
  std::int32_t maxValue;
  Record fixed{};
};
