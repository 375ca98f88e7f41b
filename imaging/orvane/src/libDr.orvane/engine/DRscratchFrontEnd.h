#ifndef KORVEL_DR_SCRATCH_FRONT_END_H
#define KORVEL_DR_SCRATCH_FRONT_END_H

// Scratches: scuffs and gouges found like dust, thin lines and process
// scratches through the frame by directional medians (the latter confirmed
// by a column or row profile); repaired along the scratch or by filling.

#include "DRcontext.h"

extern const DRcallbacks DRscratchCallbacks;

int32_t readScratchSettingsFile(const char* path, DRscratchSettings* out);

#endif
