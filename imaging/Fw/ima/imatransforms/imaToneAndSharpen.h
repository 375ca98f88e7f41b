// The finishing stages in front of a colour adjustment's ICC effect: an
// optional tone table ("LUT", label "ImaContrastLutOperation") and an
// optional unsharp mask ("UnsharpMask", label "ImaUnsharpMaskOperation")
// over 3-band signed 16-bit samples.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaTransform.h"

// `toneTables` holds the red, green and blue tables of 4096 entries each
// (index = sample value), or is null for no tone change; they are lent to
// the graph and must outlive its render. A bad status of the table
// operation is thrown. `sharpening` 0 adds no mask; any other amount is a
// gain of amount / 100 over a 3 x 3 binomial blur, edges extended.
// Answers the last stage (the input when neither is asked for).
DroskSmartPtr<ImaTransform> imaToneAndSharpen(DroskSmartPtr<ImaTransform> image, short *const *toneTables,
                                              std::int32_t sharpening);
