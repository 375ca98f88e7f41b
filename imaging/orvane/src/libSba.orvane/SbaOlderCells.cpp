/*
 * Gives the older cells their storage; the header's extern declarations are needed here, since
 * without them the two const density matrices would be local to this unit.
 */
#include "SbaOlderCells.h"

extern "C" {

double sbaOlderScpResult[9];
SbaSCPSettings sbaOlderScpSettings;
std::int16_t sbaOlderFloor[3];
SbaOlderRollCells sbaOlderRoll;
SbaSampleGrid sbaOlderGeometry;
std::uint8_t *sbaOlderSetupTable;
std::int16_t sbaOlderDmin[3];
SbaAdjust sbaOlderAdjust;
SbaPrefsRecord sbaOlderPrefs;
SbaFOSParams sbaOlderOrder;
SbaPcode *sbaOlderPcode;
const std::int16_t sbaOlderDensityFirst[9] = {1000, 0, 0, 0, 1000, 0, 0, 0, 1000};
const std::int16_t sbaOlderDensitySecond[9] = {1000, 0, 0, 0, 1000, 0, 0, 0, 1000};

}  // extern "C"
