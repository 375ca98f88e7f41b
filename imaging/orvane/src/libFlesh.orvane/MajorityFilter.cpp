/*
 * Decides every inner pixel from the unchanged plane into a separate buffer and then copies the
 * buffer back, so that no decision sees an already filtered neighbour.
 */
#include "MajorityFilter.h"

#include <vector>

template <class T>
void MajorityFilter(IemTPlane<T> &plane) {
  const std::int32_t rows = plane.getRows(), cols = plane.getCols();
  // The zero fill is what clears the border, since the loop below skips it; a plane with fewer
  // than three rows or columns becomes all 0.
  std::vector<T> result(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), T(0));
  for (std::int32_t i = 1; i + 1 < rows; ++i) {
    const T *above = plane.getRow(i - 1), *row = plane.getRow(i), *below = plane.getRow(i + 1);
    T *out = result.data() + static_cast<std::size_t>(i) * cols;
    for (std::int32_t j = 1; j + 1 < cols; ++j) {
      const T n[4] = {row[j - 1], above[j], row[j + 1], below[j]};
      std::int32_t positive = 0, zero = 0;
      for (const T v : n) {
        positive += v > 0;
        zero += v == 0;
      }
      // A two-two split keeps the pixel as it is: set with two positive neighbours stays 255,
      // clear with two zero ones stays 0. A negative short counts as set in the centre but as
      // neither positive nor zero among the neighbours.
      if (row[j] != 0)
        out[j] = positive >= 2 ? T(255) : T(0);
      else
        out[j] = zero >= 2 ? T(0) : T(255);
    }
  }
  for (std::int32_t i = 0; i < rows; ++i) {
    T *row = plane.getRow(i);
    const T *from = result.data() + static_cast<std::size_t>(i) * cols;
    for (std::int32_t j = 0; j < cols; ++j) row[j] = from[j];
  }
}

template void MajorityFilter<unsigned char>(IemTPlane<unsigned char> &);
template void MajorityFilter<short>(IemTPlane<short> &);
