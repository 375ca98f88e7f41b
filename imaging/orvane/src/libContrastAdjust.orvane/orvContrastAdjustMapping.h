// The contrast adjustment's choice of parameter file per scene: the rules
// of its mapping file (contrast.map) in a process-wide key selector,
// consulted under the selector's own lock.
#pragma once

#include "DroskMutex.h"
#include "OrvKeySelector.h"

struct OrvContrastAdjustMapping {
  OrvKeySelector mappingKeySelector;
  DroskMutex mappingLock;
};

// The process's one contrast mapping, made on first use.
OrvContrastAdjustMapping &orvContrastAdjustMapping();
