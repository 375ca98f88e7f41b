/*
 * Copies a rectangle between planes with a loop instantiated for the pair of element types,
 * converting each element through iemClipElement. The plane overload with a full rectangle
 * validates both planes and dispatches, and the worker tests the bounds before its first write.
 * The image overload and the whole-source overload only prepare arguments for that one.
 */
#include "iemRopCopy.h"

#include "IemError.h"
#include "IemTPlane.h"
#include "iemElementConverters.h"
#include "iemPlaneDispatch.h"

namespace iem_rop_copy {

[[noreturn]] void badArgument(const char *text, std::int32_t line) {
  throw IemError(IemErrBadArgument, text, "rasterOps", line);
}

template <class A, class B>
void copy(const IemTPlane<A> &in, IemTPlane<B> &out, std::int32_t rowFrom, std::int32_t colFrom, std::int32_t rowTo,
          std::int32_t colTo, std::int32_t height, std::int32_t width) {
  if (rowFrom < 0 || colFrom < 0) badArgument("From rows/cols must be equal to or greater than 0", __LINE__);
  if (rowTo < 0 || colTo < 0) badArgument("To rows/cols must be equal to or greater than 0", __LINE__);
  // The sums are formed in 64 bits, since a large corner plus a large height could overflow 32
  // bits and pass the test. A rectangle may end exactly at the edge: rowFrom 2 with height 3 needs
  // 5 rows.
  if (std::int64_t{rowFrom} + height > in.getRows() || std::int64_t{colFrom} + width > in.getCols())
    badArgument("Input row/col source must be less than image rows/cols", __LINE__);
  if (std::int64_t{rowTo} + height > out.getRows() || std::int64_t{colTo} + width > out.getCols())
    badArgument("Output row/col destination must be less than image rows/cols", __LINE__);
  for (std::int32_t i = 0; i < height; ++i) {
    const A *source = in.getRow(rowFrom + i) + colFrom;
    B *target = out.getRow(rowTo + i) + colTo;
    for (std::int32_t j = 0; j < width; ++j) target[j] = iemClipElement<A, B>(source[j]);
  }
}

}  // namespace iem_rop_copy

void iemRopCopy(const IemPlane &inT, IemPlane &outT, std::int32_t rowFrom, std::int32_t colFrom, std::int32_t rowTo,
                std::int32_t colTo, std::int32_t height, std::int32_t width) {
  inT.checkValid("iemRopCopy");
  outT.checkValid("iemRopCopy");
  // Both types are resolved before the worker runs, so an unsupported one on either side leaves
  // the destination untouched.
  const IemType *rejected = iemDispatchPair(inT.dataType(), outT.dataType(), [&](auto inTag, auto outTag) {
    // Nothing is copied back afterwards, so this typed handle has to refer to outT's own elements.
    // It is a named variable because the worker takes its output by non-const reference.
    IemTPlane<IemTagElement<decltype(outTag)>> out(outT);
    iem_rop_copy::copy(IemTPlane<IemTagElement<decltype(inTag)>>(inT), out, rowFrom, colFrom, rowTo, colTo, height,
                       width);
  });
  if (rejected != nullptr)
    throw IemError(IemErrUnsupportedPixelType, iemFormat("%s (in PLANE_DISPATCH)", inT.dataType().getName()),
                   "rasterOps", __LINE__);
}

void iemRopCopy(const IemImage &in, IemImage &out, std::int32_t rowFrom, std::int32_t colFrom, std::int32_t rowTo,
                std::int32_t colTo, std::int32_t height, std::int32_t width) {
  // Only a missing body is tested here; an image without planes goes on and copies nothing, while
  // the planes are validated one by one in the call below.
  if (in.getBody() == nullptr) in.checkValid("iemRopCopy");
  if (out.getBody() == nullptr) out.checkValid("iemRopCopy");
  for (std::int32_t i = 0; i < in.getNumPlanes(); ++i)
    iemRopCopy(in.getPlane(i), out.getPlane(i), rowFrom, colFrom, rowTo, colTo, height, width);
}

void iemRopCopy(const IemPlane &inT, IemPlane &outT, std::int32_t rowTo, std::int32_t colTo) {
  // Validated before the rows and columns are read for the call. The source is not cut to fit: 4
  // rows placed at rowTo 3 of a 6-row plane throw.
  inT.checkValid("iemRopCopy");
  iemRopCopy(inT, outT, 0, 0, rowTo, colTo, inT.getRows(), inT.getCols());
}
