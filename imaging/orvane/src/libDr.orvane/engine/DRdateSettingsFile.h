#ifndef KORVEL_DR_DATE_SETTINGS_FILE_H
#define KORVEL_DR_DATE_SETTINGS_FILE_H

#include "DRsettings.h"

#include <cstdint>

// Reads a date parameter file over the default settings: 0, or -1 for a null
// record or a file that cannot be opened.
int32_t readDateSettingsFile(const char* path, DRdateSettings* out);

#endif
