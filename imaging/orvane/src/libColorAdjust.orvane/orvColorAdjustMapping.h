// The colour adjustment's choice of parameter file per scene: the rules of
// its mapping file (color.map) in a process-wide key selector, consulted
// under the selector's own lock.
#pragma once

#include "DroskMutex.h"
#include "OrvKeySelector.h"

struct OrvColorAdjustMapping {
  OrvKeySelector keySelector;
  DroskMutex lock;
};

// The process's one colour mapping, made on first use.
OrvColorAdjustMapping &orvColorAdjustMapping();
