// Numbers written with a fixed number of decimals, halves rounded away from
// zero on the exact binary value (1.125 gives "1.13", -1.125 gives "-1.13").
#pragma once

#include <QString>

namespace korvel {

QString toFixed(double value, int decimals);

// The value rounded by writing it with `decimals` fixed decimals and reading
// the text back; boxes keep their angles this way.
double roundedTo(double value, int decimals);

}  // namespace korvel
