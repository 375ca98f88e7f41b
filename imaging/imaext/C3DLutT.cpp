/*
 * Sizes a cube of nodes, sets them to zero and derives the code step between nodes on each axis.
 */
#include "C3DLutT.h"

#include <new>
#include <stdexcept>

template <class T>
void C3DLutT<T>::Init(std::int32_t ni, std::int32_t nj, std::int32_t nk) {
  const std::int32_t sizes[3] = {ni, nj, nk};
  // Two nodes per axis are the minimum, since the step below divides by the size less one.
  for (std::int32_t axis = 0; axis < 3; ++axis)
    if (sizes[axis] < 2) throw "EXCEPTION in C3DLutT<T>::Init";
  try {
    nodes.assign(static_cast<std::size_t>(ni) * nj * nk, T(0));
  } catch (const std::bad_alloc &) {
    throw "EXCEPTION in C3DLutT<T>::Init";
  } catch (const std::length_error &) {
    throw "EXCEPTION in C3DLutT<T>::Init";
  }
  for (std::int32_t axis = 0; axis < 3; ++axis) {
    size[axis] = sizes[axis];
    step[axis] = range / (sizes[axis] - 1);
    // A cube finer than the code range would have a step of 0.
    if (step[axis] < 1) step[axis] = 1;
  }
}

template class C3DLutT<float>;
template class C3DLutT<short>;
