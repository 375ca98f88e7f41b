#include <algorithm>
#include <cstdint>
#include <cstring>

#include "RE_DetectorImage.h"

template <class Sample>
JImage<Sample> *RE_Pad_Or_Crop(const JImage<Sample> &image, std::int32_t left, std::int32_t right, std::int32_t top,
                               std::int32_t bottom, Sample fill) {
  if (!image.isUsable()) return nullptr;
  const std::int64_t width = static_cast<std::int64_t>(right) + image.width - left;
  const std::int64_t height = static_cast<std::int64_t>(bottom) + image.height - top;
  if (width < 1 || height < 1 || width > INT16_MAX || height > INT16_MAX) return nullptr;
  JImage<Sample> *out = JImage<Sample>::create(image.name, static_cast<std::int32_t>(width),
                                               static_cast<std::int32_t>(height), image.planes, image.maxValue);
  if (out == nullptr) return nullptr;
  out->minValue = image.minValue;
  out->fill(fill);
  // Source columns and rows that land inside the new image; a crop may
  // leave none.
  const std::int32_t x0 = std::max(1, 1 + left), x1 = std::min<std::int32_t>(image.width, out->width + left);
  const std::int32_t y0 = std::max(1, 1 + top), y1 = std::min<std::int32_t>(image.height, out->height + top);
  if (x0 <= x1)
    for (std::int32_t p = 1; p <= image.planes; ++p)
      for (std::int32_t y = y0; y <= y1; ++y)
        std::memcpy(out->sampleAt(x0 - left, y - top, p), image.sampleAt(x0, y, p),
                    static_cast<std::size_t>(x1 - x0 + 1) * sizeof(Sample));
  return out;
}

template JImage8 *RE_Pad_Or_Crop(const JImage8 &, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                 std::uint8_t);
template JImage16 *RE_Pad_Or_Crop(const JImage16 &, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                  std::int16_t);
