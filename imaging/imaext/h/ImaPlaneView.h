// One band of a rectangle buffer seen as a plane of samples of type T:
// width x height samples, `pixel` and `line` apart (in samples). A view
// borrows the buffer's storage.
#pragma once

#include <cstdint>

#include "ImaRectBuffer.h"
#include "ImaSimpleDataOrg.h"

template <class T>
struct ImaPlaneView {
  T *base = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t pixel = 0;
  std::int32_t line = 0;

  ImaPlaneView() = default;
  ImaPlaneView(ImaRectBuffer &buffer, std::int32_t band) {
    const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*buffer.getDataOrg());
    const auto size = static_cast<std::int32_t>(sizeof(T));
    base = reinterpret_cast<T *>(buffer.data() + org.offsetOf(0, 0, band));
    width = buffer.getRect().width;
    height = buffer.getRect().height;
    pixel = org.pixelStride / size;
    line = org.lineStride / size;
  }
  T *row(std::int32_t y) const { return base + static_cast<std::ptrdiff_t>(y) * line; }
  T &at(std::int32_t x, std::int32_t y) const { return row(y)[static_cast<std::ptrdiff_t>(x) * pixel]; }
};
