#ifndef KORVEL_DR_BLEMISH_FRONT_END_H
#define KORVEL_DR_BLEMISH_FRONT_END_H

// Blemishes: reddish spots on skin, weighted by how red they stand out and
// blended toward a skin surface filled in from the unmarked skin.

#include "DRcontext.h"

extern const DRcallbacks DRblemishCallbacks;

int32_t readBlemishSettingsFile(const char* path, DRblemishSettings* out);

// Set-region operation of the types that work on the region alone, without
// a margin: the common checks, then work size := region size.
int32_t DRsetRegionNoMargin(DRcontext* context, int32_t left, int32_t top, int32_t right, int32_t bottom);

#endif
