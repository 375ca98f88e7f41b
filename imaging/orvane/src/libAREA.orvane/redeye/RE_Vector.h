// A vector of reals over a caller-chosen index range lower..upper: the
// feature vectors, profiles and cluster centres of the red-eye engine.
#pragma once

#include <cstdint>

class RE_Vector {
 public:
  RE_Vector() { Init(); }
  RE_Vector(std::int32_t lower, std::int32_t upper);
  // Over the other's bounds, with a copy of its elements when it has them.
  RE_Vector(const RE_Vector &other);
  RE_Vector &operator=(const RE_Vector &other);
  ~RE_Vector() { Release(); }

  // Zeroes the whole record.
  void Init();
  // lower and upper set beforehand; `data` is used unowned when preset.
  // 0, or -1 when out of memory.
  std::int32_t Allocate();
  void Release();
  // (v[i-1] + 2 v[i] + v[i+1]) / 4 inside, from a copy; the ends stay.
  void Smooth();

  double &operator[](std::int32_t i) const { return data[i - lower]; }
  bool Contains(std::int32_t i) const { return data != nullptr && i >= lower && i <= upper; }

  double *data;
  double *first;
  std::int32_t lower, upper, count;
  std::int32_t owned;
  std::int32_t size;
  std::uint32_t bytes;
};
