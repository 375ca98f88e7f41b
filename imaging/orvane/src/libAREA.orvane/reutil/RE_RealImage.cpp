/*
 * Makes real images on the heap and deletes them with their last use. The create function rules
 * out empty ranges and sizes that would overflow before it allocates, and turns allocation
 * failures into null, so callers test the result instead of catching.
 */
#include "RE_RealImage.h"

#include <limits>
#include <new>
#include <stdexcept>

RE_RealImage *RE_RealImage::create(const std::string &name, std::int32_t firstColumn, std::int32_t lastColumn,
                                   std::int32_t firstRow, std::int32_t lastRow, std::int32_t firstPlane,
                                   std::int32_t lastPlane, double attribute1, double attribute2) {
  if (lastColumn < firstColumn || lastRow < firstRow || lastPlane < firstPlane) return nullptr;
  // Widened before the subtraction, because the distance between two 32-bit bounds can pass 32
  // bits.
  const std::uint64_t width = static_cast<std::uint64_t>(std::int64_t{lastColumn} - firstColumn + 1);
  const std::uint64_t height = static_cast<std::uint64_t>(std::int64_t{lastRow} - firstRow + 1);
  const std::uint64_t planes = static_cast<std::uint64_t>(std::int64_t{lastPlane} - firstPlane + 1);
  const std::uint64_t limit = std::numeric_limits<std::size_t>::max() / sizeof(double);
  // Each test divides the limit instead of multiplying the sizes. The order matters: width *
  // height is formed only after the second test has shown that it can't wrap.
  if (width > limit || height > limit / width || planes > limit / (width * height)) return nullptr;
  RE_RealImage *image = new (std::nothrow) RE_RealImage();
  if (image == nullptr) return nullptr;
  try {
    image->name_ = name.substr(0, kMaxNameLength);
    image->values_.assign(static_cast<std::size_t>(width * height * planes), 0.0);
  } catch (const std::bad_alloc &) {
    delete image;
    return nullptr;
  } catch (const std::length_error &) {
    // A count within the limit above can still exceed what the vector accepts, which it reports as
    // a length error.
    delete image;
    return nullptr;
  }
  image->firstColumn_ = firstColumn;
  image->lastColumn_ = lastColumn;
  image->firstRow_ = firstRow;
  image->lastRow_ = lastRow;
  image->firstPlane_ = firstPlane;
  image->lastPlane_ = lastPlane;
  image->attribute1_ = attribute1;
  image->attribute2_ = attribute2;
  return image;
}

void RE_RealImage::release() {
  // The caller must not touch the image after giving back its use, as this may have deleted it.
  if (--useCount_ == 0) delete this;
}
