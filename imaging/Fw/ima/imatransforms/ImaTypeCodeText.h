// The text form of an element-type code attribute: the code in decimal.
#pragma once

#include <iosfwd>

#include "ImaDataType.h"

void writeAttributeValue(std::ostream &stream, const ImaDataType::ImaType &value);
// A number outside the codes reads as 9, no type.
void readAttributeValue(std::istream &stream, ImaDataType::ImaType &value);
