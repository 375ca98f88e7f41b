// The layout table of the older build: the build mark, and each fixed cell
// of the scene balance's data with its address in the DLL and its size.
#include <cstddef>

#include "KorvelIMAuLayout.h"
#include "SbaOlderCells.h"

// An address of 32 bits in the DLL: the cast folds into a relocated
// constant, so the table is whole in the mapped image before any code runs.
#define KORVEL_OLDER_CELL(name, cell)                                                   \
  {"cell." name, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&(cell)))}, \
      {"cell." name ".size", sizeof(cell)}

extern "C" const KorvelLayoutEntry KorvelIMAuLayout[] = {
    {"build.quorix24", 1},
    KORVEL_OLDER_CELL("scpResult", sbaOlderScpResult),
    KORVEL_OLDER_CELL("scpSettings", sbaOlderScpSettings),
    KORVEL_OLDER_CELL("floor", sbaOlderFloor),
    KORVEL_OLDER_CELL("rollResults", sbaOlderRoll.results),
    KORVEL_OLDER_CELL("rollOrderState", sbaOlderRoll.orderState),
    KORVEL_OLDER_CELL("rollPassState", sbaOlderRoll.passState),
    KORVEL_OLDER_CELL("geometry", sbaOlderGeometry),
    KORVEL_OLDER_CELL("setupTable", sbaOlderSetupTable),
    KORVEL_OLDER_CELL("dmin", sbaOlderDmin),
    KORVEL_OLDER_CELL("adjust", sbaOlderAdjust),
    KORVEL_OLDER_CELL("prefs", sbaOlderPrefs),
    KORVEL_OLDER_CELL("order", sbaOlderOrder),
    KORVEL_OLDER_CELL("pcode", sbaOlderPcode),
    KORVEL_OLDER_CELL("densityFirst", sbaOlderDensityFirst),
    KORVEL_OLDER_CELL("densitySecond", sbaOlderDensitySecond),
    // Where the adjust record keeps the address of its correction target and
    // of its tables.
    {"SbaAdjust.target", offsetof(SbaAdjust, target)},
    {"SbaAdjust.tables", offsetof(SbaAdjust, tables)},
    {nullptr, 0},
};

// The library's entry point, for a loader that runs one: the build has no
// runtime start-up and nothing to set up (its cells start as zeros and
// constants).
extern "C" int __stdcall DllMainCRTStartup(void *, unsigned, void *) { return 1; }
