// The older build's fixed data: the records its callers lay out, write and
// read back between calls instead of passing their own blocks. Each is a
// global of that build; the build's layout table publishes every address
// with its size, so a caller finds them in the mapped image.
#pragma once

#include <cstdint>

#include "SbaPcode.h"
#include "SbaRecords.h"
#include "SbaSampling.h"

// The roll's state, back to back: the order statistics that the roll's
// statistics routine writes, then two blocks the callers pass beside them
// (the routines read neither) and clear with them before each roll.
struct SbaOlderRollCells {
  SbaFOSResults results;
  std::int16_t orderState[12];
  std::int16_t passState[10];
};
SBA_GUEST_LAYOUT(SbaOlderRollCells, 80);

extern "C" {

extern double sbaOlderScpResult[9];
extern SbaSCPSettings sbaOlderScpSettings;
extern std::int16_t sbaOlderFloor[3];
extern SbaOlderRollCells sbaOlderRoll;
extern SbaSampleGrid sbaOlderGeometry;
extern std::uint8_t *sbaOlderSetupTable;
extern std::int16_t sbaOlderDmin[3];
extern SbaAdjust sbaOlderAdjust;
extern SbaPrefsRecord sbaOlderPrefs;
extern SbaFOSParams sbaOlderOrder;
extern SbaPcode *sbaOlderPcode;
// The two matrices the older callers hand the density routine where it
// reads none: the identity in thousandths.
extern const std::int16_t sbaOlderDensityFirst[9];
extern const std::int16_t sbaOlderDensitySecond[9];

}  // extern "C"
