#include "BBAS.h"
#include "BBASMeanCalculatorT.h"
#include "iemPad.h"

IemTPlane<short> &BBAS::meanFilter(IemTPlane<short> &, IemTPlane<short> &plane, std::int32_t h,
                                   std::int32_t w) const {
  // Rows and columns are both padded by the width's half; the padded copy
  // keeps the calculator's reads apart from the writes.
  const IemTPlane<short> padded(iemPad(plane, w / 2, w / 2, 2, 0.0));
  BBASMeanCalculatorT<short> calculator(padded, h, w);
  const std::int32_t area = calculator.windowCount();
  for (std::int32_t y = 0; y < plane.getRows(); ++y) {
    calculator.row(y);
    short *out = plane.getRow(y);
    for (std::int32_t x = 0; x < plane.getCols(); ++x) out[x] = static_cast<short>(calculator.sum(x) / area);
  }
  return plane;
}
