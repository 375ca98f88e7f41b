#include "declareDctMethodAttribute.h"

#include <istream>
#include <ostream>

#include "ImaError.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace declare_dct_method_attribute {

const char *const kNames[] = {"DCT_ISLOW", "DCT_IFAST", "DCT_FLOAT"};

}  // namespace declare_dct_method_attribute

void writeAttributeValue(std::ostream &stream, const ImaJpegSinkCommon::dctMethod &value) {
  const auto code = static_cast<std::uint32_t>(value);
  stream << (code <= 2 ? declare_dct_method_attribute::kNames[code] : "??");
}

void readAttributeValue(std::istream &stream, ImaJpegSinkCommon::dctMethod &value) {
  std::string word;
  stream >> word;
  for (std::int32_t i = 0; i < 3; ++i)
    if (word == declare_dct_method_attribute::kNames[i]) {
      value = static_cast<ImaJpegSinkCommon::dctMethod>(i);
      return;
    }
  stream.setstate(std::ios::failbit);
  throw ImaError(13, "Unknown ImaJpegSinkCommon::dctMethod", "ImaJpegSinkCommon", __LINE__);
}

ImaDctMethodAttribute *declareDctMethodAttribute(const std::string &name, ImaJpegSinkCommon::dctMethod initial,
                                                 ImaTransform *transform, bool) {
  return declareAttribute<ImaJpegSinkCommon::dctMethod>(name, initial, transform);
}

ImaJpegSinkCommon::dctMethod getDctMethodAttribute(const ImaTransform *transform, const char *name) {
  return getAttributeValue<ImaJpegSinkCommon::dctMethod>(transform, name);
}
