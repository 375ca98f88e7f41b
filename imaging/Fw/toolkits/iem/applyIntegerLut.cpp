/*
 * Replaces samples by table entries through one shared row loop, mapRows, for both the in-place
 * and the two-plane forms. The loop checks the table and the bodies before it writes anything, and
 * entry clamps each index.
 */
#include "applyIntegerLut.h"

#include "IemError.h"
#include "iemFormat.h"

namespace apply_integer_lut {

void checkTable(const std::int32_t *table, std::int32_t size) {
  if (table == nullptr || size <= 0)
    throw IemError(IemErrBadArgument, iemFormat("applyLut: table of %d entries", size), "applyIntegerLut", __LINE__);
}

// Byte and short samples promote to this overload. With last 255, -5 reads entry 0 and 300 reads
// entry 255.
inline std::int32_t entry(const std::int32_t *table, std::int32_t last, std::int32_t sample) {
  return table[sample < 0 ? 0 : sample > last ? last : sample];
}

inline std::int32_t entry(const std::int32_t *table, std::int32_t last, float sample) {
  // Double holds every 32-bit last exactly, which float does not. Both range tests come before the
  // cast, since converting an out-of-range value to an integer is undefined; the negated test also
  // catches NaN.
  const double v = sample;
  if (!(v >= 0.0)) return table[0];
  if (v >= static_cast<double>(last)) return table[last];
  return table[static_cast<std::int32_t>(v)];
}

// Rows through the row table, as the plane's data may be wider than `in`.
template <class T, class S>
void mapRows(IemTPlane<T> &out, const IemTPlane<S> &in, const std::int32_t *table, std::int32_t size) {
  checkTable(table, size);
  if (in.getBody() == nullptr || out.getBody() == nullptr)
    throw IemError(IemErrInvalidObject, "", "applyIntegerLut", __LINE__);
  const std::int32_t last = size - 1;
  for (std::int32_t i = 0; i < in.getRows(); ++i) {
    const S *source = in.getRow(i);
    T *target = out.getRow(i);
    for (std::int32_t j = 0; j < in.getCols(); ++j) {
      const std::int32_t value = entry(table, last, source[j]);
      // Going through unsigned makes the narrowing keep the low bits: -1 into a byte gives 255.
      if constexpr (std::is_same_v<T, float>) target[j] = static_cast<float>(value);
      else target[j] = static_cast<T>(static_cast<std::uint32_t>(value));
    }
  }
}

}  // namespace apply_integer_lut

IemTPlane<unsigned char> &applyLutInPlace(IemTPlane<unsigned char> &plane, const std::int32_t *table,
                                          std::int32_t size) {
  // Source and target may be the same plane because each sample is read before its own position is
  // written.
  apply_integer_lut::mapRows(plane, plane, table, size);
  return plane;
}

IemTPlane<short> &applyLutInPlace(IemTPlane<short> &plane, const std::int32_t *table, std::int32_t size) {
  apply_integer_lut::mapRows(plane, plane, table, size);
  return plane;
}

IemTPlane<float> &applyLutInPlace(IemTPlane<float> &plane, const std::int32_t *table, std::int32_t size) {
  apply_integer_lut::mapRows(plane, plane, table, size);
  return plane;
}

IemTPlane<short> &applyLut(IemTPlane<short> &out, const IemPlane &in, const std::int32_t *table, std::int32_t size) {
  const IemTPlane<short> input(in);
  // A larger out is allowed; its elements beyond in's rows and columns are left untouched.
  if (out.getRows() < input.getRows() || out.getCols() < input.getCols())
    throw IemError(IemErrDimensionMismatch,
                   iemFormat("in: (%dx%d), out: (%dx%d)", input.getRows(), input.getCols(), out.getRows(),
                             out.getCols()),
                   "applyIntegerLut", __LINE__);
  apply_integer_lut::mapRows(out, input, table, size);
  return out;
}
