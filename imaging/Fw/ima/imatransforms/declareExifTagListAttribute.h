// The Exif sinks' "metaData" attribute: a whole tag list, written as its
// entry count on one line, then one line per entry ("tag type count
// location " and the values).
#pragma once

#include <iosfwd>
#include <string>

#include "ExifTagList.h"
#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"

using ImaExifTagListAttribute = ImaSimpleAttribute<ExifTagList>;

// ASCII values end at their first zero byte; rationals are written as the
// floats the entries hold; byte, signed byte, float and double values are
// not written.
void writeAttributeValue(std::ostream &stream, const ExifTagList &value);
// Puts the entries read at the front of the list, in the written order. A text that ends early
// keeps the entries read so far; an entry whose values did not all read is
// kept with what did.
void readAttributeValue(std::istream &stream, ExifTagList &value);

// ImaError 3 when the transform holds an attribute of that name already.
ImaExifTagListAttribute *declareExifTagListAttribute(const std::string &name, const ExifTagList &initial,
                                                     ImaTransform *transform, bool flag);
