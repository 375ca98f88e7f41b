#ifndef KORVEL_DR_DUST_FRONT_END_H
#define KORVEL_DR_DUST_FRONT_END_H

// Dust: small dark or light specks against their neighbourhood, found by
// local contrast against a masked mode filter and filled from the pixels
// around them.

#include "DRcontext.h"

extern const DRcallbacks DRdustCallbacks;

// The engine's dust defaults, overridden by the keys of a dust settings
// file; -1 for a null record, a failed set-up or a file that cannot be read.
int32_t readDustSettingsFile(const char* path, DRdustSettings* out);

#endif
