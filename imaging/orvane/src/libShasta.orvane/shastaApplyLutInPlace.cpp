/*
 * Picks the element type once per plane, then runs one templated loop with a small converter for
 * that type, which turns a sample into a table index and a table entry back into a sample.
 */
#include "shastaApplyLutInPlace.h"

#include <cmath>

#include "IemError.h"
#include "IemTPlane.h"
#include "ShastaCurve.h"
#include "iemFormat.h"

namespace shasta_apply_lut_in_place {

template <class T, class Convert>
void applyTo(IemPlane &plane, const std::vector<std::int32_t> &lut, Convert convert) {
  const IemTPlane<T> typed(plane);
  for (std::int32_t r = 0; r < typed.getRows(); ++r) {
    T *row = typed.getRow(r);
    for (std::int32_t c = 0; c < typed.getCols(); ++c) row[c] = convert(lut[convert.index(row[c], lut.size())]);
  }
}

struct ToByte {
  std::size_t index(unsigned char s, std::size_t size) const { return shastaLutIndex(s, size); }
  // The entry wraps instead of saturating: 256 becomes 0, not 255.
  unsigned char operator()(std::int32_t v) const { return static_cast<unsigned char>(v & 0xFF); }
};

struct ToShort {
  std::size_t index(short s, std::size_t size) const { return shastaLutIndex(s, size); }
  // An entry above 32767 turns negative: 40000 is stored as -25536.
  short operator()(std::int32_t v) const { return static_cast<short>(static_cast<std::uint16_t>(v & 0xFFFF)); }
};

struct ToFloat {
  std::size_t index(float s, std::size_t size) const {
    // A NaN has no integer value to truncate, so it is sent to entry 0 first.
    return std::isnan(s) ? 0 : shastaLutIndex(shastaTrunc(s), size);
  }
  float operator()(std::int32_t v) const { return static_cast<float>(v); }
};

}  // namespace shasta_apply_lut_in_place

using namespace shasta_apply_lut_in_place;

void shastaApplyLutInPlace(IemPlane &plane, const std::vector<std::int32_t> &lut) {
  const IemType &type = plane.dataType();
  if (type == IemByte || type == IemShort || type == IemFloat) {
    // The clamp needs at least one entry, so an empty table leaves before the loop; an unsupported
    // type throws even then.
    if (lut.empty()) return;
    if (type == IemByte) applyTo<unsigned char>(plane, lut, ToByte());
    else if (type == IemShort) applyTo<short>(plane, lut, ToShort());
    else applyTo<float>(plane, lut, ToFloat());
    return;
  }
  throw IemError(IemErrUnsupportedPixelType, iemFormat("%s (in PLANE_DISPATCH)", type.getName()), ".\\ShastaApply",
                 __LINE__, "applyLutInPlace");
}
