/*
 * Finds the largest element by a typed loop chosen from the plane's run-time element type, and for
 * an image takes the largest of its planes' results. The value travels as double, which holds each
 * byte, short and float exactly.
 */
#include "iemMaximum.h"

#include "IemTPlane.h"
#include "iemPlaneDispatch.h"

namespace iem_maximum {

constexpr double kLowest = -1.7976931348623157e308;

template <class T>
double maximum(const IemTPlane<T> &plane) {
  // Starting below the data, not at the first element, matters for NaN: a NaN start would make
  // every later comparison false and stay as the result.
  double largest = kLowest;
  for (std::int32_t r = 0; r < plane.getRows(); ++r) {
    const T *row = plane.getRow(r);
    for (std::int32_t c = 0; c < plane.getCols(); ++c)
      if (static_cast<double>(row[c]) > largest) largest = row[c];
  }
  return largest;
}

}  // namespace iem_maximum

double iemMaximum(const IemPlane &plane) {
  plane.checkValid("iemMaximum");
  double largest = iem_maximum::kLowest;
  iemDispatchOrThrow(plane.dataType(), "maximumFxns", __LINE__, [&](auto tag) {
    largest = iem_maximum::maximum(IemTPlane<IemTagElement<decltype(tag)>>(plane));
  });
  return largest;
}

double iemMaximum(const IemImage &image) {
  if (image.getBody() == nullptr) throw IemError(IemErrInvalidObject, "", "maximumFxns", __LINE__);
  double largest = iem_maximum::kLowest;
  for (std::int32_t i = 0; i < image.getNumPlanes(); ++i) {
    const double planeLargest = iemMaximum(image.getPlane(i));
    if (planeLargest > largest) largest = planeLargest;
  }
  return largest;
}
