// The older build's entries, in the order of KorvelIMAuQuorix24.def: the
// scene-balance routines (createAlgData in its older call shape,
// createAlgDataOlder) and the layout table of its fixed cells.
#pragma once

#include "KorvelIMAuEntries.h"

#define KORVEL_IMAU_QUORIX24_ENTRY_NAMES KORVEL_IMAU_SBA_ENTRY_NAMES, "KorvelIMAuLayout"
