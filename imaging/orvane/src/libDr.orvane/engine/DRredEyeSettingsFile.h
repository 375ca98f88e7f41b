#ifndef KORVEL_DR_RED_EYE_SETTINGS_FILE_H
#define KORVEL_DR_RED_EYE_SETTINGS_FILE_H

#include "DRsettings.h"

#include <cstdint>

// Reads a red-eye parameter file over the engine's defaults: 0, or -1 for a
// null record, a failed set-up or a file that cannot be opened (a folder, a
// FIFO, a device or a socket is refused at once, the last system error
// telling which).
// "REDEYE_SEARCH_SIZE" is the search window's half side, as stored.
int32_t readRedEyeSettingsFile(const char* path, DRredEyeSettings* out);

#endif
