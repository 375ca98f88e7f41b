// A roll on a processing path named by the caller instead of one chosen by
// a roll type: the engine's paths that no roll type selects run only so
// (the checks of the DLL against the host build use it). The roll then
// goes on through the roll and scene exports.
#pragma once

#include <cstdint>

#include "PIExports.h"

extern "C" {

// 1 when the roll was started on the path, 0 when the engine has no path
// of that name or no name is given (logged as PIOrvaneStartNewRoll logs).
std::int32_t PI_EXPORT OrvaneStartRollOnPath(std::int32_t rollId, const char *pathName);
}
