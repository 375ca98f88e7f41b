/*
 * Creates the result first, then leaves checking the rectangle and copying it, plane by plane, to
 * iemRopCopy.
 */
#include "iemRopCrop.h"

#include "iemRopCopy.h"

IemImage iemRopCrop(const IemImage &in, std::int32_t firstRow, std::int32_t firstCol, std::int32_t rows,
                    std::int32_t cols) {
  if (in.getBody() == nullptr) in.checkValid("iemRopCrop");
  IemImage out(in.getType(), in.getNumPlanes(), rows, cols);
  iemRopCopy(in, out, firstRow, firstCol, 0, 0, rows, cols);
  return out;
}
