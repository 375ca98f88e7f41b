/*
 * Counts plane elements by checking the plane, dispatching on its element type and walking the
 * rows of a typed handle.
 */
#include "accumulateFromPlane.h"

#include <type_traits>

#include "IemElement.h"
#include "IemTPlane.h"
#include "iemPlaneDispatch.h"

namespace accumulate_from_plane {

template <class T>
void count(IemHistogram &histogram, const IemTPlane<T> &plane) {
  for (std::int32_t r = 0; r < plane.getRows(); ++r) {
    const T *row = plane.getRow(r);
    for (std::int32_t c = 0; c < plane.getCols(); ++c) {
      // Only floating-point elements need the explicit truncation; integer ones are passed on
      // directly.
      if constexpr (std::is_floating_point_v<T>) histogram.addValue(iemTruncateToInt32(row[c]));
      else histogram.addValue(row[c]);
    }
  }
}

}  // namespace accumulate_from_plane

void accumulateFromPlane(IemHistogram &histogram, const IemPlane &plane) {
  plane.checkValid("accumulateFromPlane");
  iemDispatchOrThrow(plane.dataType(), "IemHistogramFxns", __LINE__, [&](auto tag) {
    accumulate_from_plane::count(histogram, IemTPlane<IemTagElement<decltype(tag)>>(plane));
  });
}

void computeFromPlane(IemHistogram &histogram, const IemPlane &plane) {
  // Cleared before the plane is checked, so a refused plane leaves an empty histogram.
  histogram.fill(0);
  accumulateFromPlane(histogram, plane);
}
