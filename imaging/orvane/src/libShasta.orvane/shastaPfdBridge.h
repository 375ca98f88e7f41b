// Where Shasta's tone work meets the pedestal filter: the split of the
// luminance into pedestal and texture when the filter is on.
#pragma once

#include "DebugHandler.h"
#include "IemTImage.h"
#include "PfdParams.h"

// Splits the luminance into the pedestal and the texture (luminance minus
// pedestal) with a copy of the settings validated for the image's smaller
// side; the filter's IemError passes on.
void shastaSplitPedestal(const PfdParams &params, DebugHandler *debugHandler, const IemTPlane<short> &luminance,
                         IemTPlane<short> &pedestal, IemTPlane<short> &texture);
