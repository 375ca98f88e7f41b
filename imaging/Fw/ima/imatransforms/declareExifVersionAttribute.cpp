#include "declareExifVersionAttribute.h"

#include <cstdint>
#include <istream>
#include <ostream>

#include "ImaError.h"
#include "declareAttribute.h"

namespace declare_exif_version_attribute {

const char *const kNames[] = {"UNSPECIFIED_EXIF_VERSION", "EXIF_V2_0", "EXIF_V2_1", "EXIF_V2_2"};

}  // namespace declare_exif_version_attribute

void writeAttributeValue(std::ostream &stream, const ImaExifSinkCommon::exifVersion &value) {
  const auto code = static_cast<std::uint32_t>(value);
  stream << (code <= 3 ? declare_exif_version_attribute::kNames[code] : "??");
}

void readAttributeValue(std::istream &stream, ImaExifSinkCommon::exifVersion &value) {
  std::string word;
  stream >> word;
  for (std::int32_t i = 0; i < 4; ++i)
    if (word == declare_exif_version_attribute::kNames[i]) {
      value = static_cast<ImaExifSinkCommon::exifVersion>(i);
      return;
    }
  stream.setstate(std::ios::failbit);
  throw ImaError(13, "Unknown ImaExifSinkCommon::exifVersion", "ImaExifSinkCommon", __LINE__);
}

ImaExifVersionAttribute *declareExifVersionAttribute(const std::string &name, ImaExifSinkCommon::exifVersion initial,
                                                     ImaTransform *transform, bool) {
  return declareAttribute<ImaExifSinkCommon::exifVersion>(name, initial, transform);
}
