/*
 * Gives the Exif DCT method its text form and its declaration as a transform attribute, writing
 * and reading through one name table.
 */
#include "declareExifDctMethodAttribute.h"

#include <cstdint>
#include <istream>
#include <ostream>

#include "ImaEnumNameText.h"
#include "declareAttribute.h"

namespace declare_exif_dct_method_attribute {

// Position equals enum value, so the order must follow ImaExifSinkCommon::dctMethod. This table is
// separate from the one for the JPEG sinks, and a change there does not reach it.
const char *const kNames[] = {"DCT_ISLOW", "DCT_IFAST", "DCT_FLOAT"};

}  // namespace declare_exif_dct_method_attribute

void writeAttributeValue(std::ostream &stream, const ImaExifSinkCommon::dctMethod &value) {
  writeEnumName(stream, value, declare_exif_dct_method_attribute::kNames);
}

void readAttributeValue(std::istream &stream, ImaExifSinkCommon::dctMethod &value) {
  readEnumName(stream, value, declare_exif_dct_method_attribute::kNames, "Unknown ImaExifSinkCommon::dctMethod",
               "ImaExifSinkCommon", __LINE__);
}

ImaExifDctMethodAttribute *declareExifDctMethodAttribute(const std::string &name,
                                                         ImaExifSinkCommon::dctMethod initial,
                                                         ImaTransform *transform, bool) {
  return declareAttribute<ImaExifSinkCommon::dctMethod>(name, initial, transform);
}
