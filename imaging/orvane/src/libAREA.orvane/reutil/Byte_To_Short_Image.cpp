/*
 * Converts images between 8 and 16 bits per sample by copying every sample into a newly created
 * image of the other depth. The result is null when the source is unusable or creation fails.
 */
#include <algorithm>

#include "RE_ImageDepth.h"

namespace Byte_To_Short_Image_file {

template <class Out, class In>
JImage<Out> *copyAs(const JImage<In> &image, std::int32_t maxValue) {
  if (!image.isUsable()) return nullptr;
  JImage<Out> *out = JImage<Out>::create(image.name, image.width, image.height, image.planes, maxValue);
  if (out == nullptr) return nullptr;
  // Conversion to an unsigned byte keeps the low 8 bits by definition.
  std::transform(image.samples, image.samples + image.totalSamples, out->samples,
                 [](In v) { return static_cast<Out>(v); });
  return out;
}

}  // namespace Byte_To_Short_Image_file

JImage16 *Byte_To_Short_Image(const JImage8 &image) {
  return Byte_To_Short_Image_file::copyAs<std::int16_t>(image, image.maxValue);
}

// Samples are not rescaled: 300 becomes 44, while a maxValue of 1023 becomes 255.
JImage8 *Short_To_Byte_Image(const JImage16 &image) {
  return Byte_To_Short_Image_file::copyAs<std::uint8_t>(image, std::min(image.maxValue, 255));
}
