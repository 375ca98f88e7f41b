/*
 * Gives the Exif version attribute its text form and its declaration. Writing and reading share
 * one name table, so the text written for a listed version reads back as that same version.
 */
#include "declareExifVersionAttribute.h"

#include <cstdint>
#include <istream>
#include <ostream>

#include "ImaEnumNameText.h"
#include "declareAttribute.h"

namespace declare_exif_version_attribute {

// A name's position stands for the enum's numeric value, so the order must follow the enum and a
// new version needs its name here.
const char *const kNames[] = {"UNSPECIFIED_EXIF_VERSION", "EXIF_V2_0", "EXIF_V2_1", "EXIF_V2_2"};

}  // namespace declare_exif_version_attribute

void writeAttributeValue(std::ostream &stream, const ImaExifSinkCommon::exifVersion &value) {
  writeEnumName(stream, value, declare_exif_version_attribute::kNames);
}

void readAttributeValue(std::istream &stream, ImaExifSinkCommon::exifVersion &value) {
  readEnumName(stream, value, declare_exif_version_attribute::kNames, "Unknown ImaExifSinkCommon::exifVersion",
               "ImaExifSinkCommon", __LINE__);
}

ImaExifVersionAttribute *declareExifVersionAttribute(const std::string &name, ImaExifSinkCommon::exifVersion initial,
                                                     ImaTransform *transform, bool) {
  return declareAttribute<ImaExifSinkCommon::exifVersion>(name, initial, transform);
}
