#include "declareExifDctMethodAttribute.h"

#include <cstdint>
#include <istream>
#include <ostream>

#include "ImaError.h"
#include "declareAttribute.h"

namespace declare_exif_dct_method_attribute {

const char *const kNames[] = {"DCT_ISLOW", "DCT_IFAST", "DCT_FLOAT"};

}  // namespace declare_exif_dct_method_attribute

void writeAttributeValue(std::ostream &stream, const ImaExifSinkCommon::dctMethod &value) {
  const auto code = static_cast<std::uint32_t>(value);
  stream << (code <= 2 ? declare_exif_dct_method_attribute::kNames[code] : "??");
}

void readAttributeValue(std::istream &stream, ImaExifSinkCommon::dctMethod &value) {
  std::string word;
  stream >> word;
  for (std::int32_t i = 0; i < 3; ++i)
    if (word == declare_exif_dct_method_attribute::kNames[i]) {
      value = static_cast<ImaExifSinkCommon::dctMethod>(i);
      return;
    }
  stream.setstate(std::ios::failbit);
  throw ImaError(13, "Unknown ImaExifSinkCommon::dctMethod", "ImaExifSinkCommon", __LINE__);
}

ImaExifDctMethodAttribute *declareExifDctMethodAttribute(const std::string &name,
                                                         ImaExifSinkCommon::dctMethod initial,
                                                         ImaTransform *transform, bool) {
  return declareAttribute<ImaExifSinkCommon::dctMethod>(name, initial, transform);
}
