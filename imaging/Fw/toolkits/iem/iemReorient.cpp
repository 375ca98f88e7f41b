/*
 * Builds the output by asking, for each of its elements, which input element it takes, so that the
 * turns, flips and transposes share one loop. The plane overload dispatches on the element type to
 * the worker, which sizes and fills a new plane; the image overload applies the plane overload to
 * each plane.
 */
#include "iemReorient.h"

#include <algorithm>

#include "IemTPlane.h"
#include "iemPlaneDispatch.h"

namespace iem_reorient {

// The input element (row, column) that output (i, j) takes.
struct Source {
  std::int32_t row, col;
};

// i and j run over the output, rows and cols are the input's. For a clockwise turn of a 2 x 3
// input, output (0, 0) takes (1, 0), the bottom left element. Code 4 must not come here, as it
// would be taken for a transpose.
inline Source sourceOf(std::int32_t operation, std::int32_t i, std::int32_t j, std::int32_t rows, std::int32_t cols) {
  switch (operation) {
    case 1:
      return {rows - 1 - j, i};
    case 2:
      return {j, cols - 1 - i};
    case 3:
      return {rows - 1 - i, cols - 1 - j};
    case 5:
      return {i, cols - 1 - j};
    case 6:
      return {rows - 1 - j, cols - 1 - i};
    default:  // 7
      return {j, i};
  }
}

template <class T>
IemPlane reorient(const IemTPlane<T> &in, std::int32_t operation) {
  const std::int32_t rows = in.getRows(), cols = in.getCols();
  // These codes exchange rows and columns; sourceOf yields indices inside the input only if the
  // output is sized to match.
  const bool turned = operation == 1 || operation == 2 || operation == 6 || operation == 7;
  IemTPlane<T> out(turned ? cols : rows, turned ? rows : cols);
  for (std::int32_t i = 0; i < out.getRows(); ++i) {
    T *target = out.getRow(i);
    if (operation == 4) {
      std::copy(in.getRow(rows - 1 - i), in.getRow(rows - 1 - i) + cols, target);
      continue;
    }
    for (std::int32_t j = 0; j < out.getCols(); ++j) {
      const Source at = sourceOf(operation, i, j, rows, cols);
      target[j] = in.getRow(at.row)[at.col];
    }
  }
  return out;
}

}  // namespace iem_reorient

IemPlane iemReorient(const IemPlane &inT, std::int32_t operation) {
  inT.checkValid("iemReorient");
  // Stays the result for a code outside 1 to 7. The dispatch runs regardless, so an unsupported
  // type throws whatever the code.
  IemPlane out = inT;
  iemDispatchOrThrow(inT.dataType(), "IemReorient", __LINE__, [&](auto tag) {
    if (operation >= 1 && operation <= 7)
      out = iem_reorient::reorient(IemTPlane<IemTagElement<decltype(tag)>>(inT), operation);
  });
  return out;
}

IemImage iemReorient(const IemImage &in, std::int32_t operation) {
  if (in.getBody() == nullptr) in.checkValid("iemReorient");
  if (in.getNumPlanes() == 0) return in;
  // Done ahead of the loop because its size, possibly with rows and columns exchanged, is needed
  // to create the image.
  const IemPlane first = iemReorient(in.getPlane(0), operation);
  IemImage out(in.getType(), in.getNumPlanes(), first.getRows(), first.getCols());
  out.getPlane(0) = first;
  for (std::int32_t i = 1; i < in.getNumPlanes(); ++i) out.getPlane(i) = iemReorient(in.getPlane(i), operation);
  return out;
}
