// The Exif sinks' "dctMethod" attribute: written as the method's name ("??"
// for a value past the last), read back by the exact name only.
#pragma once

#include <iosfwd>
#include <string>

#include "ImaExifSinkCommon.h"
#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"

using ImaExifDctMethodAttribute = ImaSimpleAttribute<ImaExifSinkCommon::dctMethod>;

void writeAttributeValue(std::ostream &stream, const ImaExifSinkCommon::dctMethod &value);
// Another word sets the stream failed, then raises ImaError 13; the value
// stays.
void readAttributeValue(std::istream &stream, ImaExifSinkCommon::dctMethod &value);

// ImaError 3 when the transform holds an attribute of that name already.
ImaExifDctMethodAttribute *declareExifDctMethodAttribute(const std::string &name,
                                                         ImaExifSinkCommon::dctMethod initial,
                                                         ImaTransform *transform, bool flag);
