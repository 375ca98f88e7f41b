// The whole input picture of a red-eye kernel, fetched once into one
// buffer of band planes, and the engine's image record over those samples
// in place (the engine adds only its index tables).
#pragma once

#include <cstdint>
#include <string>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaDataType.h"
#include "ImaRectBuffer.h"
#include "JImage.h"

template <class T>
class ImaRedEyePicture {
 public:
  // Reading the input raises its own errors. A picture the engine's 16-bit
  // sizes cannot hold, or without samples, gives an unusable record.
  ImaRedEyePicture(Ima2DImage &image, std::int32_t bands, const std::string &name, std::int32_t maxValue);
  ~ImaRedEyePicture();
  ImaRedEyePicture(const ImaRedEyePicture &) = delete;
  ImaRedEyePicture &operator=(const ImaRedEyePicture &) = delete;

  bool usable() const { return picture.isUsable(); }
  // The graph's element type of T.
  static ImaDataType dataType();

  DroskSmartPtr<ImaRectBuffer> buffer;
  JImage<T> picture;
};

template <>
ImaDataType ImaRedEyePicture<std::uint8_t>::dataType();
template <>
ImaDataType ImaRedEyePicture<std::int16_t>::dataType();

extern template class ImaRedEyePicture<std::uint8_t>;
extern template class ImaRedEyePicture<std::int16_t>;
