// One pixel of signed 16-bit samples through an ICC effect operation's
// transform, in the caller's memory: `source` holds the transform's input
// channels, `destination` takes its output channels. The two range values
// are the largest values of the source and destination samples; one below
// 4096 makes that side 12-bit data. The operation's errors are thrown.
#pragma once

#include <cstdint>

class ImaICCEffectOperation;

void imaICCEvaluatePixel16(ImaICCEffectOperation &effect, std::int16_t *source, std::int16_t *destination,
                           double sourceRange, double destinationRange);
