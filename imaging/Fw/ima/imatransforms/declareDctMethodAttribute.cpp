/*
 * Gives the JPEG DCT method its text form and typed access as a transform attribute, with one name
 * table serving both writing and reading.
 */
#include "declareDctMethodAttribute.h"

#include <istream>
#include <ostream>

#include "ImaEnumNameText.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace declare_dct_method_attribute {

// A name's position stands for the enum value, so the order must follow the enum; a new method
// needs its name at the matching place.
const char *const kNames[] = {"DCT_ISLOW", "DCT_IFAST", "DCT_FLOAT"};

}  // namespace declare_dct_method_attribute

void writeAttributeValue(std::ostream &stream, const ImaJpegSinkCommon::dctMethod &value) {
  writeEnumName(stream, value, declare_dct_method_attribute::kNames);
}

void readAttributeValue(std::istream &stream, ImaJpegSinkCommon::dctMethod &value) {
  readEnumName(stream, value, declare_dct_method_attribute::kNames, "Unknown ImaJpegSinkCommon::dctMethod",
               "ImaJpegSinkCommon", __LINE__);
}

ImaDctMethodAttribute *declareDctMethodAttribute(const std::string &name, ImaJpegSinkCommon::dctMethod initial,
                                                 ImaTransform *transform, bool) {
  return declareAttribute<ImaJpegSinkCommon::dctMethod>(name, initial, transform);
}

// The stored type must be named exactly as it was declared, which this wrapper does for its
// callers.
ImaJpegSinkCommon::dctMethod getDctMethodAttribute(const ImaTransform *transform, const char *name) {
  return getAttributeValue<ImaJpegSinkCommon::dctMethod>(transform, name);
}
