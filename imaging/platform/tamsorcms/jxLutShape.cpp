/*
 * Checks a table record's counts and works out its array sizes. It never looks at the table
 * addresses, so a record without tables can be probed too.
 */
#include "jxLutShape.h"

namespace jx_lut_shape {

constexpr std::size_t kMostEntries = 4096;
constexpr std::size_t kMostGridValues = std::size_t{1} << 24;

}  // namespace jx_lut_shape

bool jxLutShape(const JxLut &lut, JxLutShape &shape) {
  using namespace jx_lut_shape;
  if (lut.kind != JxLutKind8 && lut.kind != JxLutKind16) return false;
  if (lut.inputChannels < 1 || lut.inputChannels > JxMaxLayoutChannels || lut.outputChannels < 1 ||
      lut.outputChannels > JxMaxLayoutChannels || lut.gridPoints < 2)
    return false;
  const bool eightBit = lut.kind == JxLutKind8;
  shape.inputEntries = eightBit ? 256 : lut.mft2.inputEntries;
  shape.outputEntries = eightBit ? 256 : lut.mft2.outputEntries;
  if (shape.inputEntries < 2 || shape.inputEntries > kMostEntries || shape.outputEntries < 2 ||
      shape.outputEntries > kMostEntries)
    return false;
  std::size_t values = lut.outputChannels;
  for (int i = 0; i < lut.inputChannels; ++i) {
    values *= lut.gridPoints;
    // Testing after each factor keeps the product from overflowing: 3 outputs with 33 points on 3
    // inputs reach 107811 and pass.
    if (values > kMostGridValues) return false;
  }
  shape.gridValues = values;
  return true;
}
