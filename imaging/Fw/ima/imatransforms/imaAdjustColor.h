// The exported interface's colour adjustment: planar signed 16-bit RGB
// samples (3 bands, 0 ... 4095) put through an optional tone table, an
// optional unsharp mask and the combined ICC transform into sRGB.
// `toneTables` holds the red, green and blue tables of 4096 entries each
// (index = sample value), or is null for no tone change; they are lent to
// the graph and must live through the call. `sharpening` 0 leaves the
// image unsharpened; any other amount is a gain of amount / 100. The
// colour space selector 0 or 4 names ROMM samples, any other RPD.
// `destination` takes width x height x 3 samples. Failures are thrown as
// DroskError kin.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaICCXForm.h"

void imaAdjustColor(short *samples, std::int32_t width, std::int32_t height, short *destination,
                    short *const *toneTables, std::int32_t sharpening, const ConstDroskSmartPtr<ImaICCXForm> &combined,
                    std::int32_t colorSpace);
