/*
 * Refuses image dimensions that are not positive or whose total byte count exceeds the signed
 * 32-bit maximum.
 */
#include "checkMemoryImageSize.h"

#include <limits>
#include <string>

#include "ImaError.h"

void checkMemoryImageSize(std::int32_t width, std::int32_t height, std::int32_t bands, const ImaDataType &type) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height) + " x " + std::to_string(bands);
  if (width <= 0 || height <= 0 || bands <= 0)
    throw ImaError(9, "A memory image of " + size + " samples has no pixels", "ImaMemoryImage", __LINE__);
  // Each step multiplies two numbers below 2^31, so 64 bits never wrap.
  std::int64_t bytes = type.getSize();
  // Testing after each factor keeps the product small for the next. With one-byte samples, 40000 x
  // 20000 x 3 passes at 800000000 and is refused at 2400000000.
  for (const std::int64_t factor : {std::int64_t{width}, std::int64_t{height}, std::int64_t{bands}}) {
    bytes *= factor;
    if (bytes > std::numeric_limits<std::int32_t>::max())
      throw ImaError(9, "A memory image of " + size + " samples does not fit in 32 bits", "ImaMemoryImage",
                     __LINE__);
  }
}
