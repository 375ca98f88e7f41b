// The rendered items of an output, one line each behind a margin of 17
// blanks, as the transform dumps write them.
#pragma once

#include <iosfwd>

class ImaOutputConnectionPoint;

// `missing` stands in for an empty slot. An output without stream data
// raises its no-stream-data error.
void printRenderedItems(std::ostream &stream, ImaOutputConnectionPoint &output, const char *missing);
