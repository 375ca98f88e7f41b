/*
 * Starts a roll on the named path through the shared wrapper; a null name or an exception answers
 * 0.
 */
#include "OrvaneStartRollOnPath.h"

#include "CiColorCorrectionOrvane.h"
#include "piErrorLog.h"

extern "C" std::int32_t PI_EXPORT OrvaneStartRollOnPath(std::int32_t rollId, const char *pathName) {
  try {
    return pathName != nullptr && piWrapper().bStartNewRollOnPath(rollId, pathName) ? 1 : 0;
  } catch (...) {
    piLogUnknownError("CiColorCorrectionOrvane::bStartNewRoll");
    return 0;
  }
}
