// The lighting adjustment's choice of parameter file per scene: the rules
// of "lighting.map" in a process-wide key selector, consulted under its
// own lock, and whether the folder is installed.
#pragma once

#include "DroskMutex.h"
#include "OrvInitializedFlag.h"
#include "OrvKeySelector.h"

struct OrvLightingAdjustMapping {
  OrvKeySelector keySelector;
  DroskMutex lock;
  OrvInitializedFlag installed;
};

// The process's one lighting mapping, made on first use.
OrvLightingAdjustMapping &orvLightingAdjustMapping();
