/*
 * Enlarges planes by repeating each element cx times along a row and each finished row rx times
 * downwards. Both public overloads check the factors before forming the enlarged sizes; the plane
 * overload then dispatches to the typed worker, and the image overload calls the plane overload
 * for each plane.
 */
#include "iemReplicate.h"

#include <algorithm>

#include "IemTPlane.h"
#include "iemFactorCheck.h"
#include "iemPlaneDispatch.h"

namespace iem_replicate {

// One output row per input row, copied whole into the rx - 1 rows below.
template <class T>
IemPlane replicate(const IemTPlane<T> &in, std::int32_t rx, std::int32_t cx) {
  const std::int32_t rows = in.getRows(), cols = in.getCols();
  // These 32-bit products rely on the factors having passed iemCheckFactors in the caller.
  IemTPlane<T> out(rows * rx, cols * cx);
  const std::size_t width = static_cast<std::size_t>(cols) * static_cast<std::size_t>(cx);
  for (std::int32_t i = 0; i < rows; ++i) {
    const T *source = in.getRow(i);
    T *first = out.getRow(i * rx);
    // Element j covers columns j * cx up to (j + 1) * cx, the end excluded: with cx 3, element 2
    // fills columns 6 to 8.
    for (std::int32_t j = 0; j < cols; ++j) std::fill(first + static_cast<std::size_t>(j) * cx, first + (j + 1) * static_cast<std::size_t>(cx), source[j]);
    for (std::int32_t k = 1; k < rx; ++k) std::copy(first, first + width, out.getRow(i * rx + k));
  }
  return out;
}

}  // namespace iem_replicate

IemPlane iemReplicate(const IemPlane &inT, std::int32_t rx, std::int32_t cx) {
  inT.checkValid("iemReplicate");
  iemCheckFactors("iemReplicate", inT.getRows(), inT.getCols(), rx, cx, "IemInterpolate", __LINE__);
  IemPlane out;
  iemDispatchOrThrow(inT.dataType(), "IemInterpolate", __LINE__, [&](auto tag) {
    out = iem_replicate::replicate(IemTPlane<IemTagElement<decltype(tag)>>(inT), rx, cx);
  });
  return out;
}

IemImage iemReplicate(const IemImage &in, std::int32_t rx, std::int32_t cx) {
  in.checkValid("iemReplicate");
  // Checked here as well as for each plane, because the output image is sized from these products
  // before the first plane is handled.
  iemCheckFactors("iemReplicate", in.getRows(), in.getCols(), rx, cx, "IemInterpolate", __LINE__);
  IemImage out(in.getType(), in.getNumPlanes(), in.getRows() * rx, in.getCols() * cx);
  for (std::int32_t i = 0; i < in.getNumPlanes(); ++i) out.getPlane(i) = iemReplicate(in.getPlane(i), rx, cx);
  return out;
}
