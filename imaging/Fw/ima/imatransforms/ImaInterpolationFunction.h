// The value type of a resample operation's caller-supplied interpolation
// kernel: a function from a signed tap distance to its weight. A function
// address means nothing in another process, so the text form only carries
// "no function": it writes the address as an integer (0 for none) and
// reads back "NULL" (any word starting with "N" and three more characters)
// or 0 as none; any other text fails the stream with ImaError 13 rather
// than becoming an address.
#pragma once

#include <istream>
#include <ostream>

#include "ImaAttributeValueText.h"

using ImaInterpolationFunction = double (*)(double);

template <>
void writeAttributeValue<ImaInterpolationFunction>(std::ostream &stream, const ImaInterpolationFunction &value);
template <>
void readAttributeValue<ImaInterpolationFunction>(std::istream &stream, ImaInterpolationFunction &value);
