// The general matrix kernel whose matrix has one column more than the
// input has bands: that column is each output band's constant.
#pragma once

#include "ImaMatrixOpTT.h"

template <class T, class M>
class ImaMatrixOffsetOpTT : public ImaMatrixOpTT<T, M> {
 public:
  ImaMatrixOffsetOpTT(const DroskSmartPtr<Ima2DImage> &input, const ImaMatrixBase &matrix, std::int32_t outputBands,
                      double minimum, double maximum, bool clip)
      : ImaMatrixOpTT<T, M>(input, matrix, outputBands, minimum, maximum, clip, true) {}
};
