// A cube of values T (float or signed 16-bit) with n nodes per axis over
// the 12-bit code range: node m of an axis stands for code value m x step.
// The pyramid filter's LCC mode keeps its L, GM and ILL sigmas in three of
// them, node (i, j, k) answering a pixel of R at node i, G at j, B at k.
// Copies are deep.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

template <class T>
class C3DLutT {
 public:
  C3DLutT() = default;
  C3DLutT(const C3DLutT &) = default;
  C3DLutT &operator=(const C3DLutT &) = default;
  virtual ~C3DLutT() = default;

  // ni x nj x nk zero values, step = range / (size - 1) per axis. Throws
  // the text "EXCEPTION in C3DLutT<T>::Init" when the values cannot be had
  // or an axis has fewer than two nodes (it would have no step).
  void Init(std::int32_t ni, std::int32_t nj, std::int32_t nk);
  T value(std::int32_t i, std::int32_t j, std::int32_t k) const { return nodes[index(i, j, k)]; }
  void setValue(std::int32_t i, std::int32_t j, std::int32_t k, T v) { nodes[index(i, j, k)] = v; }
  // The node below each code value (code / step), held to the cube.
  T valueAtCodes(std::int32_t r, std::int32_t g, std::int32_t b) const {
    return value(nodeOf(0, r), nodeOf(1, g), nodeOf(2, b));
  }
  std::int32_t nodeOf(std::int32_t axis, std::int32_t code) const {
    const std::int32_t node = code / step[axis];
    return node < 0 ? 0 : node >= size[axis] ? size[axis] - 1 : node;
  }

  // Every node, i outermost and k innermost.
  std::vector<T> &values() { return nodes; }
  const std::vector<T> &values() const { return nodes; }

  std::int32_t step[3] = {1, 1, 1};
  std::int32_t size[3] = {0, 0, 0};
  std::int32_t range = 4096;
  std::string name;

 private:
  std::size_t index(std::int32_t i, std::int32_t j, std::int32_t k) const {
    return (static_cast<std::size_t>(i) * size[1] + j) * size[2] + k;
  }
  std::vector<T> nodes;
};

extern template class C3DLutT<float>;
extern template class C3DLutT<short>;
