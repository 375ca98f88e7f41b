// The order facets use: -1, 0, 1, or 2 for an unordered pair (a NaN).
// Vectors compare element by element; a pair of elements of which one is a
// NaN counts as equal and the comparison goes on; a list that is the
// beginning of the other is the lesser.
#pragma once

#include <vector>

template <class T>
int pmtCompareValues(const T &a, const T &b) {
  if (a < b) return -1;
  if (b < a) return 1;
  return a == b ? 0 : 2;
}

template <class E>
int pmtCompareValues(const std::vector<E> &a, const std::vector<E> &b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const int order = pmtCompareValues(static_cast<E>(a[i]), static_cast<E>(b[i]));
    if (order == -1 || order == 1) return order;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
