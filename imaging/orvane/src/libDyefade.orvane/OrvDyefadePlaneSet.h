// A set of float planes, one a band, each holding one value a pixel row
// after row. Allocated all or nothing: when one plane cannot be had, the
// set stays empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class OrvDyefadePlaneSet {
 public:
  // False (and empty) when memory runs out.
  bool allocate(std::int32_t bands, std::size_t count);
  void release() { planes.clear(); }
  bool empty() const { return planes.empty(); }
  std::int32_t bands() const { return static_cast<std::int32_t>(planes.size()); }
  float *operator[](std::int32_t band) { return planes[band].get(); }
  const float *operator[](std::int32_t band) const { return planes[band].get(); }

 private:
  std::vector<std::unique_ptr<float[]>> planes;
};
