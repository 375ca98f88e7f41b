// The Exif sinks' "ExifVersion" attribute: written as the version's name
// ("??" for a value past the last), read back by the exact name only.
#pragma once

#include <iosfwd>
#include <string>

#include "ImaExifSinkCommon.h"
#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"

using ImaExifVersionAttribute = ImaSimpleAttribute<ImaExifSinkCommon::exifVersion>;

void writeAttributeValue(std::ostream &stream, const ImaExifSinkCommon::exifVersion &value);
// Another word sets the stream failed, then raises ImaError 13; the value
// stays.
void readAttributeValue(std::istream &stream, ImaExifSinkCommon::exifVersion &value);

// ImaError 3 when the transform holds an attribute of that name already.
ImaExifVersionAttribute *declareExifVersionAttribute(const std::string &name, ImaExifSinkCommon::exifVersion initial,
                                                     ImaTransform *transform, bool flag);
