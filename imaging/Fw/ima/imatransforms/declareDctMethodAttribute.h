// The JPEG sinks' "dctMethod" attribute: written as the method's name
// ("??" for a value past the last), read back by the exact name only.
#pragma once

#include <iosfwd>
#include <string>

#include "ImaJpegSinkCommon.h"
#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"

using ImaDctMethodAttribute = ImaSimpleAttribute<ImaJpegSinkCommon::dctMethod>;

void writeAttributeValue(std::ostream &stream, const ImaJpegSinkCommon::dctMethod &value);
// Another word sets the stream failed, then raises ImaError 13; the value
// stays.
void readAttributeValue(std::istream &stream, ImaJpegSinkCommon::dctMethod &value);

// ImaError 3 when the transform holds an attribute of that name already.
ImaDctMethodAttribute *declareDctMethodAttribute(const std::string &name, ImaJpegSinkCommon::dctMethod initial,
                                                 ImaTransform *transform, bool flag);
ImaJpegSinkCommon::dctMethod getDctMethodAttribute(const ImaTransform *transform, const char *name);
