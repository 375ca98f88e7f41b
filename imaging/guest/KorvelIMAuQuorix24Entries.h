// The older build's entries, in the order of its exports: the scene-balance
// routines (createAlgData in its older call shape, createAlgDataOlder) and
// the layout table of its fixed cells. The build writes the older DLL's
// module-definition file from these lists (cmake/KorvelDefFile.cmake).
#pragma once

#include "KorvelIMAuEntries.h"

#define KORVEL_IMAU_QUORIX24_ENTRY_NAMES KORVEL_IMAU_SBA_ENTRY_NAMES, "KorvelIMAuLayout"
#define KORVEL_IMAU_QUORIX24_EXPORT_ALIASES "createAlgData=createAlgDataOlder", KORVEL_IMAU_EXPORT_ALIASES
