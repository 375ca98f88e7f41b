// The typed reader over a tiled image: the address of a sample as a
// pointer to its element type. The pad operations read unsigned 8-bit,
// signed and unsigned 16-bit and float samples this way.
#pragma once

#include <cstdint>
#include <cstring>

#include "ImaRandomIterBase.h"

template <class T>
class ImaRandomConstIter : public ImaRandomIterBase {
 public:
  explicit ImaRandomConstIter(const DroskSmartPtr<Ima2DImage> &image) : ImaRandomIterBase(image) {}

  const T *operator()(std::int32_t x, std::int32_t y, std::int32_t band) {
    return reinterpret_cast<const T *>(sampleAddress(x, y, band));
  }
  const T *at(std::int32_t x, std::int32_t y, std::int32_t band) { return (*this)(x, y, band); }
  T value(std::int32_t x, std::int32_t y, std::int32_t band) {
    T sample;
    std::memcpy(&sample, sampleAddress(x, y, band), sizeof sample);
    return sample;
  }
};
