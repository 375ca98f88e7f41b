// The text form of an interleaving: "PIXEL_INTERLEAVED", "LINE_INTERLEAVED",
// "BAND_INTERLEAVED", "SPELLED_OUT" ("UNKNOWN" for any other value).
#pragma once

#include <iosfwd>

#include "ImaSimpleDataOrg.h"

std::ostream &operator<<(std::ostream &stream, ImaLayout layout);
// One word; any other word sets the stream bad and keeps the value.
std::istream &operator>>(std::istream &stream, ImaLayout &layout);
void writeAttributeValue(std::ostream &stream, const ImaLayout &value);
void readAttributeValue(std::istream &stream, ImaLayout &value);
