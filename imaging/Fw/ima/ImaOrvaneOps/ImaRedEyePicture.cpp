/*
 * Copies the whole input image into one band-interleaved buffer and points the engine's image
 * record at those samples. The constructor works in a fixed order: read, reset the record, check
 * the sizes, then fill in the fields and let the record allocate its tables. An early return after
 * the reset leaves the sizes unset, and callers must ask usable() before working on the record.
 * The samples live only as long as the buffer does.
 */
#include "ImaRedEyePicture.h"

#include <cstring>
#include <limits>

#include "ImaDataType.h"
#include "ImaError.h"
#include "ImaSimpleDataOrg.h"

namespace ima_red_eye_picture {

const char *const kImaRedEyePictureFile = "ImaRedEyePicture";

}  // namespace ima_red_eye_picture

template <class T>
ImaRedEyePicture<T>::ImaRedEyePicture(Ima2DImage &image, std::int32_t bands, const std::string &name,
                                      std::int32_t maxValue) {
  const ImaRect whole = image.imageRect();
  const ImaRect rect(0, 0, whole.width, whole.height);
  buffer = DroskSmartPtr<ImaRectBuffer>(
      new ImaRectBuffer(rect, bands, BandInterleaved, dataType()));
  if (!image.getRect(buffer, true))
    throw ImaError(3, "The input image could not be read.", ima_red_eye_picture::kImaRedEyePictureFile, __LINE__);
  picture.clear();
  std::strncpy(picture.name, name.c_str(), JImage<T>::kNameLength - 1);
  picture.name[JImage<T>::kNameLength - 1] = '\0';
  constexpr std::int32_t kLargest = std::numeric_limits<std::int16_t>::max();
  // The casts below store the sizes in 16 bits, so 32767 is the largest side that fits; 32768
  // would not survive them.
  if (rect.width <= 0 || rect.height <= 0 || bands <= 0 || rect.width > kLargest || rect.height > kLargest ||
      bands > kLargest)
    return;
  picture.samples = reinterpret_cast<T *>(buffer->data());
  if (picture.samples == nullptr) return;
  picture.width = static_cast<std::int16_t>(rect.width);
  picture.height = static_cast<std::int16_t>(rect.height);
  picture.planes = static_cast<std::int16_t>(bands);
  picture.maxValue = maxValue;
  // Sample values run from 0 to maxValue, so a maxValue of 255 gives 256 levels.
  picture.levels = maxValue + 1;
  picture.allocate();
}

template <>
ImaDataType ImaRedEyePicture<std::uint8_t>::dataType() {
  return ImaDataType(ImaDataType::UnsignedChar);
}
template <>
ImaDataType ImaRedEyePicture<std::int16_t>::dataType() {
  return ImaDataType(ImaDataType::Short);
}

template <class T>
ImaRedEyePicture<T>::~ImaRedEyePicture() {
  // The samples are the buffer's; only the record's tables go.
  picture.release();
}

template class ImaRedEyePicture<std::uint8_t>;
template class ImaRedEyePicture<std::int16_t>;
